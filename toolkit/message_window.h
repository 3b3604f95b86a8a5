// A message-only window of the library's own, on the thread that creates it.
// Its own messages (WM_TIMER, and WM_APP onwards) go to a handler, which may
// destroy the window. It is a subclassed system window, so no window class
// of this library outlives the library's unload.
#pragma once
#include <windows.h>

#include "toolkit/method_event.h"

class TMessageWindow {
public:
    using Handler = TMethodEvent<UINT /*message*/, WPARAM, LPARAM>;

    explicit TMessageWindow(Handler handler);
    // On its own thread the window is destroyed. On another thread (the
    // library unloaded by a finishing scan thread) it cannot be: it is handed
    // back to the system's procedure, so nothing reaches this library again.
    ~TMessageWindow();
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Handler handler_;
    HWND window_ = nullptr;
    WNDPROC systemProcedure_ = nullptr;
};
