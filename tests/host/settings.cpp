// The settings file and the special folders as a host sees them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/host_fixtures.h"
#include "tests/support/message_boxes.h"
#include "tests/support/message_pump.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/settings_file.h"

namespace {

class Settings : public CleanEnvironmentTest {};

}  // namespace

TEST_F(Settings, FirstInitialisationMakesTheFoldersAndAnswersTheDefaults) {
    const std::string folders[] = {AppDataFolder() + "\\Arvensa\\Quorvin",
                                   CommonAppDataFolder() + "\\Arvensa\\Quorvin",
                                   DefaultImageFolder()};
    for (const std::string& folder : folders) ASSERT_FALSE(FolderExists(folder)) << folder;

    QuorvinHost host;
    host.IDInitSystem(nullptr);
    for (const std::string& folder : folders) EXPECT_TRUE(FolderExists(folder)) << folder;
    EXPECT_STREQ(host.IDGetPathImg(), DefaultImageFolder().c_str());
    EXPECT_STREQ(host.IDGetExtImg(), "JPG");
    // Reading creates no file; only a save does.
    EXPECT_FALSE(FileExists(SettingsFile()));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(Settings, GettersPointAtTheConfiguredFolderAndFormat) {
    const struct {
        const char* file;
        const char* path;
        const char* extension;
    } rows[] = {
        /* 0 */ {"[General]\r\nIMGPath=D:\\Fotos\\Imágenes Ñandú\r\nIMGFormat=PNG\r\n",
                 "D:\\Fotos\\Imágenes Ñandú", "PNG"},
        /* 1 */ {"[General]\r\nIMGPath=\r\nIMGFormat=\r\n", "", ""},
        /* 2 */ {"[General]\r\nIMGFormat=tif\r\n", nullptr, "tif"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ResetEnvironment();
        WriteSettingsFile(rows[i].file);
        QuorvinHost host;
        host.IDInitSystem(nullptr);
        const std::string path = rows[i].path ? rows[i].path : DefaultImageFolder();
        const char* got = host.IDGetPathImg();
        ASSERT_NE(got, nullptr) << "row " << i;
        EXPECT_EQ(got, path) << "row " << i;
        EXPECT_EQ(host.IDGetPathImg(), got) << "row " << i;
        ASSERT_NE(host.IDGetExtImg(), nullptr) << "row " << i;
        EXPECT_STREQ(host.IDGetExtImg(), rows[i].extension) << "row " << i;
    }
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(Settings, LicenceFromTheScannerSectionStartsTheLibraries) {
    const char kLicence[] = "QX-7781-LIC";
    // Row: settings file, whether the five libraries start.
    const struct {
        const char* file;
        bool started;
    } rows[] = {
        /* 0 */ {"[Scanner]\r\nResolution=300\r\nInitString=QX-7781-LIC\r\n", true},
        /* 1 */ {"[Scanner]\r\nResolution=300\r\n", false},
        /* 2 */ {"[General]\r\nInitString=QX-7781-LIC\r\n", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ResetEnvironment();
        boxes.Clear();
        WriteSettingsFile(rows[i].file);
        SimRequireInitString(kLicence);
        {
            QuorvinHost host;
            host.IDInitSystem(nullptr);
            EXPECT_EQ(SimCallCount("InitPassportLib"), rows[i].started ? 1 : 0) << "row " << i;
        }
        // A scanner library that refused to start is not stopped at unload.
        EXPECT_EQ(SimCallCount("UnInitScanLib"), rows[i].started ? 1 : 0) << "row " << i;
        auto seen = boxes.Seen();
        EXPECT_EQ(seen.size(), rows[i].started ? 0u : 1u) << "row " << i;
        for (const SeenMessageBox& box : seen)
            EXPECT_EQ(box.text.find(L"QX-7781"), std::wstring::npos) << "row " << i;
    }
}

TEST_F(Settings, ButtonMonitoringStaysOffWhileTheSettingIsOff) {
    WriteSettingsFile("[Botones]\r\nActivarSucesosBotones=0\r\n");
    QuorvinHost host;
    host.IDInitSystem(nullptr);
    host.IDStartMonitorizarSucesos();
    PumpMessagesFor(1200);
    EXPECT_EQ(SimCallCount("GetPressedButton"), 0);
    host.IDStopMonitorizarSucesos();
    EXPECT_TRUE(boxes.Seen().empty());
}
