#include "tests/support/modal_export.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "tests/support/thread.h"
#include "tests/support/ui_driver.h"

namespace {

BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM found) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The visible top-level windows of a thread: the modal window and whatever
// it opened on top.
std::vector<HWND> ShownWindows(DWORD thread) {
    std::vector<HWND> found;
    EnumThreadWindows(thread, CollectThreadWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

void DriveModalExport(const std::function<void()>& showModal, const std::wstring& caption,
                      const std::function<void(HWND window)>& drive) {
    std::atomic<bool> returned{false};
    const DWORD uiThread = GetCurrentThreadId();
    Thread driver([&] {
        if (HWND window = ui::WaitForWindow(caption))
            drive(window);
        else
            ADD_FAILURE() << "no window captioned as expected appeared";
        while (!returned) {
            for (HWND window : ShownWindows(uiThread)) PostMessageW(window, WM_CLOSE, 0, 0);
            ui::WaitUntil([&] { return returned.load(); }, 200);
        }
    });
    showModal();
    returned = true;
    driver.join();
}
