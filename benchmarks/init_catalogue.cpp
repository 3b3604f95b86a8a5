// IDInitSystem with catalogues of growing size: the whole tree is read from
// the recognition library before the libraries start. The time spent inside
// the simulated vendor functions (which log every call and look ids up one
// by one) is counted apart from the library's own. The sizes take turns run
// by run, so that each pays the same state of the machine, and the share of
// the library's own part is given by the spread of the runs' own shares
// (median, 10th and 90th percentiles).
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/bench_support.h"
#include "simulator/sim_control.h"
#include "tests/support/catalogue_file.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"

namespace {

constexpr int kRounds = 15;  // runs of each size
constexpr int kWarmUpRounds = 3;

struct Shape {
    const char* name;
    int regions, countriesPerRegion, statesPerCountry;  // 0 regions: the simulator's own
    int States() const { return regions * countriesPerRegion * statesPerCountry; }
};

struct Runs {
    std::vector<double> initMs;
    std::vector<double> ownMs;  // less the time inside the simulated vendor functions
    std::vector<double> ownShare;
    int calls = 0;
};

// Ids are unique 16-bit values; names are 40 characters.
std::string CatalogueText(const Shape& shape) {
    std::ostringstream text;
    const auto name = [](const char* kind, int id) {
        std::string base = std::string(kind) + " " + std::to_string(id) + " ";
        return base + std::string(40 - base.size(), 'n');
    };
    int country = 1000, state = 10000;
    for (int region = 1; region <= shape.regions; ++region) {
        text << "region " << region << " " << name("Region", region) << "\n";
        for (int c = 0; c < shape.countriesPerRegion; ++c, ++country) {
            text << "country " << country << " " << name("Country", country) << "\n";
            for (int s = 0; s < shape.statesPerCountry; ++s, ++state)
                text << "state " << state << " " << name("State", state) << "\n";
        }
    }
    return text.str();
}

// One IDInitSystem with the shape's catalogue, in a freshly loaded library.
bool Run(const Shape& shape, const std::string& text, Runs& runs, bool keep) {
    ResetEnvironment();
    if (shape.regions && !UseCatalogue(text)) {
        std::fprintf(stderr, "init_catalogue: the simulator refused the %s catalogue\n", shape.name);
        return false;
    }
    HMODULE module = LoadLibraryW(L"QuorvinDLL.dll");
    auto init = module ? reinterpret_cast<void (*)(const char*)>(
                             GetProcAddress(module, "@IDInitSystem$qpc"))
                       : nullptr;
    if (!init) return false;
    const double start = NowMs(), vendorStart = SimVendorMilliseconds();
    init(nullptr);
    const double elapsed = NowMs() - start;
    const double vendor = SimVendorMilliseconds() - vendorStart;
    if (keep) {
        runs.initMs.push_back(elapsed);
        runs.ownMs.push_back(elapsed - vendor);
        runs.ownShare.push_back((elapsed - vendor) / elapsed);
    }
    runs.calls = SimLogSize();
    FreeLibrary(module);
    return SimCallCount("InitPassportLib") == 1;
}

}  // namespace

int main() {
    CreateHostWindow();
    MessageBoxWatcher boxes;
    const Shape shapes[] = {
        {"simulator's own catalogue", 0, 0, 0},
        {"1,000 states", 10, 10, 10},
        {"10,000 states", 10, 20, 50},
    };
    constexpr int kShapes = sizeof shapes / sizeof shapes[0];
    std::string texts[kShapes];
    for (int i = 0; i < kShapes; ++i) texts[i] = CatalogueText(shapes[i]);
    Runs runs[kShapes];
    // The first rounds warm the process up (the own part shrinks over them)
    // and are not counted.
    for (int round = -kWarmUpRounds; round < kRounds; ++round)
        for (int i = 0; i < kShapes; ++i)
            if (!Run(shapes[i], texts[i], runs[i], round >= 0)) return 1;
    const double ownInit = Median(runs[0].initMs), ownOwn = Median(runs[0].ownMs);
    for (int i = 0; i < kShapes; ++i) {
        const Shape& shape = shapes[i];
        const double initMs = Median(runs[i].initMs), ownMs = Median(runs[i].ownMs);
        const std::string benchmark = std::string("init_catalogue ") + shape.name;
        Report(benchmark, "IDInitSystem, median of " + std::to_string(kRounds), initMs, "ms");
        Report(benchmark, "the library's own part", ownMs, "ms");
        ReportSpread(benchmark, "own part / IDInitSystem", runs[i].ownShare, "x");
        Report(benchmark, "vendor calls", runs[i].calls, "calls");
        if (!shape.regions) continue;
        // What the catalogue adds over the simulator's own small one.
        Report(benchmark, "added per state", 1000 * (initMs - ownInit) / shape.States(), "us");
        Report(benchmark, "the library's own part added per state",
               1000 * (ownMs - ownOwn) / shape.States(), "us");
    }
    ResetEnvironment();
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "init_catalogue: a message box appeared; the figures are void\n");
        return 1;
    }
    return 0;
}
