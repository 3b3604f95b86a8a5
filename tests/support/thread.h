// A thread running a function, joined like std::thread (which the runtime,
// built without a thread library of its own, does not have). Destroying it
// unjoined joins it.
#pragma once
#include <windows.h>

#include <functional>
#include <utility>

class Thread {
public:
    explicit Thread(std::function<void()> body) : body_(std::move(body)) {
        handle_ = CreateThread(nullptr, 0, &Thread::Run, this, 0, nullptr);
    }
    ~Thread() {
        if (joinable()) join();
    }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool joinable() const { return handle_ != nullptr; }
    void join() {
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    // The function and what it holds go when it returns, as with std::thread.
    static DWORD WINAPI Run(void* self) {
        std::function<void()> body = std::move(static_cast<Thread*>(self)->body_);
        body();
        return 0;
    }

    std::function<void()> body_;
    HANDLE handle_ = nullptr;
};
