// Shows a form modally on this thread, the user-interface thread, while a
// driver works its window from a thread of its own. However the driver
// ends (an assertion may cut it short), the form is then closed with its
// ForceClose(), so a failing test cannot leave the modal loop running.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/ui_driver.h"

template <typename Form>
class ModalRun {
public:
    // Returns the form's modal result.
    static int Run(Form& form, const std::function<void(HWND window)>& drive) {
        std::atomic<bool> done{false};
        std::wstring caption = form.Caption();
        std::thread driver([&] {
            if (HWND window = ui::WaitForWindow(caption)) drive(window);
            done = true;
        });
        form_ = &form;
        done_ = &done;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseWhenDone);
        int result = form.ShowModal();
        KillTimer(nullptr, timer);
        driver.join();
        return result;
    }

private:
    static void CALLBACK CloseWhenDone(HWND, UINT, UINT_PTR, DWORD) {
        if (*done_) form_->ForceClose();
    }
    static inline Form* form_ = nullptr;
    static inline std::atomic<bool>* done_ = nullptr;
};

template <typename Form>
int RunModal(Form& form, const std::function<void(HWND window)>& drive) {
    return ModalRun<Form>::Run(form, drive);
}
