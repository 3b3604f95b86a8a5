#include "toolkit/window_timer.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TWindowTimer::TWindowTimer() : window_(TMessageWindow::Handler::Of<&TWindowTimer::Tick>(this)) {}

void TWindowTimer::SetEnabled(bool enabled) {
    if (enabled)
        enabled_ = SetTimer(window_.Handle(), kTimerId, Interval, nullptr) != 0;
    else {
        KillTimer(window_.Handle(), kTimerId);
        enabled_ = false;
    }
}

void TWindowTimer::Tick(UINT message, WPARAM, LPARAM) {
    // A tick already queued when the timer was switched off is stale.
    if (message != WM_TIMER || !enabled_) return;
    // The event may destroy this timer: nothing of it is used after.
    TMethodEvent<> event = OnTimer;
    if (event.IsSet()) event();
}
