// CPU time while the user-interface thread waits for a scan: a 3-second
// simulated scan started with TScanner::StartScan and waited for by each
// waiting loop below. A variant starts its scan and returns when the scan
// has ended, so the scan window's own Scan action can be one more row. The
// loops' shares of the wait are compared with the reference loop's, scan by
// scan, every scan of one with every scan of the other.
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
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "toolkit/form.h"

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

// Runs the variant's scans and reports them; `shares` gets each scan's
// process CPU share of the wait, in per cent.
bool Measure(const Variant& variant, std::vector<double>& shares) {
    std::vector<double> wall, process, thread, vendor, passes, progress;
    for (int run = 0; run < kRuns; ++run) {
        SimTrayPut("es_id_front");
        SimClearLog();
        const double wall0 = NowMs(), process0 = ProcessCpuMs(), thread0 = ThreadCpuMs(),
                     vendor0 = SimVendorMilliseconds();
        const int loopPasses = variant.wait(*Engine);
        wall.push_back(NowMs() - wall0);
        process.push_back(ProcessCpuMs() - process0);
        thread.push_back(ThreadCpuMs() - thread0);
        vendor.push_back(SimVendorMilliseconds() - vendor0);
        passes.push_back(loopPasses);
        shares.push_back(100 * process.back() / wall.back());
        progress.push_back(SimCallCount("GetProgress"));
        while (Engine->Scanner->Busy) {
            PumpMessages();
            Sleep(1);
        }
        if (!Engine->Scanner->ImageReady) {
            std::fprintf(stderr, "scan_wait: the scan failed\n");
            return false;
        }
    }
    const std::string benchmark = std::string("scan_wait ") + variant.name;
    Report(benchmark, "wall time, median of 6", Median(wall), "ms");
    Report(benchmark, "process CPU", Median(process), "ms");
    Report(benchmark, "user-interface thread CPU", Median(thread), "ms");
    Report(benchmark, "user-interface thread inside vendor calls", Median(vendor), "ms");
    Report(benchmark, "process CPU share of the wait", 100 * Median(process) / Median(wall), "%");
    Report(benchmark, "passes of the loop", Median(passes), "passes");
    Report(benchmark, "GetProgress calls", Median(progress), "calls");
    return true;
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
    constexpr int kReference = std::size(variants) - 1;
    std::vector<double> shares[std::size(variants)];
    bool measured = true;
    for (int i = 0; i <= kReference; ++i) measured = measured && Measure(variants[i], shares[i]);
    for (int i = 0; measured && i < kReference; ++i)
        ReportSpread(std::string("scan_wait ") + variants[i].name,
                     "process CPU share / the reference's",
                     EveryRatio(shares[i], shares[kReference]), "x");
    delete Engine;
    Engine = nullptr;
    ResetEnvironment();
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "scan_wait: a message box appeared; the figures are void\n");
        return 1;
    }
    return measured ? 0 : 1;
}
