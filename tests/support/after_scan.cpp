#include "tests/support/after_scan.h"

#include <windows.h>

#include "tests/support/quorvin_host.h"

namespace {

// A host method: the object in EAX, Sender in EDX.
void __attribute__((regparm(2))) OnAfterScan(void* self, void* sender) {
    auto* log = static_cast<AfterScanLog*>(self);
    ++log->calls;
    log->sender = sender;
    log->thread = GetCurrentThreadId();
}

}  // namespace

void AfterScanLog::ListenTo(const QuorvinHost& host) {
    host.IDSetAfterScanEvent(reinterpret_cast<void*>(&OnAfterScan), this);
}
