// The host's after-scan handler as tests register it: what the library's
// events brought.
#pragma once

class QuorvinHost;

struct AfterScanLog {
    int calls = 0;
    void* sender = reinterpret_cast<void*>(1);  // not null until a call
    unsigned long thread = 0;

    // Registers this log, as the handler's object, with IDSetAfterScanEvent.
    void ListenTo(const QuorvinHost& host);
};
