// The simulator's clocks for benchmarks: when a press was reported to the
// button poller, and the time inside vendor functions across threads.
#include <windows.h>

#include <gtest/gtest.h>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/thread.h"
#include "vendor/vendor.h"

namespace {

double QueryPerformanceMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}

class SimulatedTiming : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        ASSERT_EQ(InitScanLib(""), 1);
    }
    void TearDown() override { SimReset(); }
};

TEST_F(SimulatedTiming, NotesTheMomentAPressIsReportedAndKeepsItOverEmptyPolls) {
    EXPECT_EQ(GetPressedButton(), 0);
    EXPECT_EQ(SimLastPressReportedMs(), 0) << "no press reported yet";

    SimPressButton(2);
    const double before = QueryPerformanceMs();
    EXPECT_EQ(GetPressedButton(), 2);
    const double after = QueryPerformanceMs();
    const double reported = SimLastPressReportedMs();
    EXPECT_GE(reported, before);
    EXPECT_LE(reported, after);

    EXPECT_EQ(GetPressedButton(), 0);
    EXPECT_DOUBLE_EQ(SimLastPressReportedMs(), reported) << "a poll without a press";
    SimReset();
    EXPECT_EQ(SimLastPressReportedMs(), 0) << "after a reset";
}

TEST_F(SimulatedTiming, CountsTheVendorTimeOfEveryThread) {
    SimSetScanDuration(200);
    SimTrayPut("es_id_front");
    const double allBefore = SimVendorMillisecondsAllThreads();
    const double ownBefore = SimVendorMilliseconds();
    double scanThread = 0;
    short scanned = 0;
    Thread scanner([&] {
        scanned = ScanBmpFile("");
        scanThread = SimVendorMilliseconds();
    });
    scanner.join();
    ASSERT_EQ(scanned, 1);
    EXPECT_GT(scanThread, 0);
    // Only the scan thread was inside meanwhile: the process counted its time.
    EXPECT_NEAR(SimVendorMillisecondsAllThreads() - allBefore, scanThread, 1e-6);
    EXPECT_DOUBLE_EQ(SimVendorMilliseconds(), ownBefore) << "this thread called nothing";
}

}  // namespace
