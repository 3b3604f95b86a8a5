// Work handed to the user-interface thread by other threads, through a
// message-only window of the library's own on that thread. The thread
// carries it out in whatever message loop it runs: the host's, the scan
// window's waiting loop or a modal box, so a caller never waits on a loop
// that is not being pumped.
#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "toolkit/critical_section.h"
#include "toolkit/message_window.h"

class TUiThread {
public:
    // On the user-interface thread.
    TUiThread();
    // On the same thread; work still queued is dropped.
    ~TUiThread();
    TUiThread(const TUiThread&) = delete;
    TUiThread& operator=(const TUiThread&) = delete;

    // Carries `work` out on the user-interface thread, after the work posted
    // before it, and waits until it is done; on that thread itself it runs
    // at once.
    void Send(const std::function<void()>& work);
    // Queues `work` for the user-interface thread and returns at once. Work
    // runs in the order it was posted.
    void Post(std::function<void()> work);

private:
    void Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs the oldest work posted; false when there is none.
    bool RunNextPosted();

    CriticalSection mutex_;
    std::deque<std::function<void()>> posted_;
    TMessageWindow window_;
};
