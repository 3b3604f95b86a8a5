// Runs the calling thread's message loop, as a host's user-interface thread
// does, while a test waits for something.
#pragma once
#include <windows.h>

#include <functional>

// Pumps until `done` holds; false when it still does not after the timeout.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Pumps for this long.
void PumpMessagesFor(DWORD milliseconds);
