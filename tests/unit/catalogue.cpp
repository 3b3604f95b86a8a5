// The region, country and state catalogue read from the simulated
// recognition library, and that library's catalogue functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "geo/catalogue.h"
#include "simulator/sim_control.h"
#include "tests/support/catalogue_file.h"
#include "tests/support/environment.h"
#include "vendor/vendor.h"

namespace {

// Library order B (71) before A (70); 712 is listed but not supported.
const char kSmallCatalogue[] =
    "region 7 North\n"
    "  country 71 Bravo\n"
    "    state 711 Bravo Card\n"
    "    unsupported 712 Bravo Permit\n"
    "    state 713 Bravo Licence\n"
    "  country 70 Alpha\n"
    "region 8 South\n";

// The tree as "7[71[711 713] 70[]] 8[]".
std::string Outline(const TRegionList& regions) {
    std::string out;
    for (const auto& region : regions) {
        // An empty string marks the first region; later ones are set apart by one blank.
        out += (out.empty() ? "" : " ") + std::to_string(region->Id) + "[";
        for (const auto& country : region->Countries) {
            // The text cannot be empty here, as the region has just opened its bracket, so back()
            // is valid. A bracket at the end means the first country of the list, which takes no
            // blank.
            if (out.back() != '[') out += " ";
            out += std::to_string(country->Id) + "[";
            for (const auto& state : country->States)
                out += (out.back() == '[' ? "" : " ") + std::to_string(state->Id);
            out += "]";
        }
        out += "]";
    }
    return out;
}

// Resets the simulator on both sides of a test, because the loaded catalogue, forced or queued
// results and call counts are held by the simulator and not by the fixture, and would otherwise
// reach the next test.
class Catalogue : public testing::Test {
protected:
    void SetUp() override { SimReset(); }
    void TearDown() override { SimReset(); }

    // Hands the text to the simulator and reads it back through LoadRegions. A refused text is
    // reported with EXPECT_TRUE, since the ASSERT macros return without a value and cannot stand
    // in a function that returns one; tests that must stop there call UseCatalogue themselves.
    TRegionList Load(const std::string& catalogue) {
        EXPECT_TRUE(UseCatalogue(catalogue));
        TRegionList regions;
        LoadRegions(regions);
        return regions;
    }
};

}  // namespace

TEST_F(Catalogue, KeepsTheLibraryOrderAndLinksEveryEntryToItsList) {
    TRegionList regions = Load(kSmallCatalogue);
    EXPECT_EQ(Outline(regions), "7[71[711 713] 70[]] 8[]");
    ASSERT_EQ(regions.size(), 2u);
    TRegion& north = *regions[0];
    EXPECT_EQ(north.Name, "North");
    EXPECT_EQ(regions[1]->Name, "South");
    ASSERT_EQ(north.Countries.size(), 2u);
    EXPECT_EQ(north.Countries[0]->Name, "Bravo");
    EXPECT_EQ(north.Countries[1]->Name, "Alpha");
    TCountry& bravo = *north.Countries[0];
    ASSERT_EQ(bravo.States.size(), 2u);
    EXPECT_EQ(bravo.States[0]->Name, "Bravo Card");
    EXPECT_EQ(bravo.States[1]->Name, "Bravo Licence");
    // The links back are compared by address: a country must point to the very region object held
    // in the list, not to an equal copy.
    for (const auto& country : north.Countries) EXPECT_EQ(country->Region, &north);
    for (const auto& state : bravo.States) EXPECT_EQ(state->Country, &bravo);

    // The lookups take an id and give a position in the list, so region 8 is found at 1. An id
    // that is not there gives -1, which must be checked before it is used as an index.
    EXPECT_EQ(IndexOfRegion(regions, 8), 1);
    EXPECT_EQ(IndexOfRegion(regions, 9), -1);
    EXPECT_EQ(north.IndexOfCountry(70), 1);
    EXPECT_EQ(north.IndexOfCountry(71), 0);
    EXPECT_EQ(north.IndexOfCountry(0), -1);
    EXPECT_EQ(bravo.IndexOfState(713), 1);
    EXPECT_EQ(bravo.IndexOfState(712), -1) << "unsupported states are left out";
    // Alpha has no states, so this also covers a lookup in an empty list.
    EXPECT_EQ(north.Countries[1]->IndexOfState(0), -1);
}

