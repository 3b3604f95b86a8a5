#include "bridge/ui_dispatcher.h"

#include <memory>

namespace {

constexpr UINT kRunTask = WM_APP + 1;
constexpr wchar_t kClassName[] = L"QuorvinBridgeDispatcher";

}  // namespace

UiDispatcher::UiDispatcher() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
}

UiDispatcher::~UiDispatcher() {
    // Tasks still queued are dropped with the window.
    MSG message;
    while (PeekMessageW(&message, window_, kRunTask, kRunTask, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(message.lParam);
    DestroyWindow(window_);
}

bool UiDispatcher::Post(std::function<void()> task) {
    auto* queued = new std::function<void()>(std::move(task));
    if (PostMessageW(window_, kRunTask, 0, reinterpret_cast<LPARAM>(queued))) return true;
    delete queued;
    return false;
}

LRESULT CALLBACK UiDispatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunTask) return DefWindowProcW(window, message, wParam, lParam);
    std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lParam));
    (*task)();
    return 0;
}
