// CPU time of the process, less the driver thread that clicks and watches,
// waits for a 3-second simulated scan: the window shown by the engine, the
// scan started with a click on Scan, as a clerk starts it. Beside it, from
// the same run, the bare loop the window's has the shape of (progress,
// messages, then wait for a message or 20 ms), started with
// TScanner::StartScan on the user-interface thread and measured to the same
// end; the goal is the window's share within 1.5 times the bare loop's.
// The two take turns, a scan each, the window shown afresh for each of its
// scans, as it is for each document.
// The CPU figures are means over the runs, and the comparisons take every
// scan of the window with every scan of the bare loop (median, 10th and
// 90th percentiles); under Wine on Linux they come from Linux's run time of
// the threads, to the nanosecond, and the "cpu clock" line names the clock
// used.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "api/engine.h"
#include "benchmarks/bench_support.h"
#include "scan/scanner.h"
#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scan_window.h"
#include "toolkit/form.h"

namespace {

constexpr int kScanMs = 3000;
constexpr int kRuns = 6;
// The measuring thread looks at the scanner's flag this often; its own
// cost stays far below the figures.
constexpr DWORD kLookMs = 10;

struct Run {
    double wallMs = 0, cpuMs = 0, uiThreadCpuMs = 0, progressCalls = 0;
    bool scanned = false;
};

// The CPU clock of the user-interface thread, which runs the window and
// its waiting loop; read from the driver thread too.
const ThreadCpuClock* gUiThreadClock = nullptr;

double UiThreadCpuMs() { return gUiThreadClock->Ms(); }

// One scan from the click on Scan until the scan thread has finished. The
// click and the watching are this driver thread's, which the bare loop has
// not: its CPU is left out of the process's.
Run MeasureOneScan(ScanWindow& window) {
    TScanner& scanner = *Engine->Scanner;
    SimTrayPut("es_id_front");
    SimClearLog();
    Run run;
    const double wall0 = NowMs(), cpu0 = ProcessCpuMs(), ui0 = UiThreadCpuMs();
    const double driver0 = ThreadCpuMs();
    if (!window.Click(L"Scan")) return run;
    while (!scanner.Busy && NowMs() - wall0 < kScanMs) Sleep(kLookMs);
    while (scanner.Busy) Sleep(kLookMs);
    run.wallMs = NowMs() - wall0;
    run.cpuMs = ProcessCpuMs() - cpu0 - (ThreadCpuMs() - driver0);
    run.uiThreadCpuMs = UiThreadCpuMs() - ui0;
    run.progressCalls = SimCallCount("GetProgress");
    run.scanned = window.WaitUntilSettled([&] { return window.Enabled(L"Scan"); }) &&
                  scanner.ImageReady;
    return run;
}

// One scan in the scan window as the engine shows it, with DNI chosen; false
// when the window did not appear or could not scan.
bool ScanInShownWindow(Run& run) {
    bool scanned = false;
    const bool shown = DriveScanWindow([] { Engine->ShowScanForm(); }, [&](ScanWindow& window) {
        if (!ui::Click(window.Control(L"DNI")) ||
            !ui::WaitUntil([&] { return window.Enabled(L"Scan"); }))
            return;
        run = MeasureOneScan(window);
        scanned = true;
    });
    return shown && scanned;
}

// One scan waited for by the bare loop on this, the user-interface thread.
Run MeasureBareLoop() {
    TScanner& scanner = *Engine->Scanner;
    SimTrayPut("es_id_front");
    SimClearLog();
    Run run;
    const double wall0 = NowMs(), cpu0 = ProcessCpuMs(), ui0 = UiThreadCpuMs();
    scanner.ClearImage();
    scanner.StartScan("");
    do {
        scanner.ReadProgress();
        PumpMessages();
        tk::WaitForMessages(20);
    } while (scanner.ContinueScan);
    while (scanner.Busy) Sleep(0);
    run.wallMs = NowMs() - wall0;
    run.cpuMs = ProcessCpuMs() - cpu0;
    run.uiThreadCpuMs = UiThreadCpuMs() - ui0;
    run.progressCalls = SimCallCount("GetProgress");
    run.scanned = scanner.ImageReady;
    return run;
}

struct Figures {
    double wall, cpu, uiThread, progress;
};

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / values.size();
}

