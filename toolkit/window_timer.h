// A timer of the user-interface thread: an interval, an event and an on-off
// switch, on a message-only window of its own (a Win32 window timer). Its
// ticks arrive while that thread runs a message loop. The event may destroy
// the timer.
#pragma once
#include "toolkit/message_window.h"
#include "toolkit/method_event.h"

class TWindowTimer {
public:
    TWindowTimer();

    unsigned Interval = 1000;  // milliseconds, taken when switched on
    TMethodEvent<> OnTimer;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

private:
    void Tick(UINT message, WPARAM, LPARAM);

    TMessageWindow window_;
    bool enabled_ = false;
};
