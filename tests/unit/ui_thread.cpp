// Work handed to the user-interface thread, and the library's own
// message-only windows that carry it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "scan/ui_thread.h"
#include "tests/support/message_pump.h"
#include "tests/support/thread.h"
#include "toolkit/message_window.h"

namespace {

// Null until the box exists: with no window found, process stays 0, which is not this process's
// id. A box of the same caption found in another process is turned down as well.
HWND FindOwnMessageBox(const wchar_t* caption) {
    HWND box = FindWindowW(L"#32770", caption);
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    return process == GetCurrentProcessId() ? box : nullptr;
}

TEST(UiThread, SendIsCarriedOutInsideAModalBoxAndWaitsForIt) {
    TUiThread ui;
    const DWORD uiThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    bool boxWasOpen = false, doneWhenSendReturned = false;
    Thread worker([&] {
        HWND box = nullptr;
        while (!(box = FindOwnMessageBox(L"Send test"))) Sleep(10);
        // The work writes to this local by reference, which holds only because Send waits until
        // the work is done.
        bool done = false;
        ui.Send([&] {
            ranOn = GetCurrentThreadId();
            boxWasOpen = IsWindow(box) != 0;
            done = true;
        });
        doneWhenSendReturned = done;
        // Imitates a click on OK. Without it MessageBoxW would not return and the join below would
        // not be reached.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
    MessageBoxW(nullptr, L"waiting", L"Send test", MB_OK);
    worker.join();
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_TRUE(boxWasOpen);
    EXPECT_TRUE(doneWhenSendReturned);
}

TEST(UiThread, SendOnTheUiThreadRunsAtOnce) {
    TUiThread ui;
    bool ran = false;
    // Nothing pumps messages here, so work merely queued for later would leave ran false.
    ui.Send([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(UiThread, PostedWorkRunsInOrderAndBeforeWorkSentAfterIt) {
    TUiThread ui;
    std::vector<std::string> order;  // written on the UI thread only
    std::atomic<bool> posted{false}, sent{false};
    Thread worker([&] {
        ui.Post([&] { order.push_back("posted 1"); });
        ui.Post([&] { order.push_back("posted 2"); });
        posted = true;
        ui.Send([&] { order.push_back("sent"); });
        sent = true;
    });
    // Not pumping yet: all three wait in the queue, where the sent message
    // would overtake the posted ones.
    while (!posted) Sleep(1);
    // posted is set before Send is called, so this gives the worker time to get inside Send and
    // have all three items waiting.
    Sleep(50);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sent.load(); }));
    worker.join();
    PumpMessagesFor(0);
    EXPECT_EQ(order, (std::vector<std::string>{"posted 1", "posted 2", "sent"}));
}

TEST(UiThread, WorkStillQueuedWhenItIsDestroyedIsDroppedAndReleased) {
    auto ui = std::make_unique<TUiThread>();
    auto token = std::make_shared<int>(0);
    bool ran = false;
    // The thread's closure and the queued work each hold a copy of token; the count falls back to
    // 1 only when both are gone.
    Thread worker([&, token] { ui->Post([&ran, token] { ran = true; }); });
    worker.join();
    ui.reset();
    PumpMessagesFor(50);
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1) << "the dropped work was not released";
}

struct Counter {
    int messages = 0;
    void Count(UINT, WPARAM, LPARAM) { ++messages; }
};

TEST(MessageWindow, ReleasedOnAnotherThreadItNoLongerReachesItsHandler) {
    Counter counter;
    auto* window = new TMessageWindow(TMessageWindow::Handler::Of<&Counter::Count>(&counter));
    HWND handle = window->Handle();
    ASSERT_NE(handle, nullptr);
    PostMessageW(handle, WM_APP, 0, 0);
    PumpMessagesFor(0);
    ASSERT_EQ(counter.messages, 1);

    // DestroyWindow fails on a thread other than the window's creator, so the handle outlives the
    // C++ object and can still receive messages.
    Thread([window] { delete window; }).join();
    EXPECT_TRUE(IsWindow(handle)) << "a window stays with the thread that made it";
    PostMessageW(handle, WM_APP, 0, 0);
    // With no timer procedure, WM_TIMER goes to the window itself, several times during the wait
    // below; the count must stay at 1.
    SetTimer(handle, 1, 10, nullptr);
    PumpMessagesFor(100);
    EXPECT_EQ(counter.messages, 1);
    DestroyWindow(handle);
}

TEST(MessageWindow, AHandlerMayDestroyItsWindow) {
    struct SelfDestroying {
        TMessageWindow* window = nullptr;
        int messages = 0;
        void Handle(UINT, WPARAM, LPARAM) {
            ++messages;
            // Only owner, which lives on the test's stack, is touched after this delete.
            delete window;
            window = nullptr;
        }
    } owner;
    owner.window = new TMessageWindow(TMessageWindow::Handler::Of<&SelfDestroying::Handle>(&owner));
    HWND handle = owner.window->Handle();
    PostMessageW(handle, WM_APP, 0, 0);
    // Still queued when the first message destroys the window, so it is not delivered and messages
    // stays at 1.
    PostMessageW(handle, WM_APP, 0, 0);
    PumpMessagesFor(50);
    EXPECT_EQ(owner.messages, 1);
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
