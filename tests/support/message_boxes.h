// Finds the message boxes this process shows, from any thread, records
// them and presses a button as a user would.
#pragma once
#include <windows.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/thread.h"
#include "toolkit/critical_section.h"

struct SeenMessageBox {
    std::wstring caption;
    std::wstring text;
    UINT icon = 0;        // MB_ICONERROR, MB_ICONQUESTION, ... or 0
    HWND owner = nullptr;
    DWORD thread = 0;     // thread that shows the box
    int pressed = 0;      // button pressed: IDOK, IDYES, ...
};

class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // The next boxes are answered with these buttons, in order; after them
    // each box gets its default button.
    void Answer(std::initializer_list<int> buttons);
    std::vector<SeenMessageBox> Seen();
    void Clear();
    // Waits until at least `count` boxes were seen; false on timeout.
    bool WaitFor(size_t count, DWORD timeoutMs = 10000);

private:
    void Watch();
    void Handle(HWND box);

    CriticalSection mutex_;
    std::vector<SeenMessageBox> seen_;
    std::vector<HWND> handled_;
    std::deque<int> answers_;
    bool stop_ = false;
    Thread thread_;
};
