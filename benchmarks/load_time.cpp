// Load time of the library as a host sees it: LoadLibrary, the first
// IDInitSystem and FreeLibrary, each the median of many runs in one
// process, beside a DLL that holds only the same C++ runtime and one of the
// four vendor DLLs that load with the library.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "benchmarks/bench_support.h"
#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"

namespace {

constexpr int kRuns = 50;
constexpr int kWarmUpRuns = 3;

struct Times {
    std::vector<double> load, init, unload;
};

// One load and unload, with IDInitSystem between them when `initialise`.
bool Cycle(const wchar_t* library, bool initialise, Times& times, bool keep) {
    const double start = NowMs();
    HMODULE module = LoadLibraryW(library);
    if (!module) return false;
    const double loaded = NowMs();
    if (initialise) {
        auto init = reinterpret_cast<void (*)(const char*)>(GetProcAddress(module, "@IDInitSystem$qpc"));
        if (!init) return false;
        init(nullptr);
    }
    const double initialised = NowMs();
    FreeLibrary(module);
    const double unloaded = NowMs();
    SimClearLog();
    if (keep) {
        times.load.push_back(loaded - start);
        times.init.push_back(initialised - loaded);
        times.unload.push_back(unloaded - initialised);
    }
    return true;
}

bool Measure(const char* name, const wchar_t* library, bool initialise) {
    Times times;
    for (int run = 0; run < kWarmUpRuns + kRuns; ++run)
        if (!Cycle(library, initialise, times, run >= kWarmUpRuns)) {
            std::fprintf(stderr, "%s: cannot load or initialise (%lu)\n", name, GetLastError());
            return false;
        }
    const std::string benchmark = std::string("load_time ") + name;
    Report(benchmark, "LoadLibrary, median of 50", Median(times.load), "ms");
    if (initialise) Report(benchmark, "IDInitSystem, median of 50", Median(times.init), "ms");
    Report(benchmark, "FreeLibrary, median of 50", Median(times.unload), "ms");
    return true;
}

}  // namespace

int main() {
    CreateHostWindow();
    ResetEnvironment();
    MessageBoxWatcher boxes;
    bool measured = Measure("QuorvinDLL.dll", L"QuorvinDLL.dll", false) &&
                    Measure("QuorvinDLL.dll with IDInitSystem", L"QuorvinDLL.dll", true);
    // A windowed host has these loaded already; then only the library comes and goes.
    for (const wchar_t* system : {L"comctl32.dll", L"comdlg32.dll", L"msimg32.dll", L"ole32.dll",
                                  L"shlwapi.dll", L"version.dll"})
        LoadLibraryW(system);
    measured = measured &&
               Measure("QuorvinDLL.dll, system DLLs held by the host", L"QuorvinDLL.dll", false) &&
               Measure("QuorvinDLL.dll with IDInitSystem, system DLLs held by the host",
                       L"QuorvinDLL.dll", true) &&
               Measure("C++ runtime alone", L"runtime_baseline.dll", false) &&
               Measure("one simulated vendor DLL (SLIB.DLL)", L"SLIB.DLL", false);
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "load_time: a message box appeared; the figures are void\n");
        return 1;
    }
    return measured ? 0 : 1;
}
