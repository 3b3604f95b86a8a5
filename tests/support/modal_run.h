// Shows a form modally on this thread, the user-interface thread, while a
// driver works its window from a thread of its own. However the driver
// ends (an assertion may cut it short), the form is then allowed to close
// (its AllowClose(), which must be safe to call from another thread) and
// closed with the close button, so a failing test cannot leave the modal
// loop running. Nothing else sends the form messages: what the form does
// when idle is its own doing.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "tests/support/thread.h"
#include "tests/support/ui_driver.h"

// Returns the form's modal result.
template <typename Form>
int RunModal(Form& form, const std::function<void(HWND window)>& drive) {
    std::atomic<bool> finished{false};
    HWND window = form.Handle();
    std::wstring caption = form.Caption();
    Thread driver([&] {
        if (ui::WaitForWindow(caption)) drive(window);
        form.AllowClose();
        while (!finished) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            ui::WaitUntil([&] { return finished.load(); }, 200);
        }
    });
    int result = form.ShowModal();
    finished = true;
    driver.join();
    // A close request posted after the loop ended must not end the next showing.
    MSG late;
    while (PeekMessageW(&late, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
    return result;
}
