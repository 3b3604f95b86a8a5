// Load time of the library as a host sees it: LoadLibrary, the first
// IDInitSystem and FreeLibrary of QuorvinDLL.dll, beside a DLL that holds
// only the same C++ runtime (runtime_baseline.dll, the baseline) and one of
// the four vendor DLLs that load with the library.
//
// The DLLs take turns cycle by cycle, each measured cycle followed by a
// baseline cycle, so that both pay the same state of the machine; the host
// does this twice, before and after it holds the system DLLs the library
// imports. The ratios are per cycle, each cycle's figure divided by the
// LoadLibrary of the baseline cycle that follows it, printed with their
// spread (median, 10th and 90th percentiles).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/bench_support.h"
#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"

namespace {

constexpr int kRounds = 50;
constexpr int kWarmUpRounds = 3;

struct Subject {
    const char* name;
    const wchar_t* file;
    bool initialise;  // IDInitSystem between LoadLibrary and FreeLibrary
};

struct CycleTimes {
    double load = 0, init = 0, unload = 0;
};

struct Series {
    std::vector<double> load, init, unload, loadRatio, initRatio;
    void Add(const CycleTimes& times) {
        load.push_back(times.load);
        init.push_back(times.init);
        unload.push_back(times.unload);
    }
    void AddBeside(const CycleTimes& times, const CycleTimes& baseline) {
        Add(times);
        loadRatio.push_back(times.load / baseline.load);
        initRatio.push_back(times.init / baseline.load);
    }
};

bool Cycle(const Subject& subject, CycleTimes& times) {
    const double start = NowMs();
    HMODULE module = LoadLibraryW(subject.file);
    if (!module) return false;
    const double loaded = NowMs();
    if (subject.initialise) {
        auto init = reinterpret_cast<void (*)(const char*)>(GetProcAddress(module, "@IDInitSystem$qpc"));
        if (!init) return false;
        init(nullptr);
    }
    const double initialised = NowMs();
    FreeLibrary(module);
    const double unloaded = NowMs();
    SimClearLog();
    times = {loaded - start, initialised - loaded, unloaded - initialised};
    return true;
}

bool CycleOrComplain(const Subject& subject, CycleTimes& times) {
    if (Cycle(subject, times)) return true;
    std::fprintf(stderr, "%s: cannot load or initialise (%lu)\n", subject.name, GetLastError());
    return false;
}

void ReportSeries(const std::string& benchmark, const Series& series, bool initialise) {
    const std::string runs = std::to_string(series.load.size());
    Report(benchmark, "LoadLibrary, median of " + runs, Median(series.load), "ms");
    ReportSpread(benchmark, "LoadLibrary / runtime DLL's", series.loadRatio, "x");
    if (initialise) {
        Report(benchmark, "IDInitSystem, median of " + runs, Median(series.init), "ms");
        ReportSpread(benchmark, "IDInitSystem / runtime DLL's LoadLibrary", series.initRatio, "x");
    }
    Report(benchmark, "FreeLibrary, median of " + runs, Median(series.unload), "ms");
}

// One phase: every subject in turn, each followed by a baseline cycle.
bool MeasurePhase(const char* suffix) {
    const Subject baseline{"C++ runtime alone", L"runtime_baseline.dll", false};
    const Subject subjects[] = {
        {"QuorvinDLL.dll", L"QuorvinDLL.dll", false},
        {"QuorvinDLL.dll with IDInitSystem", L"QuorvinDLL.dll", true},
        {"one simulated vendor DLL (SLIB.DLL)", L"SLIB.DLL", false},
    };
    constexpr int kSubjects = sizeof subjects / sizeof subjects[0];
    Series series[kSubjects], baselineSeries;
    for (int round = -kWarmUpRounds; round < kRounds; ++round)
        for (int i = 0; i < kSubjects; ++i) {
            CycleTimes times, base;
            if (!CycleOrComplain(subjects[i], times) || !CycleOrComplain(baseline, base))
                return false;
            if (round < 0) continue;
            series[i].AddBeside(times, base);
            baselineSeries.Add(base);
        }
    for (int i = 0; i < kSubjects; ++i)
        ReportSeries(std::string("load_time ") + subjects[i].name + suffix, series[i],
                     subjects[i].initialise);
    const std::string runs = std::to_string(baselineSeries.load.size());
    const std::string benchmark = std::string("load_time ") + baseline.name + suffix;
    Report(benchmark, "LoadLibrary, median of " + runs, Median(baselineSeries.load), "ms");
    Report(benchmark, "FreeLibrary, median of " + runs, Median(baselineSeries.unload), "ms");
    return true;
}

}  // namespace

int main() {
    CreateHostWindow();
    ResetEnvironment();
    MessageBoxWatcher boxes;
    bool measured = MeasurePhase("");
    // A windowed host has these loaded already; then only the library comes and goes.
    for (const wchar_t* system : {L"comctl32.dll", L"comdlg32.dll", L"msimg32.dll", L"ole32.dll",
                                  L"shlwapi.dll", L"version.dll"})
        LoadLibraryW(system);
    measured = measured && MeasurePhase(", system DLLs held by the host");
    if (!boxes.Seen().empty()) {
        std::fprintf(stderr, "load_time: a message box appeared; the figures are void\n");
        return 1;
    }
    return measured ? 0 : 1;
}
