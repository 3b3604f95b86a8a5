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
// After each document, the bare Win32 counterpart of the window's work
// (benchmarks/bare_window.h), in the same process and thread: the
// baseline, each of its parts beside the steps that do that work. The
// ratios are per document, to the counterpart that ran right after it, and
// printed with their spread (median, 10th and 90th percentiles).
//   bench_document_time.exe [documents]   (30 by default, after 2 warm-up)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/bare_window.h"
#include "benchmarks/bench_support.h"
#include "benchmarks/button_cycle.h"
#include "tests/support/scan_window.h"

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

void ReportRange(const std::string& figure, const std::vector<DocumentTime>& documents,
                 double (*part)(const DocumentTime&)) {
    const std::vector<double> values = Each(documents, part);
    Report(kBenchmark, figure + ", median", Median(values), "ms");
    Report(kBenchmark, figure + ", min", *std::min_element(values.begin(), values.end()), "ms");
    Report(kBenchmark, figure + ", max", *std::max_element(values.begin(), values.end()), "ms");
}

// The window's tree and its picture boxes, as the first document left them.
struct CapturedWindow {
    std::vector<WindowShape> tree;
    int boxes[3] = {-1, -1, -1};  // document, face, signature
};

std::vector<BarePicture> Pictures(ButtonHost& host, const CapturedWindow& window) {
    return {{host.ImageFile("A"), window.boxes[0]},
            {host.ImageFile("F"), window.boxes[1]},
            {host.ImageFile("S"), window.boxes[2]}};
}

// The own time of the image steps: the upright image, the fields and lists,
// the face and the signature, beside the bare pictures decoded and drawn.
double ImageSteps(const DocumentTime& document) {
    return document.steps[2] + document.steps[4] + document.steps[5] + document.steps[6];
}

// Each document's own time and steps divided by the counterpart that ran
// right after it.
void ReportRatios(const std::vector<DocumentTime>& documents, const std::vector<BareTimes>& bare) {
    struct Ratio {
        const char* figure;
        double (*own)(const DocumentTime&);
        double (*counterpart)(const BareTimes&);
    };
    const Ratio ratios[] = {
        {"library's own time / the bare counterpart", [](const DocumentTime& d) { return d.Own(); },
         [](const BareTimes& t) { return t.Total(); }},
        {"  window creation / window created", [](const DocumentTime& d) { return d.steps[0]; },
         [](const BareTimes& t) { return t.create; }},
        {"  window shown and painted / shown and painted",
         [](const DocumentTime& d) { return d.steps[1]; },
         [](const BareTimes& t) { return t.showAndPaint; }},
        {"  the image steps / pictures decoded and drawn", ImageSteps,
         [](const BareTimes& t) { return t.pictures; }},
        {"  close click to after-scan event / destroyed",
         [](const DocumentTime& d) { return d.ownAfterClose; },
         [](const BareTimes& t) { return t.destroy; }},
    };
    for (const Ratio& ratio : ratios) {
        std::vector<double> values;
        for (size_t i = 0; i < documents.size(); ++i)
            values.push_back(ratio.own(documents[i]) / ratio.counterpart(bare[i]));
        ReportSpread(kBenchmark, ratio.figure, values, "x");
    }
}

void ReportBaseline(const std::vector<DocumentTime>& documents,
                    const std::vector<BareTimes>& bare) {
    const char* kBaseline = "document_time bare Win32 counterpart, same run (baseline)";
    auto median = [&](double (*part)(const BareTimes&)) { return Median(Each(bare, part)); };
    Report(kBaseline, "whole counterpart, median",
           median([](const BareTimes& t) { return t.Total(); }), "ms");
    Report(kBaseline, "  window created (beside: window creation)",
           median([](const BareTimes& t) { return t.create; }), "ms");
    Report(kBaseline, "  shown and painted (beside: window shown and painted)",
           median([](const BareTimes& t) { return t.showAndPaint; }), "ms");
    Report(kBaseline, "  pictures decoded and drawn (beside: the image steps)",
           median([](const BareTimes& t) { return t.pictures; }), "ms");
    Report(kBaseline, "  destroyed (beside: close click to after-scan event)",
           median([](const BareTimes& t) { return t.destroy; }), "ms");
    ReportRatios(documents, bare);
}

void ReportAll(const std::vector<DocumentTime>& documents) {
    Report(kBenchmark, "documents", static_cast<double>(documents.size()), "documents");
    ReportRange("button press to after-scan event", documents,
                [](const DocumentTime& d) { return d.total; });
    ReportRange("waiting for the button poll", documents,
                [](const DocumentTime& d) { return d.pollWait; });
    ReportRange("inside vendor functions", documents,
                [](const DocumentTime& d) { return d.vendor; });
    ReportRange("waiting for the user", documents,
                [](const DocumentTime& d) { return d.userWait; });
    ReportRange("library's own time", documents, [](const DocumentTime& d) { return d.Own(); });
    ReportRange("  of it, until the window settled", documents,
                [](const DocumentTime& d) { return d.ownUntilSettled; });
    for (size_t step = 0; step < kStepCount; ++step)
        Report(kBenchmark, std::string(kSteps[step].name) + ", median",
               Median(Each(documents, [step](const DocumentTime& d) { return d.steps[step]; })),
               "ms");
    ReportRange("  of it, from the close click", documents,
                [](const DocumentTime& d) { return d.ownAfterClose; });
    ReportRange("settle seen within", documents,
                [](const DocumentTime& d) { return d.settleSeenWithin; });
    ReportRange("process CPU less vendor and driver", documents,
                [](const DocumentTime& d) { return d.ownCpu; });
}

}  // namespace

int main(int argc, char** argv) {
    const int documents = argc > 1 ? std::atoi(argv[1]) : 30;
    if (documents < 1) return 2;
    CreateHostWindow();
    ButtonHost host("doctime");
    CapturedWindow window;
    const std::function<void(const ScanWindow&)> capture = [&](const ScanWindow& scan) {
        window.tree = CaptureWindowTree(scan.Handle());
        for (int box = 0; box < 3; ++box) window.boxes[box] = IndexOf(window.tree, scan.Picture(box));
    };
    std::vector<DocumentTime> times;
    std::vector<BareTimes> bare;
    for (int document = 1 - kWarmUpDocuments; document <= documents; ++document) {
        ButtonCycle cycle;
        const bool first = document == 1 - kWarmUpDocuments;
        if (!host.PressCycle(cycle, first ? capture : std::function<void(const ScanWindow&)>())) {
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
        const BareTimes counterpart = RunBareWindow(window.tree, Pictures(host, window));
        if (document > 0) {
            times.push_back(time);
            bare.push_back(counterpart);
        }
    }
    if (host.MessageBoxSeen()) {
        std::fprintf(stderr, "%s: a message box appeared; the figures are void\n", kBenchmark);
        return 1;
    }
    ReportCpuClock(kBenchmark);
    ReportAll(times);
    ReportBaseline(times, bare);
    return 0;
}
