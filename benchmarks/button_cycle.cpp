#include "benchmarks/button_cycle.h"

#include <windows.h>

#include <string>

#include "benchmarks/bench_support.h"
#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_pump.h"
#include "tests/support/scan_window.h"
#include "tests/support/settings_file.h"
#include "tests/support/ui_driver.h"

namespace {

constexpr DWORD kCycleTimeoutMs = 30000;
constexpr DWORD kSettleTimeoutMs = 15000;

int gAfterScanEvents = 0;
ButtonCycle* gCycle = nullptr;

void __attribute__((regparm(2))) OnAfterScan(void*, void*) {
    if (gCycle) gCycle->afterScanEvent = CycleMoment::Now();
    ++gAfterScanEvents;
}

// Waits until the window is idle with the signature extracted, noting when
// it was last seen at work and first seen idle, then until it stays so.
bool WaitUntilDocumentDone(const ScanWindow& window, int signatures, ButtonCycle& cycle) {
    auto done = [&] {
        return SimCallCount("GetSignature") > signatures && window.Status() == kIdleStatus;
    };
    bool seen = ui::WaitUntil(
        [&] {
            const double checkedAt = NowMs();
            if (done()) return true;
            cycle.lastSeenBusyMs = checkedAt;
            return false;
        },
        kSettleTimeoutMs);
    cycle.seenSettled = CycleMoment::Now();
    return seen && window.WaitUntilSettled(done);
}

}  // namespace

CycleMoment CycleMoment::Now() {
    return {NowMs(), SimVendorMillisecondsAllThreads(), ProcessCpuMs()};
}

ButtonHost::Settings::Settings() {
    ResetEnvironment();
    WriteSetting("Process", "GetFace", "1");
    WriteSetting("Process", "GetSignature", "1");
    WriteSetting("Process", "AutoDetectState", "1");
}

ButtonHost::ButtonHost(const char* imageBaseName) {
    host_.IDInitSystem(nullptr);
    host_.IDSetAfterScanEvent(reinterpret_cast<void*>(&OnAfterScan), nullptr);
    host_.IDSetNombreBaseImg(imageBaseName);
    host_.IDStartMonitorizarSucesos();
    SimSetScanDuration(0);
}

ButtonHost::~ButtonHost() { host_.IDStopMonitorizarSucesos(); }

bool ButtonHost::PressCycle(ButtonCycle& cycle) {
    SimTrayPut("es_id_front");
    const int events = gAfterScanEvents;
    const int signatures = SimCallCount("GetSignature");
    bool done = false;
    gCycle = &cycle;
    bool appeared = DriveScanWindow(
        [&] {
            cycle.pressed = CycleMoment::Now();
            SimPressButton(1);
            PumpMessagesUntil([&] { return gAfterScanEvents > events; }, kCycleTimeoutMs);
        },
        [&](ScanWindow& window) {
            done = WaitUntilDocumentDone(window, signatures, cycle);
            cycle.closeClicked = CycleMoment::Now();
            window.Leave();
            cycle.driverCpuMs = ThreadCpuMs();
        });
    gCycle = nullptr;
    cycle.pressReportedMs = SimLastPressReportedMs();
    char function[64];
    for (int i = 0; SimLogEntry(i, function, sizeof function, nullptr, 0, nullptr); ++i) {
        LoggedCall call{function, 0, 0};
        SimLogEntryTime(i, &call.wallMs, &call.vendorMs);
        cycle.calls.push_back(call);
    }
    // The simulator logs every call: not the library's memory.
    SimClearLog();
    return appeared && done && gAfterScanEvents == events + 1 && host_.IDGetData() != nullptr;
}
