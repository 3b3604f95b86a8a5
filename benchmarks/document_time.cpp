// The library's own time per document on a zero-latency simulated scanner:
// from the press of button 1 to the host's after-scan event, less the parts
// that are not the library's work, each measured apart:
//   - the wait for the library's button poll (press until the simulator
//     reported the press),
//   - the time inside the simulated vendor functions, on any thread,
//   - the user's wait, from the driver first seeing the window settled
//     until its click on Salir.
// The window's last steps before the driver saw it settled are bounded by
// the driver's poll ("settle seen within"). Beside the wall time, the
// process CPU time less the vendor time and the driver thread's CPU.
//   bench_document_time.exe [documents]   (30 by default, after 2 warm-up)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/bench_support.h"
#include "benchmarks/button_cycle.h"

namespace {

constexpr const char* kBenchmark = "document_time";
constexpr int kWarmUpDocuments = 2;

// The steps of the road until the window settled, each ending at the next
// call of a vendor function after the step before; the last ends when the
// driver saw the window settled.
struct Step {
    const char* name;
    const char* endsAt;
};
constexpr Step kSteps[] = {
    {"  window creation", "ResetImage"},
    {"  window shown and painted, scan set-up", "ScanBmpFile"},
    {"  scan hand-offs, upright image shown", "DetectStateEx"},
    {"  recognition, the record filled", "SetJpgQuality"},
    {"  document image saved, fields and lists shown", "SetJpgQuality"},
    {"  face extracted, its picture loaded", "SetJpgQuality"},
    {"  signature extracted, its picture loaded, settled", nullptr},
};
constexpr size_t kStepCount = std::size(kSteps);

// One document's time, split up, in milliseconds.
struct DocumentTime {
    double total, pollWait, vendor, userWait, ownUntilSettled, ownAfterClose, settleSeenWithin,
        ownCpu;
    double steps[kStepCount];  // the library's own time in each step
    double Own() const { return ownUntilSettled + ownAfterClose; }
};

// The index of the first call of `function` after `from`; -1 if none.
int FindCall(const std::vector<LoggedCall>& calls, int from, const char* function) {
    for (int i = from + 1; i < int(calls.size()); ++i)
        if (calls[i].function == function) return i;
    return -1;
}

// The own time of each step; false when a step's call is missing.
bool SplitSteps(const ButtonCycle& cycle, DocumentTime& time) {
    const std::vector<LoggedCall>& calls = cycle.calls;
    // The road starts at the poll that reported the press.
    const int opened = FindCall(calls, -1, "ResetImage");
    int start = -1;
    for (int i = 0; i < opened; ++i)
        if (calls[i].function == "GetPressedButton") start = i;
    if (opened < 0 || start < 0) return false;
    double wall = calls[start].wallMs, vendor = calls[start].vendorMs;
    int at = start;
    for (size_t step = 0; step < kStepCount; ++step) {
        double endWall = cycle.seenSettled.wallMs, endVendor = cycle.seenSettled.vendorMs;
        if (kSteps[step].endsAt) {
            at = FindCall(calls, at, kSteps[step].endsAt);
            if (at < 0) return false;
            endWall = calls[at].wallMs;
            endVendor = calls[at].vendorMs;
        }
        time.steps[step] = (endWall - wall) - (endVendor - vendor);
        wall = endWall;
        vendor = endVendor;
    }
    return true;
}

bool Split(const ButtonCycle& cycle, DocumentTime& time) {
    time.total = cycle.afterScanEvent.wallMs - cycle.pressed.wallMs;
    time.pollWait = cycle.pressReportedMs - cycle.pressed.wallMs;
    time.userWait = cycle.closeClicked.wallMs - cycle.seenSettled.wallMs;
    const double vendorUntilSettled = cycle.seenSettled.vendorMs - cycle.pressed.vendorMs;
    const double vendorAfterClose = cycle.afterScanEvent.vendorMs - cycle.closeClicked.vendorMs;
    time.vendor = vendorUntilSettled + vendorAfterClose;
    time.ownUntilSettled = cycle.seenSettled.wallMs - cycle.pressReportedMs - vendorUntilSettled;
    time.ownAfterClose = cycle.afterScanEvent.wallMs - cycle.closeClicked.wallMs - vendorAfterClose;
    time.settleSeenWithin = cycle.seenSettled.wallMs - cycle.lastSeenBusyMs;
    time.ownCpu = cycle.afterScanEvent.cpuMs - cycle.pressed.cpuMs - time.vendor - cycle.driverCpuMs;
    return SplitSteps(cycle, time);
}

void ReportSpread(const std::string& figure, const std::vector<DocumentTime>& documents,
                  double (*part)(const DocumentTime&)) {
    std::vector<double> values;
    for (const DocumentTime& document : documents) values.push_back(part(document));
    Report(kBenchmark, figure + ", median", Median(values), "ms");
    Report(kBenchmark, figure + ", min", *std::min_element(values.begin(), values.end()), "ms");
    Report(kBenchmark, figure + ", max", *std::max_element(values.begin(), values.end()), "ms");
}

void ReportAll(const std::vector<DocumentTime>& documents) {
    Report(kBenchmark, "documents", static_cast<double>(documents.size()), "documents");
    ReportSpread("button press to after-scan event", documents,
                 [](const DocumentTime& d) { return d.total; });
    ReportSpread("waiting for the button poll", documents,
                 [](const DocumentTime& d) { return d.pollWait; });
    ReportSpread("inside vendor functions", documents,
                 [](const DocumentTime& d) { return d.vendor; });
    ReportSpread("waiting for the user", documents,
                 [](const DocumentTime& d) { return d.userWait; });
    ReportSpread("library's own time", documents, [](const DocumentTime& d) { return d.Own(); });
    ReportSpread("  of it, until the window settled", documents,
                 [](const DocumentTime& d) { return d.ownUntilSettled; });
    for (size_t step = 0; step < kStepCount; ++step) {
        std::vector<double> values;
        for (const DocumentTime& document : documents) values.push_back(document.steps[step]);
        Report(kBenchmark, std::string(kSteps[step].name) + ", median", Median(values), "ms");
    }
    ReportSpread("  of it, from the close click", documents,
                 [](const DocumentTime& d) { return d.ownAfterClose; });
    ReportSpread("settle seen within", documents,
                 [](const DocumentTime& d) { return d.settleSeenWithin; });
    ReportSpread("process CPU less vendor and driver", documents,
                 [](const DocumentTime& d) { return d.ownCpu; });
}

}  // namespace

int main(int argc, char** argv) {
    const int documents = argc > 1 ? std::atoi(argv[1]) : 30;
    if (documents < 1) return 2;
    CreateHostWindow();
    ButtonHost host("doctime");
    std::vector<DocumentTime> times;
    for (int document = 1 - kWarmUpDocuments; document <= documents; ++document) {
        ButtonCycle cycle;
        if (!host.PressCycle(cycle)) {
            std::fprintf(stderr, "%s: document %d did not complete\n", kBenchmark,
                         document + kWarmUpDocuments);
            return 1;
        }
        DocumentTime time;
        if (!Split(cycle, time)) {
            std::fprintf(stderr, "%s: document %d missed a step's vendor call\n", kBenchmark,
                         document + kWarmUpDocuments);
            return 1;
        }
        if (document > 0) times.push_back(time);
    }
    if (host.MessageBoxSeen()) {
        std::fprintf(stderr, "%s: a message box appeared; the figures are void\n", kBenchmark);
        return 1;
    }
    ReportAll(times);
    return 0;
}
