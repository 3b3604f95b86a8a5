#include "toolkit/message_window.h"

TMessageWindow::TMessageWindow(Handler handler) : handler_(handler) {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
    if (!window_) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    systemProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

TMessageWindow::~TMessageWindow() {
    if (!window_) return;
    if (GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(window_);
        return;
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure_));
}

LRESULT CALLBACK TMessageWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* self = reinterpret_cast<TMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == WM_TIMER || message >= WM_APP)) {
        // The handler may destroy this object: nothing of it is used after.
        Handler handler = self->handler_;
        // An exception must not unwind through the system's frames.
        try {
            handler(message, wParam, lParam);
        } catch (...) {
        }
        return 0;
    }
    if (self) return CallWindowProcW(self->systemProcedure_, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}
