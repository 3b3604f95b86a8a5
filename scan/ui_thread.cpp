#include "scan/ui_thread.h"

namespace {
constexpr UINT kSent = WM_APP;        // lParam: the work, owned by the sender
constexpr UINT kPosted = WM_APP + 1;  // one message for each work posted
}  // namespace

TUiThread::TUiThread() : window_(TMessageWindow::Handler::Of<&TUiThread::Handle>(this)) {}

TUiThread::~TUiThread() {
    std::lock_guard<CriticalSection> guard(mutex_);
    posted_.clear();
}

void TUiThread::Send(const std::function<void()>& work) {
    if (GetWindowThreadProcessId(window_.Handle(), nullptr) == GetCurrentThreadId())
        work();
    else
        SendMessageW(window_.Handle(), kSent, 0, reinterpret_cast<LPARAM>(&work));
}

void TUiThread::Post(std::function<void()> work) {
    {
        std::lock_guard<CriticalSection> guard(mutex_);
        posted_.push_back(std::move(work));
    }
    PostMessageW(window_.Handle(), kPosted, 0, 0);
}

void TUiThread::Handle(UINT message, WPARAM, LPARAM lParam) {
    if (message == kSent) {
        // Sent messages overtake posted ones; work posted earlier goes first.
        while (RunNextPosted()) {
        }
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
    } else if (message == kPosted) {
        RunNextPosted();
    }
}

bool TUiThread::RunNextPosted() {
    std::function<void()> work;
    {
        std::lock_guard<CriticalSection> guard(mutex_);
        if (posted_.empty()) return false;
        work = std::move(posted_.front());
        posted_.pop_front();
    }
    work();
    return true;
}
