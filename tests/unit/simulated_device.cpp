// The simulated scanner device behind SLIB.DLL, called as the library calls
// it: parameter checks, the tray, the working image, faults and buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/sample_page.h"
#include "vendor/vendor.h"

namespace {

const char kSample[] = "device-test-page";

class SimulatedDevice : public testing::Test {
protected:
    static void SetUpTestSuite() { WriteSamplePage(kSample, 170, 110, {200, 100, 50}, {255, 255, 255}); }
    static void TearDownTestSuite() { RemoveSamplePage(kSample); }
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
    }
    void TearDown() override { SimReset(); }
};

TEST_F(SimulatedDevice, EveryCallFailsBeforeTheLibraryIsStarted) {
    SimTrayPut(kSample);
    SimPressButton(1);
    const struct {
        const char* name;
        short result;
    } rows[] = {
        /* 0 */ {"GetScannerType", GetScannerType()},
        /* 1 */ {"SetScannerColor", SetScannerColor(1)},
        /* 2 */ {"SetScannerResolution", SetScannerResolution(300)},
        /* 3 */ {"SetScannerSize", SetScannerSize(216, 334)},
        /* 4 */ {"Calibrate", Calibrate()},
        /* 5 */ {"ResetImage", ResetImage()},
        /* 6 */ {"ScanBmpFile", ScanBmpFile("")},
        /* 7 */ {"GetProgress", GetProgress()},
        /* 8 */ {"SetContinueScan", SetContinueScan(0)},
        /* 9 */ {"GetPressedButton", GetPressedButton()},
    };
    for (const auto& row : rows) EXPECT_EQ(row.result, -18) << row.name;
    EXPECT_EQ(SimTraySize(), 1);
}

// The page is read at the mode, resolution and size set last; the sample's
// left half is (200, 100, 50), its right half white.
TEST_F(SimulatedDevice, TakesTheTopPageAtTheRequestedModeResolutionAndSize) {
    const struct {
        short color, dpi, height, width;
        int left, right;
    } rows[] = {
        /* 0 */ {4, 300, 216, 334, 0xC86432, 0xFFFFFF},
        /* 1 */ {1, 100, 216, 334, 0x7C7C7C, 0xFFFFFF},
        /* 2 */ {2, 200, 100, 100, 0x000000, 0xFFFFFF},
        /* 3 */ {3, 600, 334, 570, 0xDA6D00, 0xFFFFFF},
        /* 4 */ {4, 150, 1, 1, -2, -2},  // one pixel: whatever the blend is
    };
    ASSERT_EQ(InitScanLib(""), 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(SetScannerColor(row.color), 1) << "row " << i;
        ASSERT_EQ(SetScannerResolution(row.dpi), 1) << "row " << i;
        ASSERT_EQ(SetScannerSize(row.height, row.width), 1) << "row " << i;
        SimTrayPut(kSample);
        ASSERT_EQ(ScanBmpFile(""), 1) << "row " << i;
        int width = 0, height = 0;
        char sample[64] = {};
        ASSERT_EQ(SimWorkingImage(&width, &height, sample, sizeof sample), 1) << "row " << i;
        EXPECT_STREQ(sample, kSample) << "row " << i;
        EXPECT_EQ(width, std::max(1, row.width * row.dpi / 100)) << "row " << i;
        EXPECT_EQ(height, std::max(1, row.height * row.dpi / 100)) << "row " << i;
        EXPECT_EQ(GetProgress(), 100) << "row " << i;
        if (row.left == -2) continue;
        int middle = height / 2;
        int left = SimWorkingPixel(width / 4, middle), right = SimWorkingPixel(width * 3 / 4, middle);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(left >> shift & 0xFF, row.left >> shift & 0xFF, 1) << "row " << i;
            EXPECT_NEAR(right >> shift & 0xFF, row.right >> shift & 0xFF, 1) << "row " << i;
        }
    }
    EXPECT_EQ(SimTraySize(), 0);
    EXPECT_EQ(ScanBmpFile(""), -8);
    EXPECT_EQ(ResetImage(), 1);
    EXPECT_EQ(SimWorkingImage(nullptr, nullptr, nullptr, 0), 0);
}

