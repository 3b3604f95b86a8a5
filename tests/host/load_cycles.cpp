// A host that loads, initialises and unloads the library over and over keeps
// nothing of it: after the first 50 cycles have warmed the process up,
// memory, TLS slots, threads and windows stay flat. So they do for a DLL
// that holds only the same C++ runtime and throws on every call.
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
    auto length = reinterpret_cast<int (*)()>(GetProcAddress(module, "RuntimeBaselineLength"));
    ASSERT_NE(length, nullptr);
    EXPECT_GT(length(), 0);
    FreeLibrary(module);
}

}  // namespace

TEST(LoadCycles, TwoHundredLoadsInitialisationsAndUnloadsKeepNothingOfTheLibrary) {
    ResetEnvironment();
    MessageBoxWatcher boxes;
    const Growth library = GrowthOverCycles("library", LoadInitialiseUnload);
    const Growth runtime = GrowthOverCycles("runtime alone", LoadUnloadRuntimeAlone);
    // Two locks of the runtime's C part make their semaphores out of reach:
    // the unwinder's, at load, and that of thread-local storage, on the first
    // exception. One semaphore a load stays of each.
    struct Row {
        const char* name;
        Growth growth;
        int semaphoresPerLoad;
    };
    for (const auto& [name, growth, semaphoresPerLoad] :
         {Row{"library", library, 1}, Row{"runtime alone", runtime, 2}}) {
        SCOPED_TRACE(name);
        std::printf("growth over cycles %d to %d, %s: %lld KB, %d handles, %d TLS slots\n",
                    kWarmUpCycles, kCycles, name, growth.committedBytes / 1024, growth.handles,
                    growth.tlsSlots);
        // 150 cycles that each kept as little as 1 KB would exceed it. The
        // commit charge is not compared: Wine answers the resident memory.
        EXPECT_LE(growth.committedBytes, 128 * 1024);
        EXPECT_LE(growth.handles, semaphoresPerLoad * (kCycles - kWarmUpCycles));
        EXPECT_LE(growth.threads, 0);
        EXPECT_LE(growth.windows, 0);
        EXPECT_LE(growth.gdiObjects, 2);
        EXPECT_LE(growth.tlsSlots, 0);
    }
    EXPECT_TRUE(boxes.Seen().empty());
}
