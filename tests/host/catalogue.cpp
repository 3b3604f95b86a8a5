// IDInitSystem reads the catalogue from the recognition library before it
// starts the vendor libraries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/sim_control.h"
#include "tests/support/catalogue_file.h"
#include "tests/support/environment.h"
#include "tests/support/host_fixtures.h"
#include "tests/support/message_boxes.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"
#include "tests/support/sim_log.h"

namespace {

// The vendor calls up to and including the first start call.
std::vector<std::string> CallsUpToTheFirstStart() {
    std::vector<std::string> calls;
    for (const std::string& call : LoggedCalls()) {
        calls.push_back(call);
        if (FunctionOf(call) == "InitScanLib") break;
    }
    return calls;
}

class Catalogue : public CleanEnvironmentTest {};

}  // namespace

TEST_F(Catalogue, IsReadNestedAndBeforeTheLibrariesStart) {
    ASSERT_TRUE(UseCatalogue(
        "region 7 North\n"
        "  country 71 Bravo\n"
        "    state 711 Bravo Card\n"
        "    unsupported 712 Bravo Permit\n"
        "  country 70 Alpha\n"
        "region 8 South\n"));
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    const std::vector<std::string> expected = {
        "GetFirstRegion()",
        "GetRegionNameById(7, buffer)",
        "GetFirstCountryInRegion(7)",
        "GetCntryNameById(71, buffer)",
        "GetFirstStateByCntry(71)",
        "IsStateSupported(711)",
        "GetStateNameById(711, buffer)",
        "GetNextStateByCntry(71)",
        "IsStateSupported(712)",
        "GetNextStateByCntry(71)",
        "GetNextCountryInRegion(7)",
        "GetCntryNameById(70, buffer)",
        "GetFirstStateByCntry(70)",
        "GetNextCountryInRegion(7)",
        "GetNextRegion()",
        "GetRegionNameById(8, buffer)",
        "GetFirstCountryInRegion(8)",
        "GetNextRegion()",
        "InitScanLib(\"***\")",
    };
    EXPECT_EQ(CallsUpToTheFirstStart(), expected);
    EXPECT_TRUE(boxes.Seen().empty()) << "the end codes are not errors";
}

TEST_F(Catalogue, AnUnexpectedCodeRepeatedForeverDoesNotStopTheInitialisation) {
    SimSetResult("GetNextStateByCntry", -2);
    SimSetResult("GetNextRegion", -18);
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    EXPECT_EQ(SimCallCount("GetNextRegion"), 1);
    EXPECT_EQ(SimCallCount("InitPassportLib"), 1);
    EXPECT_TRUE(boxes.Seen().empty());
}

// A library that writes names whole, past the 50 bytes it is given: the
// library survives, and the window lists the names cut at 49 characters.
TEST_F(Catalogue, NamesWrittenPastTheBufferAreCutAt49Characters) {
    const std::string region(300, 'R'), country(120, 'C'), state(80, 'S');
    ASSERT_TRUE(UseCatalogue("region 3 " + region + "\n  country 30 " + country + "\n    state 301 " +
                             state + "\n"));
    SimSetOverlongNames(1);
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        EXPECT_EQ(window.ListText(lsRegion), std::wstring(49, L'R'));
        EXPECT_EQ(window.ListText(lsCountry), std::wstring(49, L'C'));
        EXPECT_EQ(window.ListText(lsState), std::wstring(49, L'S'));
    }));
    EXPECT_TRUE(boxes.Seen().empty());
}
