// The library in a process that runs out of memory. The host may be written
// in a language that knows no C++ exceptions: no export lets one through,
// each returns as it does on failure, and once memory is back the library
// works as before.
#include <windows.h>

#define QUORVIN_NO_IMPORTS
#include "include/quorvin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simulator/sim_control.h"
#include "tests/support/allocation_failure.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/message_pump.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"

namespace {

class OutOfMemory : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
    }

    // A card read in the scan window opened by hand.
    void ReadACard() {
        SimTrayPut("es_id_front");
        ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
            ASSERT_TRUE(window.ScanAndDetect(L"DNI"));
            EXPECT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        }));
        EXPECT_NE(host.IDGetData(), nullptr);
    }

    QuorvinHost host;
    MessageBoxWatcher boxes;
    AllocationFailure memory{GetModuleHandleA("QuorvinDLL.dll")};
};

TEST_F(OutOfMemory, AFailedInitialisationLeavesNoEngineAndTheNextOneWorks) {
    memory.FailNth(0);
    host.IDInitSystem(nullptr);
    memory.Stop();
    ASSERT_TRUE(memory.Failed());
    EXPECT_STREQ(host.IDGetPathImg(), "") << "no engine";
    host.IDInitSystem(nullptr);
    EXPECT_STRNE(host.IDGetPathImg(), "");
    EXPECT_EQ(SimCallCount("InitPassportLib"), 1);
    ReadACard();
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(OutOfMemory, EveryExportReturnsAndTheLibraryWorksAfterwards) {
    host.IDInitSystem(nullptr);
    const std::string longText(1000, 'x');
    // Row: export, which of its allocations fails.
    const struct {
        const char* name;
        size_t allocation;
        std::function<void()> call;
    } rows[] = {
        /* 0 */ {"IDConfigurar", 0, [&] { host.IDConfigurar(); }},
        /* 1 */ {"IDStartMonitorizarSucesos", 0, [&] { host.IDStartMonitorizarSucesos(); }},
        /* 2 */ {"IDSetNombreBaseImg", 0, [&] { host.IDSetNombreBaseImg(longText.c_str()); }},
        /* 3 */ {"ID_ISO3166_3TOA3", 0,
                 [&] { EXPECT_EQ(host.ID_ISO3166_3TOA3(longText.c_str()), -1); }},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        memory.FailNth(rows[i].allocation);
        rows[i].call();
        memory.Stop();
        EXPECT_TRUE(memory.Failed()) << "row " << i << ": " << rows[i].name;
    }
    host.IDStopMonitorizarSucesos();
    // Each allocation the scan window makes before it shows, failing in turn.
    size_t failures = 0;
    {
        ScanWindowCloser closer;
        for (size_t allocation = 0;; ++allocation) {
            memory.FailNth(allocation);
            host.IDShowScanForm();
            memory.Stop();
            if (closer.Closed() > 0) break;
            ASSERT_TRUE(memory.Failed()) << "allocation " << allocation;
            ++failures;
        }
    }
    EXPECT_GT(failures, 20u);
    EXPECT_TRUE(boxes.Seen().empty());

    // Memory is back: the window opens and reads a card, the buttons are
    // polled, the codes are found.
    ReadACard();
    EXPECT_EQ(host.ID_ISO3166_3TOA3("ESP"), 11);
    host.IDStartMonitorizarSucesos();
    const int polls = SimCallCount("GetPressedButton");
    EXPECT_TRUE(PumpMessagesUntil([&] { return SimCallCount("GetPressedButton") > polls; }, 2000));
}

}  // namespace