// The median wall time and the mean CPU times of the runs; false when a
// scan failed.
bool Summarise(const std::vector<Run>& runs, Figures& figures) {
    std::vector<double> wall, cpu, uiThread, progress;
    for (const Run& run : runs) {
        if (!run.scanned) return false;
        wall.push_back(run.wallMs);
        cpu.push_back(run.cpuMs);
        uiThread.push_back(run.uiThreadCpuMs);
        progress.push_back(run.progressCalls);
    }
    figures = {Median(wall), Mean(cpu), Mean(uiThread), Median(progress)};
    return true;
}

double Share(const Run& run) { return run.cpuMs / run.wallMs; }
double UiThreadCpu(const Run& run) { return run.uiThreadCpuMs; }

void ReportFigures(const char* benchmark, const Figures& figures) {
    Report(benchmark, "wall time, median of 6", figures.wall, "ms");
    Report(benchmark, "process CPU less the driver, mean", figures.cpu, "ms");
    Report(benchmark, "user-interface thread CPU, mean", figures.uiThread, "ms");
    Report(benchmark, "scan thread and device CPU (the rest), mean", figures.cpu - figures.uiThread,
           "ms");
    Report(benchmark, "process CPU share of the wait", 100 * figures.cpu / figures.wall, "%");
    Report(benchmark, "GetProgress calls", figures.progress, "calls");
}

}  // namespace

int main() {
    CreateHostWindow();
    const ThreadCpuClock uiThreadClock;
    gUiThreadClock = &uiThreadClock;
    ResetEnvironment();
    MessageBoxWatcher boxes;
    SimSetScanDuration(kScanMs);
    Engine = new TMerivox;
    Engine->LoadRegions();
    if (!Engine->StartLibraries()) return 1;

    // The bare loop and the window take turns, scan by scan, so that both
    // pay the same state of the machine; the first round is not counted:
    // first-use costs are not the loops'.
    std::vector<Run> bareRuns, runs;
    bool shown = true;
    for (int round = -1; shown && round < kRuns; ++round) {
        const Run bare = MeasureBareLoop();
        Run window;
        shown = ScanInShownWindow(window);
        if (round < 0) continue;
        bareRuns.push_back(bare);
        runs.push_back(window);
    }
    delete Engine;
    Engine = nullptr;
    ResetEnvironment();

    Figures bare, windowLoop;
    if (!shown || runs.size() != kRuns) {
        std::fprintf(stderr, "scan_window_wait: the scan window did not scan\n");
        return 1;
    }
    if (!Summarise(bareRuns, bare) || !Summarise(runs, windowLoop)) {
        std::fprintf(stderr, "scan_window_wait: a scan failed\n");
        return 1;
    }
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "scan_window_wait: a message box appeared; the figures are void\n");
        return 1;
    }
    ReportCpuClock("scan_window_wait");
    const char* kWindow = "scan_wait the scan window's Scan action";
    ReportFigures(kWindow, windowLoop);
    ReportFigures("scan_wait bare loop, same run (baseline)", bare);
    ReportSpread(kWindow, "process CPU share / the bare loop's",
                 EveryRatio(Each(runs, Share), Each(bareRuns, Share)), "x");
    ReportSpread(kWindow, "user-interface thread CPU - the bare loop's",
                 EveryDifference(Each(runs, UiThreadCpu), Each(bareRuns, UiThreadCpu)), "ms");
    // The user-interface threads alone: the scan thread and the device,
    // the same on both sides, would dilute the ratio.
    ReportSpread(kWindow, "user-interface thread CPU / the bare loop's",
                 EveryRatio(Each(runs, UiThreadCpu), Each(bareRuns, UiThreadCpu)), "x");
    return 0;
}
