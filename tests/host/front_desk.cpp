// A front desk's day, one guest after the other: a session that recognises
// nothing leaves no record, not the last guest's; a host that stops or
// starts button monitoring while a press or a scan has it paused finds it
// as it asked afterwards; a field the library fails to read stays empty;
// a passport is read again in the same scan, and its face kept in a format
// named in lower case.
#include <windows.h>

#define QUORVIN_NO_IMPORTS
#include "include/quorvin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/message_pump.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"
#include "tests/support/settings_file.h"

namespace {

constexpr UINT kHostWork = WM_APP + 7;

struct HostState {
    QuorvinHost* host = nullptr;
    int events = 0;
    const TIdData* dataInEvent = nullptr;
    // What the host does in its handler, and from its own window.
    std::function<void()> inHandler, inWindow;
} gState;

void __attribute__((regparm(2))) OnAfterScan(void*, void*) {
    ++gState.events;
    gState.dataInEvent = gState.host->IDGetData();
    if (gState.inHandler) gState.inHandler();
}

// The host's own window, whose messages its loop and the library's modal
// loops dispatch alike.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHostWork) {
        if (gState.inWindow) gState.inWindow();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class FrontDesk : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
        gState = {&host, 0, nullptr, {}, {}};
        hostWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
        SetWindowLongPtrW(hostWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostWindowProc));
        WriteSetting("Process", "GetFace", "1");
        WriteSetting("Process", "AutoDetectState", "1");
    }

    // The library as the host starts it, with the settings written so far.
    void Start() {
        host.IDInitSystem(nullptr);
        host.IDSetAfterScanEvent(reinterpret_cast<void*>(&OnAfterScan), nullptr);
        host.IDSetNombreBaseImg("guest");
        host.IDStartMonitorizarSucesos();
    }

    void TearDown() override { DestroyWindow(hostWindow); }

    // Presses the button (1 a card, 2 a passport) and works the window that
    // opens until the event.
    bool Press(const std::function<void(ScanWindow&)>& drive, int button = 1) {
        const int events = gState.events;
        return DriveScanWindow(
            [&] {
                SimPressButton(button);
                PumpMessagesUntil([&] { return gState.events > events; }, 40000);
            },
            drive);
    }

    bool ShowByHand(const std::function<void(ScanWindow&)>& drive) {
        return DriveScanWindow([&] { host.IDShowScanForm(); }, drive);
    }

    // A guest's card read through button 1.
    void RecogniseFirstGuest() {
        SimTrayPut("es_id_front");
        ASSERT_TRUE(Press([](ScanWindow& window) {
            EXPECT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        }));
        ASSERT_NE(host.IDGetData(), nullptr);
    }

    // The poller asks the device again within two seconds.
    bool Polling() {
        const int polls = SimCallCount("GetPressedButton");
        return PumpMessagesUntil([&] { return SimCallCount("GetPressedButton") > polls; }, 2000);
    }

    MessageBoxWatcher boxes;
    QuorvinHost host;
    HWND hostWindow = nullptr;
};

TEST_F(FrontDesk, ASessionThatRecognisesNothingLeavesNoRecord) {
    Start();
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void(ScanWindow&)> drive;
        bool byButton;
    } rows[] = {
        /* 0 */ {"empty tray", [] {}, [](ScanWindow& window) {
                     EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Progress() == 100; }));
                 }, true},
        /* 1 */ {"paper jam", [] { SimTrayPut("es_id_front"); SimSetDeviceFault(-9); },
                 [](ScanWindow& window) {
                     EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Progress() == 100; }));
                 }, true},
        /* 2 */ {"cancelled", [] { SimTrayPut("es_id_front"); SimSetScanDuration(4000); },
                 [](ScanWindow& window) {
                     ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Cancelar"); }));
                     EXPECT_TRUE(window.Click(L"Cancelar"));
                     EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Scan"); }));
                 }, true},
        /* 3 */ {"closed unscanned", [] { SimTrayPut("es_id_front"); },
                 [](ScanWindow& window) { EXPECT_TRUE(window.Open()); }, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        RecogniseFirstGuest();
        row.prepare();
        const int events = gState.events;
        if (row.byButton) {
            ASSERT_TRUE(Press(row.drive)) << row.name;
            EXPECT_EQ(gState.events, events + 1) << row.name << ": the event, once";
            EXPECT_EQ(gState.dataInEvent, nullptr) << row.name;
        } else {
            ASSERT_TRUE(ShowByHand(row.drive)) << row.name;
            EXPECT_EQ(gState.events, events) << row.name;
        }
        EXPECT_EQ(host.IDGetData(), nullptr) << row.name;
        SimSetDeviceFault(0);
        SimSetScanDuration(0);
        SimTrayClear();
    }
}