TEST_F(Catalogue, TheSimulatorsOwnCatalogueHoldsTheEntriesTheSamplesUse) {
    TRegionList regions;
    // No catalogue is loaded first: this reads the one that SimReset leaves in place.
    LoadRegions(regions);
    int europe = IndexOfRegion(regions, 3);
    ASSERT_GE(europe, 0);
    const TRegion& region = *regions[europe];
    EXPECT_EQ(region.Name, "Europe");
    // More countries may be added to the region without breaking this test, as long as these two
    // stay first and in this order. The state lists below are checked for their exact length.
    ASSERT_GE(region.Countries.size(), 2u);
    const TCountry& spain = *region.Countries[0];
    const TCountry& portugal = *region.Countries[1];
    EXPECT_EQ(spain.Id, 30);
    EXPECT_EQ(spain.Name, "Spain");
    EXPECT_EQ(portugal.Id, 31);
    EXPECT_EQ(portugal.Name, "Portugal");
    ASSERT_EQ(spain.States.size(), 2u) << "303 is not supported";
    EXPECT_EQ(spain.States[0]->Id, 301);
    EXPECT_EQ(spain.States[0]->Name, "Spain");
    EXPECT_EQ(spain.States[1]->Id, 302);
    EXPECT_EQ(spain.States[1]->Name, "Spain Driving Licence");
    ASSERT_EQ(portugal.States.size(), 2u);
    EXPECT_EQ(portugal.States[0]->Name, "Portugal");
    EXPECT_EQ(portugal.States[1]->Name, "Portugal Driving Licence");
}

// The second country 10 and the second region 1 have no entries of their own in the text, yet both
// show the full lists, because the loader asks for them by id. State 100 stands at positions 0 and
// 2, and the lookup must stop at 0.
TEST_F(Catalogue, AnIdThatComesTwiceGivesTwoEntriesAndLookupsFindTheFirst) {
    TRegionList regions = Load(
        "region 1 One\n"
        "  country 10 Ten\n"
        "    state 100 First\n"
        "    state 101 Other\n"
        "    state 100 Second\n"
        "  country 10 Ten again\n"
        "region 1 One again\n");
    // The library names and lists by id, so a repeated id repeats the first.
    EXPECT_EQ(Outline(regions), "1[10[100 101 100] 10[100 101 100]] 1[10[100 101 100] 10[100 101 100]]");
    EXPECT_EQ(IndexOfRegion(regions, 1), 0);
    EXPECT_EQ(regions[0]->IndexOfCountry(10), 0);
    const TCountry& ten = *regions[0]->Countries[0];
    EXPECT_EQ(ten.IndexOfState(100), 0);
    EXPECT_EQ(ten.IndexOfState(101), 1);
}

TEST_F(Catalogue, AnEmptyCatalogueGivesAnEmptyRegionList) {
    TRegionList regions = Load("");
    EXPECT_TRUE(regions.empty());
    EXPECT_EQ(IndexOfRegion(regions, 0), -1);
    EXPECT_EQ(IndexOfRegion(regions, 3), -1);
    // The loader must look at the first id before it asks for a name: one call finds that there is
    // no region, and no name call may follow.
    EXPECT_EQ(SimCallCount("GetFirstRegion"), 1);
    EXPECT_EQ(SimCallCount("GetRegionNameById"), 0);
}

// The forced code comes back on each call of that function, so a loader that waits for one
// particular end code would loop forever; any of these negative codes has to end the run. What was
// read before it stays: in row 1 region 7 is complete and region 8 is missing, in row 3 both
// regions stay with empty lists, and in row 6 state 711 stays while 713 is lost.
TEST_F(Catalogue, AnUnexpectedNegativeCodeEndsItsRunEvenWhenRepeatedForever) {
    const struct {
        const char* function;
        int code;
        const char* outline;
    } rows[] = {
        /* 0 */ {"GetFirstRegion", -2, ""},
        /* 1 */ {"GetNextRegion", -2, "7[71[711 713] 70[]]"},
        /* 2 */ {"GetNextRegion", -11, "7[71[711 713] 70[]]"},
        /* 3 */ {"GetFirstCountryInRegion", -3, "7[] 8[]"},
        /* 4 */ {"GetNextCountryInRegion", -8, "7[71[711 713]] 8[]"},
        /* 5 */ {"GetFirstStateByCntry", -4, "7[71[] 70[]] 8[]"},
        /* 6 */ {"GetNextStateByCntry", -10, "7[71[711] 70[]] 8[]"},
        /* 7 */ {"GetNextStateByCntry", -9, "7[71[711] 70[]] 8[]"},
    };
    ASSERT_TRUE(UseCatalogue(kSmallCatalogue));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SimSetResult(rows[i].function, rows[i].code);
        // A new list for each row, so that an outline cannot hold entries of the row before.
        TRegionList regions;
        LoadRegions(regions);
        EXPECT_EQ(Outline(regions), rows[i].outline) << "row " << i << ": " << rows[i].function;
        // Without this the forced result would stay in place and shorten the outlines of the
        // following rows.
        SimClearResult(rows[i].function);
    }
}

