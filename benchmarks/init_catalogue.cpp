// IDInitSystem with catalogues of growing size: the whole tree is read from
// the recognition library before the libraries start. The time spent inside
// the simulated vendor functions (which log every call and look ids up one
// by one) is counted apart from the library's own.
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

constexpr int kRuns = 5;

struct Shape {
    const char* name;
    int regions, countriesPerRegion, statesPerCountry;  // 0 regions: the simulator's own
    int States() const { return regions * countriesPerRegion * statesPerCountry; }
};

struct Figures {
    double initMs = 0;
    double ownMs = 0;  // less the time inside the simulated vendor functions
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

bool Measure(const Shape& shape, Figures& figures) {
    const std::string text = CatalogueText(shape);
    std::vector<double> times, own;
    int calls = 0;
    // The first run warms the process up and is not counted.
    for (int run = -1; run < kRuns; ++run) {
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
        if (run >= 0) {
            times.push_back(elapsed);
            own.push_back(elapsed - vendor);
        }
        calls = SimLogSize();
        FreeLibrary(module);
        if (SimCallCount("InitPassportLib") != 1) return false;
    }
    figures = {Median(times), Median(own), calls};
    return true;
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
    Figures own;
    for (const Shape& shape : shapes) {
        Figures figures;
        if (!Measure(shape, figures)) return 1;
        const std::string benchmark = std::string("init_catalogue ") + shape.name;
        Report(benchmark, "IDInitSystem, median of 5", figures.initMs, "ms");
        Report(benchmark, "the library's own part", figures.ownMs, "ms");
        Report(benchmark, "vendor calls", figures.calls, "calls");
        if (!shape.regions) {
            own = figures;
            continue;
        }
        // What the catalogue adds over the simulator's own small one.
        Report(benchmark, "added per state", 1000 * (figures.initMs - own.initMs) / shape.States(),
               "us");
        Report(benchmark, "the library's own part added per state",
               1000 * (figures.ownMs - own.ownMs) / shape.States(), "us");
    }
    ResetEnvironment();
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "init_catalogue: a message box appeared; the figures are void\n");
        return 1;
    }
    return 0;
}
