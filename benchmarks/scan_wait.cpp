// CPU time while the user-interface thread waits for a scan: a 3-second
// simulated scan started with TScanner::StartScan and waited for by each
// waiting loop below. A variant starts its scan and returns when the scan
// has ended, so the scan window's own Scan action can be one more row. The
// loops take turns scan by scan, and their shares of the wait are compared
// with the reference loop's, every scan of one with every scan of the other.
// Under Wine on Linux the CPU figures come from Linux's run time of the
// threads, to the nanosecond, and the "cpu clock" line names the clock used.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "api/engine.h"
#include "benchmarks/bench_support.h"
#include "scan/scanner.h"
#include "simulator/sim_control.h"
#include "toolkit/form.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"

namespace {

constexpr int kScanMs = 3000;
constexpr int kRuns = 6;

// Starts a scan and runs one pass of a waiting loop until the scan has
// ended; returns the number of passes.
template <typename Pass>
int WaitForScan(TMerivox& engine, Pass pass) {
    TScanner& scanner = *engine.Scanner;
    scanner.ClearImage();
    scanner.StartScan("");
    int passes = 0;
    do {
        pass(scanner);
        ++passes;
    } while (scanner.ContinueScan);
    return passes;
}

// Progress, pending messages, no pause between passes: the loop as first
// described for the scan window's Scan action.
int SpinWithoutPause(TMerivox& engine) {
    return WaitForScan(engine, [](TScanner& scanner) {
        scanner.ReadProgress();
        PumpMessages();
    });
}

// The same loop sleeping until a message arrives or 20 ms have passed, the
// shape the scan window's loop took.
int WaitForMessagesOr20Ms(TMerivox& engine) {
    return WaitForScan(engine, [](TScanner& scanner) {
        scanner.ReadProgress();
        PumpMessages();
        tk::WaitForMessages(20);
    });
}

// The least a wait can cost: the scan thread and the simulated device alone.
int PumpEvery50Ms(TMerivox& engine) {
    return WaitForScan(engine, [](TScanner&) {
        PumpMessages();
        Sleep(50);
    });
}

struct Variant {
    const char* name;
    int (*wait)(TMerivox& engine);  // runs one scan; the passes of its loop
};

// One variant's scans.
struct Scans {
    std::vector<double> wall, process, thread, vendor, passes, progress;
    // Each scan's process CPU share of the wait, in per cent.
    std::vector<double> shares;
};

// One scan waited for by the variant; false when the scan failed.
bool MeasureOneScan(const Variant& variant, Scans& scans) {
    SimTrayPut("es_id_front");
    SimClearLog();
    const double wall0 = NowMs(), process0 = ProcessCpuMs(), thread0 = ThreadCpuMs(),
                 vendor0 = SimVendorMilliseconds();
    const int loopPasses = variant.wait(*Engine);
    scans.wall.push_back(NowMs() - wall0);
    scans.process.push_back(ProcessCpuMs() - process0);
    scans.thread.push_back(ThreadCpuMs() - thread0);
    scans.vendor.push_back(SimVendorMilliseconds() - vendor0);
    scans.passes.push_back(loopPasses);
    scans.shares.push_back(100 * scans.process.back() / scans.wall.back());
    scans.progress.push_back(SimCallCount("GetProgress"));
    while (Engine->Scanner->Busy) {
        PumpMessages();
        Sleep(1);
    }
    if (Engine->Scanner->ImageReady) return true;
    std::fprintf(stderr, "scan_wait: the scan failed\n");
    return false;
}

void ReportScans(const Variant& variant, const Scans& scans) {
    const std::string benchmark = std::string("scan_wait ") + variant.name;
    Report(benchmark, "wall time, median of " + std::to_string(kRuns), Median(scans.wall), "ms");
    Report(benchmark, "process CPU", Median(scans.process), "ms");
    Report(benchmark, "user-interface thread CPU", Median(scans.thread), "ms");
    Report(benchmark, "user-interface thread inside vendor calls", Median(scans.vendor), "ms");
    Report(benchmark, "process CPU share of the wait",
           100 * Median(scans.process) / Median(scans.wall), "%");
    Report(benchmark, "passes of the loop", Median(scans.passes), "passes");
    Report(benchmark, "GetProgress calls", Median(scans.progress), "calls");
}

}  // namespace

int main() {
    CreateHostWindow();
    ResetEnvironment();
    MessageBoxWatcher boxes;
    SimSetScanDuration(kScanMs);
    Engine = new TMerivox;
    Engine->LoadRegions();
    if (!Engine->StartLibraries()) return 1;
    const Variant variants[] = {
        {"spin without pause", SpinWithoutPause},
        {"wait for a message or 20 ms", WaitForMessagesOr20Ms},
        {"pump every 50 ms (reference)", PumpEvery50Ms},
    };
    ReportCpuClock("scan_wait");
    constexpr int kVariants = std::size(variants), kReference = kVariants - 1;
    // The loops take turns, scan by scan, so that each pays the same state
    // of the machine.
    Scans scans[kVariants];
    bool measured = true;
    for (int run = 0; measured && run < kRuns; ++run)
        for (int i = 0; measured && i < kVariants; ++i)
            measured = MeasureOneScan(variants[i], scans[i]);
    for (int i = 0; measured && i < kVariants; ++i) ReportScans(variants[i], scans[i]);
    for (int i = 0; measured && i < kReference; ++i)
        ReportSpread(std::string("scan_wait ") + variants[i].name,
                     "process CPU share / the reference's",
                     EveryRatio(scans[i].shares, scans[kReference].shares), "x");
    delete Engine;
    Engine = nullptr;
    ResetEnvironment();
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "scan_wait: a message box appeared; the figures are void\n");
        return 1;
    }
    return measured ? 0 : 1;
}