TEST_F(Catalogue, NamesAreTakenUpToTheFirstZeroByteAndAtMost49Characters) {
    // The lengths lie on the limit, one above it and well above it; the first must come through
    // whole and the other two lose their tail.
    const std::string a49(49, 'a'), b50(50, 'b'), c60(60, 'c');
    TRegionList regions = Load("region 1 " + a49 + "\nregion 2 " + b50 + "\nregion 3 " + c60 +
                               "\nregion 4 España\n");
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0]->Name, a49);
    EXPECT_EQ(regions[1]->Name, b50.substr(0, 49));
    EXPECT_EQ(regions[2]->Name, c60.substr(0, 49));
    // The name is expected in Windows-1252, where ñ is the single byte F1. The literal is split
    // because "\xF1a" would take the a as another hexadecimal digit.
    EXPECT_EQ(regions[3]->Name, "Espa\xF1" "a");
}

TEST_F(Catalogue, AnEntryWhoseNameCallWritesNothingGetsAnEmptyName) {
    ASSERT_TRUE(UseCatalogue("region 1 One\n  country 10 Ten\n  country 11 Eleven\n"));
    // Country 99 is not in the catalogue. It is queued as the answer to one GetNextCountryInRegion
    // call, after which the simulator goes on with its own entries, so the loader sees 10, 99, 11.
    const int unknownCountry[] = {99};
    SimQueueResults("GetNextCountryInRegion", unknownCountry, 1);
    TRegionList regions;
    LoadRegions(regions);
    EXPECT_EQ(Outline(regions), "1[10[] 99[] 11[]]");
    ASSERT_EQ(regions[0]->Countries.size(), 3u);
    // The name call for 99 leaves the buffer alone, so the loader has to empty it before the call;
    // otherwise "Ten" would be taken as the name of 99.
    EXPECT_EQ(regions[0]->Countries[1]->Name, "") << "not the name before it";
    EXPECT_EQ(regions[0]->Countries[2]->Name, "Eleven");
}

TEST_F(Catalogue, ABadCatalogueFileIsRefusedAndTheCatalogueKept) {
    ASSERT_TRUE(UseCatalogue(kSmallCatalogue));
    // Rows 0 and 1 have an entry without its parent. In row 3 the id 40000 lies above 32767, the
    // largest value of the short that the library uses for ids.
    const char* const bad[] = {
        /* 0 */ "country 10 Before any region\n",
        /* 1 */ "region 1 One\n  state 100 Before any country\n",
        /* 2 */ "region x Not a number\n",
        /* 3 */ "region 40000 Out of range\n",
        /* 4 */ "province 1 Unknown keyword\n",
    };
    for (size_t i = 0; i < std::size(bad); ++i) EXPECT_FALSE(UseCatalogue(bad[i])) << "row " << i;
    EXPECT_EQ(SimLoadCatalogue("no such catalogue.txt"), 0);
    EXPECT_EQ(SimLoadCatalogue(nullptr), 0);
    // One load after all the refused attempts is enough: if any of them had replaced or emptied
    // the catalogue, the outline would differ.
    TRegionList regions;
    LoadRegions(regions);
    EXPECT_EQ(Outline(regions), "7[71[711 713] 70[]] 8[]");
}

TEST_F(Catalogue, TheSimulatorsSettingsFileCanNameAnotherCatalogue) {
    PrivateSimulatorSettings settings;
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "cat", 0, path);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the simulator opens the file.
    std::ofstream(path, std::ios::binary) << "region 42 Elsewhere\n";
    WritePrivateProfileStringA("Catalogue", "File", path, settings.File().c_str());

    // The reset in SetUp ran before the settings named this file; a second one makes the simulator
    // read them again.
    SimReset();
    TRegionList regions;
    LoadRegions(regions);
    DeleteFileA(path);
    EXPECT_EQ(Outline(regions), "42[]");
}

