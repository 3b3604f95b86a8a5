// Hands work to the user-interface thread: a message-only window of that
// thread runs each task posted to it. The library's modal windows dispatch
// its messages too, so tasks run while a scan window or a dialog is open.
#pragma once
#include <windows.h>

#include <functional>

class UiDispatcher {
public:
    UiDispatcher();  // on the user-interface thread
    ~UiDispatcher();
    UiDispatcher(const UiDispatcher&) = delete;
    UiDispatcher& operator=(const UiDispatcher&) = delete;

    // From any thread; false when the window is gone (the task is dropped).
    bool Post(std::function<void()> task);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};
