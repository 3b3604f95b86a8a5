// A started engine on the simulator, as IDInitSystem leaves it, whose scans
// take no time, for the tests of the document classes.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/engine.h"
#include "api/text.h"
#include "config/config_merivox.h"
#include "documents/id_data.h"
#include "scan/scanner.h"
#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "vendor/vendor.h"

class DocumentTest : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
        Engine = new TMerivox;
        Engine->LoadRegions();
        ASSERT_TRUE(Engine->StartLibraries());
        SimClearLog();
    }

    void TearDown() override {
        delete Engine;
        Engine = nullptr;
        ResetEnvironment();
    }

    TConfigMerivox& Settings() { return *Engine->Config; }

    // Scans the sample into the working image, as a new scan.
    void Scan(const char* sample) {
        Engine->Scanner->ImageTurned = false;
        SimTrayPut(sample);
        ASSERT_EQ(ScanBmpFile(""), 1) << sample;
    }

    std::string ImageFile(const std::string& name) { return Settings().IMGPath + "\\" + name; }

    // The texts of the message boxes seen so far, in the ANSI code page.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const SeenMessageBox& box : Boxes.Seen()) texts.push_back(WideToAnsi(box.text));
        return texts;
    }

    MessageBoxWatcher Boxes;
};
