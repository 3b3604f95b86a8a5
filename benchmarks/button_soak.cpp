// A host that lives through many button presses in one process: each cycle
// lays a card on a zero-latency simulated scanner, presses button 1, lets
// the scan window scan, recognise and extract face and signature, closes it
// and takes the after-scan event. The process counters are printed after
// cycles 1, 50, 500 and the last, with their growth from cycle 50 on.
//   bench_button_soak.exe [cycles]   (1000 by default)
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "benchmarks/bench_support.h"
#include "benchmarks/button_cycle.h"
#include "tests/support/process_counters.h"

namespace {

constexpr const char* kBenchmark = "button_soak";
constexpr int kWarmUpCycles = 50;

// USER objects as Windows counts them; Wine answers 0.
int UserObjects() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)); }

size_t WorkingSetBytes() {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) ? memory.WorkingSetSize
                                                                                 : 0;
}

void Print(int cycle, const ProcessCounters& counters) {
    std::printf("%s, cycle %4d: %s, working set %.2f MB, %d USER objects\n", kBenchmark, cycle,
                counters.Describe().c_str(), WorkingSetBytes() / 1048576.0, UserObjects());
    std::fflush(stdout);
}

void ReportGrowth(const ProcessCounters& from, const ProcessCounters& to, int cycles) {
    const std::string span = "growth, cycles 50 to " + std::to_string(cycles);
    Report(kBenchmark, span + ", committed memory",
           (static_cast<double>(to.committedBytes) - from.committedBytes) / 1024.0, "KB");
    Report(kBenchmark, span + ", commit charge",
           (static_cast<double>(to.pagefileBytes) - from.pagefileBytes) / 1024.0, "KB");
    Report(kBenchmark, span + ", handles", to.handles - from.handles, "handles");
    Report(kBenchmark, span + ", threads", to.threads - from.threads, "threads");
    Report(kBenchmark, span + ", windows", to.windows - from.windows, "windows");
    Report(kBenchmark, span + ", GDI objects", to.gdiObjects - from.gdiObjects, "objects");
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (cycles < 1) return 2;
    CreateHostWindow();
    ButtonHost host("soak");

    ProcessCounters warm;
    const double start = NowMs();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        ButtonCycle moments;
        if (!host.PressCycle(moments)) {
            std::fprintf(stderr, "%s: cycle %d did not complete\n", kBenchmark, cycle);
            return 1;
        }
        if (cycle == 1 || cycle == kWarmUpCycles || cycle == 500 || cycle == cycles) {
            ProcessCounters now = ProcessCounters::Sample();
            Print(cycle, now);
            if (cycle == kWarmUpCycles) warm = now;
            if (cycle == cycles && cycles > kWarmUpCycles) ReportGrowth(warm, now, cycles);
        }
    }
    Report(kBenchmark, "wall time per cycle", (NowMs() - start) / cycles, "ms");
    if (host.MessageBoxSeen()) {
        std::fprintf(stderr, "%s: a message box appeared; the figures are void\n", kBenchmark);
        return 1;
    }
    return 0;
}