TEST_F(SimulatedDevice, ANamedTargetFileGetsTheBitmapToo) {
    ASSERT_EQ(InitScanLib(""), 1);
    std::string file = CommonDocumentsFolder() + "\\device-test-scan.bmp";
    SimTrayPut(kSample);
    ASSERT_EQ(ScanBmpFile(file.c_str()), 1);
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    char magic[2] = {};
    DWORD read = 0;
    ReadFile(handle, magic, 2, &read, nullptr);
    CloseHandle(handle);
    DeleteFileA(file.c_str());
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_EQ(SimWorkingImage(nullptr, nullptr, nullptr, 0), 1);

    SimTrayPut(kSample);
    EXPECT_EQ(ScanBmpFile("Q:\\no\\such\\folder\\scan.bmp"), -10);
}

TEST_F(SimulatedDevice, RefusesValuesOutsideItsRangesAndKeepsTheLastGoodOnes) {
    ASSERT_EQ(InitScanLib(""), 1);
    const struct {
        const char* call;
        short result;
    } rows[] = {
        /* 0 */ {"colour 0", SetScannerColor(0)},
        /* 1 */ {"colour 5", SetScannerColor(5)},
        /* 2 */ {"resolution 99", SetScannerResolution(99)},
        /* 3 */ {"resolution 601", SetScannerResolution(601)},
        /* 4 */ {"height 0", SetScannerSize(0, 334)},
        /* 5 */ {"width 601", SetScannerSize(216, 601)},
        /* 6 */ {"negative", SetScannerSize(-216, 334)},
    };
    const short expected[] = {-130, -130, -131, -131, -109, -109, -109};
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].result, expected[i]) << rows[i].call;
    SimTrayPut(kSample);
    ASSERT_EQ(ScanBmpFile(""), 1);
    int width = 0, height = 0;
    SimWorkingImage(&width, &height, nullptr, 0);
    EXPECT_EQ(width, 334 * 3);
    EXPECT_EQ(height, 216 * 3);
}

TEST_F(SimulatedDevice, FaultsModelTrayAndPressesComeFromItsSettingsFile) {
    PrivateSimulatorSettings settings;
    const std::string& file = settings.File();
    WritePrivateProfileStringA("Device", "Model", "3", file.c_str());
    WritePrivateProfileStringA("Device", "ScanDuration", "0", file.c_str());
    WritePrivateProfileStringA("Device", "Tray", std::string(kSample).append(", missing").c_str(), file.c_str());
    WritePrivateProfileStringA("Device", "Fault", "-9", file.c_str());
    WritePrivateProfileStringA("Device", "Buttons", "2,1", file.c_str());
    SimReset();
    ASSERT_EQ(InitScanLib(""), 1);
    EXPECT_EQ(GetScannerType(), 3);
    EXPECT_EQ(ScanBmpFile(""), -9);
    EXPECT_EQ(SimTraySize(), 2) << "a jammed page stays";
    SimSetDeviceFault(0);
    EXPECT_EQ(ScanBmpFile(""), 1);
    EXPECT_EQ(ScanBmpFile(""), -10) << "a page without its image";
    EXPECT_EQ(SimTraySize(), 0);
    EXPECT_EQ(GetPressedButton(), 2);
    EXPECT_EQ(GetPressedButton(), 1);
    EXPECT_EQ(GetPressedButton(), 0);

    SimSetDeviceFault(-4);
    SimPressButton(3);
    SimTrayPut(kSample);
    EXPECT_EQ(GetScannerType(), -4);
    EXPECT_EQ(Calibrate(), -4);
    EXPECT_EQ(ScanBmpFile(""), -4);
    EXPECT_LT(GetPressedButton(), 0);
}

}  // namespace
