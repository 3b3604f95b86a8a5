// The thread of one scan: makes the blocking device call away from the
// user-interface thread, around it pauses button monitoring, and hands the
// resumption and the completion to that thread.
#pragma once
#include <windows.h>

#include <string>

#include "scan/scan_done_event.h"

class TScanner;

class THiloScan {
public:
    // Created suspended; Resume lets it run. It deletes itself when done.
    THiloScan() = default;
    THiloScan(const THiloScan&) = delete;
    THiloScan& operator=(const THiloScan&) = delete;

    std::string FileName;
    TScanDoneEvent::Registration OnDone;
    TScanner* Scanner = nullptr;

    // On the user-interface thread: takes the scanner's completion
    // registration, then runs the scan on a thread of its own, which keeps
    // the library loaded until it has ended.
    void Resume();

private:
    ~THiloScan() = default;
    static DWORD WINAPI Run(void* self);
    void Execute();
    // When no thread can be made: the scan fails at once.
    void Fail();

    HMODULE module_ = nullptr;
};
