// A host that loads, initialises and unloads the library over and over keeps
// nothing of it: after the first 50 cycles have warmed the process up,
// memory, handles, threads, windows and GDI objects grow no more than they
// do for a DLL that holds only the same C++ runtime.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/process_counters.h"
#include "tests/support/quorvin_host.h"

namespace {

constexpr int kWarmUpCycles = 50;
constexpr int kCycles = 200;

struct Growth {
    long long committedBytes;
    int handles, threads, windows, gdiObjects, tlsSlots;
};

Growth Between(const ProcessCounters& before, const ProcessCounters& after) {
    return {static_cast<long long>(after.committedBytes) - static_cast<long long>(before.committedBytes),
            after.handles - before.handles, after.threads - before.threads,
            after.windows - before.windows, after.gdiObjects - before.gdiObjects,
            before.freeTlsSlots - after.freeTlsSlots};
}

// Runs the cycles, prints the counters after cycles 1, 50, 100 and 200 and
// returns their growth from cycle 50 to cycle 200.
Growth GrowthOverCycles(const char* name, const std::function<void()>& cycle) {
    ProcessCounters warm;
    for (int done = 1; done <= kCycles; ++done) {
        cycle();
        if (done == 1 || done == kWarmUpCycles || done == 100 || done == kCycles) {
            ProcessCounters now = ProcessCounters::Sample();
            std::printf("%s, cycle %3d: %s\n", name, done, now.Describe().c_str());
            if (done == kWarmUpCycles) warm = now;
            if (done == kCycles) return Between(warm, now);
        }
    }
    return {};
}

void LoadInitialiseUnload() {
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    ASSERT_EQ(SimCallCount("InitPassportLib"), 1);
    host.Unload();
    // The simulator stays loaded and logs every call: not the library's.
    SimClearLog();
}

void LoadUnloadRuntimeAlone() {
    HMODULE module = LoadLibraryW(L"runtime_baseline.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    FreeLibrary(module);
}

}  // namespace

TEST(LoadCycles, TwoHundredLoadsInitialisationsAndUnloadsKeepNothingOfTheLibrary) {
    ResetEnvironment();
    MessageBoxWatcher boxes;
    const Growth library = GrowthOverCycles("library", LoadInitialiseUnload);
    const Growth runtime = GrowthOverCycles("runtime alone", LoadUnloadRuntimeAlone);
    std::printf("growth over cycles %d to %d: library %lld KB, %d handles, %d TLS slots; runtime "
                "alone %lld KB, %d handles, %d TLS slots\n",
                kWarmUpCycles, kCycles, library.committedBytes / 1024, library.handles,
                library.tlsSlots, runtime.committedBytes / 1024, runtime.handles, runtime.tlsSlots);

    // 150 cycles that each kept as little as 2 KB more would exceed it. The
    // commit charge is not compared: Wine answers the resident memory, which
    // also grows as the runtime's leftovers are touched.
    const long long kMemorySlack = 256 * 1024;
    EXPECT_LE(library.committedBytes, runtime.committedBytes + kMemorySlack);
    EXPECT_LE(library.handles, runtime.handles + 2);
    EXPECT_LE(library.threads, 0);
    EXPECT_LE(library.windows, 0);
    EXPECT_LE(library.gdiObjects, 2);
    EXPECT_LE(library.tlsSlots, runtime.tlsSlots);
    EXPECT_TRUE(boxes.Seen().empty());
}