// The simulated library's catalogue functions themselves.
TEST_F(Catalogue, SimulatedLookupsOfTheFixedEntries) {
    // An unsupported state still has a country: 303 gives 30. IsStateSupported has three answers,
    // 1, 0 and a negative code for an unknown id, so a caller must not treat every nonzero result
    // as yes. Rows 14 and 15 ask for a next entry before a first one was asked for and get the
    // code directly.
    const struct {
        short (*function)(short);
        const char* name;
        short id, expected;
    } rows[] = {
        /* 0 */ {GetCountryByState, "GetCountryByState", 301, 30},
        /* 1 */ {GetCountryByState, "GetCountryByState", 303, 30},
        /* 2 */ {GetCountryByState, "GetCountryByState", 312, 31},
        /* 3 */ {GetCountryByState, "GetCountryByState", -1, -1},
        /* 4 */ {GetCountryByState, "GetCountryByState", 9999, -1},
        /* 5 */ {GetRegionByCountry, "GetRegionByCountry", 30, 3},
        /* 6 */ {GetRegionByCountry, "GetRegionByCountry", 31, 3},
        /* 7 */ {GetRegionByCountry, "GetRegionByCountry", -1, -1},
        /* 8 */ {GetRegionByCountry, "GetRegionByCountry", 301, -1},
        /* 9 */ {IsStateSupported, "IsStateSupported", 301, 1},
        /* 10 */ {IsStateSupported, "IsStateSupported", 302, 1},
        /* 11 */ {IsStateSupported, "IsStateSupported", 303, 0},
        /* 12 */ {IsStateSupported, "IsStateSupported", 311, 1},
        /* 13 */ {IsStateSupported, "IsStateSupported", 9999, -3},
        /* 14 */ {GetNextCountryInRegion, "GetNextCountryInRegion", 3, -8},
        /* 15 */ {GetNextStateByCntry, "GetNextStateByCntry", 30, -10},
        /* 16 */ {GetFirstStateByCntry, "GetFirstStateByCntry", 999, -4},
        /* 17 */ {GetFirstCountryInRegion, "GetFirstCountryInRegion", 999, -3},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].function(rows[i].id), rows[i].expected)
            << "row " << i << ": " << rows[i].name << "(" << rows[i].id << ")";
    // Stands outside the table because it takes no id and so does not fit the function type of the
    // rows.
    EXPECT_EQ(GetNextRegion(), -18) << "before GetFirstRegion";
}

TEST_F(Catalogue, SimulatedStateNameLookupWorksBothWays) {
    // With -1 as the id the call works backwards: it reads the name from the buffer and returns
    // the state's id. Only the exact name matches; another case, a trailing blank or a shortened
    // name gives -15.
    const struct {
        const char* name;
        short expected;
    } byName[] = {
        /* 0 */ {"Spain", 301},
        /* 1 */ {"Spain Driving Licence", 302},
        /* 2 */ {"Spain Residence Permit", 303},
        /* 3 */ {"Portugal", 311},
        /* 4 */ {"spain", -15},
        /* 5 */ {"Spain ", -15},
        /* 6 */ {"Spai", -15},
        /* 7 */ {"", -15},
    };
    for (size_t i = 0; i < std::size(byName); ++i) {
        char buffer[VendorNameBufferSize] = {};
        lstrcpynA(buffer, byName[i].name, sizeof buffer);
        EXPECT_EQ(GetStateNameById(-1, buffer), byName[i].expected) << "row " << i;
        EXPECT_STREQ(buffer, byName[i].name) << "row " << i << ": buffer left alone";
    }

    char name[VendorNameBufferSize];
    // The filler shows which bytes a call has written; it is renewed below so that the name from
    // this call cannot pass for the result of the next.
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(GetStateNameById(303, name), 1);
    EXPECT_STREQ(name, "Spain Residence Permit");
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(GetStateNameById(9999, name), -3);
    // Just the first character is compared, as the untouched buffer holds no terminating zero and
    // cannot be read as a string.
    EXPECT_EQ(name[0], '#') << "an unknown id writes nothing";
    EXPECT_EQ(GetRegionNameById(3, name), 1);
    EXPECT_STREQ(name, "Europe");
}
