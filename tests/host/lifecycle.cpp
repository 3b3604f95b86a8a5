// Loading, initialising and unloading the library as a host does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/host_fixtures.h"
#include "tests/support/message_boxes.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"
#include "tests/support/sim_log.h"

namespace {

// The vendor start and stop calls in the order they were made.
std::vector<std::string> StartCalls() {
    static const char* const kStartFunctions[] = {
        "InitScanLib", "SetScanDbgFlag", "InitImageLib",    "SetImgDbgFlag", "InitOcrLib",
        "InitIdLib",   "SetIdDebugFlag", "InitPassportLib", "UnInitScanLib"};
    std::vector<std::string> calls;
    for (const std::string& call : LoggedCalls())
        for (const char* start : kStartFunctions)
            if (FunctionOf(call) == start) calls.push_back(call);
    return calls;
}

class Lifecycle : public CleanEnvironmentTest {};

}  // namespace

TEST_F(Lifecycle, ExportsBeforeInitialisationDoNothing) {
    QuorvinHost host;
    host.IDSetAfterScanEvent(reinterpret_cast<void*>(&SimReset), nullptr);
    host.IDConfigurar();
    host.IDShowScanForm();
    host.IDStartMonitorizarSucesos();
    host.IDStopMonitorizarSucesos();
    host.IDSetNombreBaseImg("12345");
    ASSERT_NE(host.IDGetPathImg(), nullptr);
    EXPECT_STREQ(host.IDGetPathImg(), "");
    ASSERT_NE(host.IDGetExtImg(), nullptr);
    EXPECT_STREQ(host.IDGetExtImg(), "");
    EXPECT_EQ(host.IDGetData(), nullptr);
    EXPECT_EQ(host.ID_ISO3166_3TOA3("ESP"), -1);
    EXPECT_EQ(SimLogSize(), 0);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(Lifecycle, StartsTheFiveLibrariesInOrderWithDebugFlagsCleared) {
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    const std::vector<std::string> expected = {
        "InitScanLib(\"***\")", "SetScanDbgFlag(0)", "InitImageLib(\"***\")", "SetImgDbgFlag(0)",
        "InitOcrLib(\"***\", 0)", "InitIdLib(\"***\")", "SetIdDebugFlag(0)",
        "InitPassportLib(\"***\")"};
    EXPECT_EQ(StartCalls(), expected);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(Lifecycle, SecondInitialisationChangesNothingWhateverItsArgument) {
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    SimClearLog();
    host.IDInitSystem("otra cosa");
    host.IDInitSystem("");
    EXPECT_EQ(SimLogSize(), 0);
}

TEST_F(Lifecycle, StopsAtTheFirstFailingStartAndShowsItsCode) {
    // Row: failing function, code, message, calls made.
    const struct {
        const char* function;
        int code;
        const wchar_t* message;
        size_t calls;  // the scanner library started unless it is the first
    } rows[] = {
        /* 0 */ {"InitScanLib", -4,
                 L"ERROR -4: El scanner no está conectado al PC\r\rPor favor conéctelo y reinicie la aplicación", 1},
        /* 1 */ {"InitImageLib", -12, L"ERROR -12: No hay memoria suficiente para crear imagen temporal", 3},
        /* 2 */ {"InitOcrLib", -17, L"ERROR -17: ", 5},
        /* 3 */ {"InitIdLib", -19, L"ERROR -19: La librería está siendo usada por otra aplicación", 6},
        /* 4 */ {"InitPassportLib", 0, L"ERROR 0: ", 8},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ResetEnvironment();
        boxes.Clear();
        SimSetResult(rows[i].function, rows[i].code);
        {
            QuorvinHost host;
            host.IDInitSystem(nullptr);
            EXPECT_EQ(StartCalls().size(), rows[i].calls) << "row " << i;
            auto seen = boxes.Seen();
            ASSERT_EQ(seen.size(), 1u) << "row " << i;
            EXPECT_EQ(seen[0].text, rows[i].message) << "row " << i;
            EXPECT_EQ(seen[0].caption, L"Quorvin") << "row " << i;
            EXPECT_EQ(seen[0].icon, static_cast<UINT>(MB_ICONERROR)) << "row " << i;
        }
        // What started is stopped at unload; what did not, is not.
        EXPECT_EQ(SimCallCount("UnInitScanLib"), rows[i].calls > 1 ? 1 : 0) << "row " << i;
    }
}

TEST_F(Lifecycle, UnloadStopsTheScannerLibraryOnceAfterASuccessfulStart) {
    {
        QuorvinHost host;
        host.IDInitSystem(nullptr);
    }
    EXPECT_EQ(SimCallCount("UnInitScanLib"), 1);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(Lifecycle, AFailedStopAtUnloadShowsItsMessage) {
    SimSetResult("UnInitScanLib", -5);
    {
        QuorvinHost host;
        host.IDInitSystem(nullptr);
    }
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"ERROR -5: Error de hardware");
}

TEST_F(Lifecycle, LoadsAgainAfterUnloadWithAFreshEngine) {
    for (int round = 0; round < 3; ++round) {
        SimClearLog();
        QuorvinHost host;
        host.IDInitSystem(nullptr);
        EXPECT_EQ(SimCallCount("InitScanLib"), 1) << "round " << round;
    }
}

// A library that was already started, by an earlier start of the same
// process, answers -13: that start counts as done and shows nothing.
TEST_F(Lifecycle, AStartStepWhoseLibraryIsStartedAlreadyGoesOn) {
    const struct {
        const char* dll;
        const char* function;
    } rows[] = {
        /* 0 */ {"SLIB.DLL", "InitScanLib"},   /* 1 */ {"IMAGECTRL.DLL", "InitImageLib"},
        /* 2 */ {"SOCRDLL.DLL", "InitOcrLib"}, /* 3 */ {"IDCARD.DLL", "InitIdLib"},
        /* 4 */ {"IDCARD.DLL", "InitPassportLib"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ResetEnvironment();
        boxes.Clear();
        HMODULE vendor = LoadLibraryA(rows[i].dll);
        ASSERT_NE(vendor, nullptr) << "row " << i;
        // InitOcrLib takes a second argument; the others leave it on the stack.
        auto start = reinterpret_cast<short(__cdecl*)(const char*, int)>(
            reinterpret_cast<void*>(GetProcAddress(vendor, rows[i].function)));
        ASSERT_EQ(start("", 0), 1) << "row " << i;
        {
            QuorvinHost host;
            host.IDInitSystem(nullptr);
            EXPECT_EQ(SimCallCount(rows[i].function), 2) << "row " << i;
            EXPECT_EQ(SimCallCount("InitPassportLib"), i == 4 ? 2 : 1) << "row " << i << ": to the end";
        }
        EXPECT_EQ(SimCallCount("UnInitScanLib"), 1) << "row " << i;
        EXPECT_TRUE(boxes.Seen().empty()) << "row " << i;
        FreeLibrary(vendor);
    }
}

// The first start fails at the image library; "Init Libs" in the scan window
// runs the sequence again from the scanner library, already started, to the
// end, and the unload stops the scanner library once.
TEST_F(Lifecycle, InitLibsRecoversFromAPartialStart) {
    const int failure = -12;
    SimQueueResults("InitImageLib", &failure, 1);
    {
        QuorvinHost host;
        host.IDInitSystem(nullptr);
        ASSERT_TRUE(boxes.WaitFor(1));
        boxes.Clear();
        ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
            ASSERT_TRUE(window.Enabled(L"Init Libs"));
            ASSERT_TRUE(window.Click(L"Init Libs"));
            EXPECT_TRUE(ui::WaitUntil([&] { return !window.Enabled(L"Init Libs"); }));
            ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
            EXPECT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        }));
        EXPECT_EQ(SimCallCount("InitScanLib"), 2);
        EXPECT_EQ(SimCallCount("InitPassportLib"), 1);
        EXPECT_TRUE(boxes.Seen().empty());
    }
    EXPECT_EQ(SimCallCount("UnInitScanLib"), 1);
    EXPECT_TRUE(boxes.Seen().empty());
}