TEST_F(FrontDesk, AHostsStopOrStartWhileMonitoringIsPausedIsKept) {
    Start();
    const auto stop = [] { gState.host->IDStopMonitorizarSucesos(); };
    const auto stopAndStart = [] {
        gState.host->IDStopMonitorizarSucesos();
        gState.host->IDStartMonitorizarSucesos();
    };
    const struct {
        const char* name;
        bool byButton;   // else the scan window by hand, its scan pausing
        bool inHandler;  // else from the host's window during the scan
        std::function<void()> asked;
        bool polling;    // afterwards
    } rows[] = {
        /* 0 */ {"stop in the handler", true, true, stop, false},
        /* 1 */ {"stop and start in the handler", true, true, stopAndStart, true},
        /* 2 */ {"stop during a pressed scan", true, false, stop, false},
        /* 3 */ {"stop during a scan by hand", false, false, stop, false},
        /* 4 */ {"stop and start during a scan by hand", false, false, stopAndStart, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        host.IDStartMonitorizarSucesos();
        ASSERT_TRUE(Polling()) << row.name;
        SimSetScanDuration(row.inHandler ? 0 : 1500);
        SimTrayPut("es_id_front");
        gState.inHandler = row.inHandler ? row.asked : nullptr;
        gState.inWindow = row.inHandler ? nullptr : row.asked;
        const auto drive = [&](ScanWindow& window) {
            if (!row.byButton) {
                ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
                ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
                ASSERT_TRUE(window.Click(L"Scan"));
            }
            if (!row.inHandler) {
                EXPECT_TRUE(ui::WaitUntil([] { return SimScanning() != 0; })) << row.name;
                SendMessageW(hostWindow, kHostWork, 0, 0);
            }
            if (!row.byButton) {
                ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
                ASSERT_TRUE(window.Click(L"Detectar"));
            }
            EXPECT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }))
                << row.name;
        };
        ASSERT_TRUE(row.byButton ? Press(drive) : ShowByHand(drive)) << row.name;
        EXPECT_EQ(Polling(), row.polling) << row.name;
        gState.inHandler = gState.inWindow = nullptr;
    }
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(FrontDesk, AFieldTheLibraryFailsToReadStaysEmpty) {
    Start();
    SimSetFieldFailure(7, -10);  // the expiry date, read right after the birth date
    SimTrayPut("es_id_front");
    ASSERT_TRUE(Press([](ScanWindow& window) {
        EXPECT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        EXPECT_EQ(window.EditText(edDOB), L"14/03/1985");
        EXPECT_EQ(window.EditText(edExpires), L"");
    }));
    const TIdData* data = host.IDGetData();
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(QuorvinStringText(data->DOB), "14/03/1985");
    EXPECT_EQ(data->Expires, nullptr);
}

// The library hands passports over upside down: the first recognition turns
// the scan upright, a second one on the same scan reads it as it is.
TEST_F(FrontDesk, APassportIsReadAgainInTheSameScan) {
    Start();
    SimTrayPut("es_passport");
    ASSERT_TRUE(Press([](ScanWindow& window) {
        ASSERT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        ASSERT_TRUE(window.Click(L"Detectar"));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return SimCallCount("ProcessPassport") == 2; }));
        EXPECT_EQ(window.EditText(edApellido1), L"MARTIN");
    }, 2));
    EXPECT_EQ(SimCallCount("ProcessPassport"), 2);
    const TIdData* data = host.IDGetData();
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(QuorvinStringText(data->Apellido1), "MARTIN");
    EXPECT_TRUE(boxes.Seen().empty());
}

// On Windows "bmp" and "BMP" name the same file: the face bitmap is the
// face file, and nothing converts it onto itself.
TEST_F(FrontDesk, APassportFaceInLowerCaseBmpIsTheBitmapItself) {
    WriteSetting("General", "IMGFormat", "bmp");
    Start();
    SimTrayPut("es_passport");
    const std::string face = std::string(host.IDGetPathImg()) + "\\guestF.bmp";
    ASSERT_TRUE(Press([&](ScanWindow& window) {
        EXPECT_TRUE(window.WaitUntilSettled([&] { return FileExists(face); }));
    }, 2));
    EXPECT_TRUE(FileExists(face));
    EXPECT_EQ(SimCallCount("GetPassportFace"), 1);
    EXPECT_EQ(SimCallCount("ConvertImgFormat"), 0);
    EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
