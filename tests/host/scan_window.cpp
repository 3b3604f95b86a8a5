// The scan window opened by hand through IDShowScanForm, worked as a clerk
// works it: its layout and texts, the document type, the tool buttons and
// their enabled rules across a scan, a cancel and a failed recognition, and
// the selection lists.
#include <windows.h>

#define QUORVIN_NO_IMPORTS
#include "include/quorvin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulator/sim_control.h"
#include "tests/support/after_scan.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"
#include "tests/support/settings_file.h"

namespace {

// A button that a message box does not have: the watcher's press leaves it open.
constexpr int kLeaveOpen = 99;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || lstrcmpW(name, L"#32770"))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Presses OK on the message box that is open, as the user would.
bool DismissMessageBox() {
    HWND box = nullptr;
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return false;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return ui::WaitUntilClosed(box);
}

// A picture box fitted to its picture: the design width or the design
// height, centred in its panel.
void ExpectFitted(HWND picture, int designWidth, int designHeight, const char* name) {
    RECT box = ui::Bounds(picture);
    RECT panel = ui::ClientRect(GetParent(picture));
    int width = box.right - box.left, height = box.bottom - box.top;
    EXPECT_TRUE((width == designWidth && height <= designHeight) ||
                (height == designHeight && width <= designWidth))
        << name << ": " << width << " by " << height;
    EXPECT_EQ(box.left, (panel.right - width) / 2 + 1) << name;
    EXPECT_EQ(box.top, (panel.bottom - height) / 2 + 1) << name;
    EXPECT_TRUE(ui::IsVisible(picture)) << name;
}

class ScanWindowByHand : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
    }

    // The library as a host starts it, settings written before.
    void Start() {
        host.IDInitSystem(nullptr);
        afterScan.ListenTo(host);
        host.IDSetNombreBaseImg("hand");
    }

    bool Show(const std::function<void(ScanWindow&)>& drive) {
        return DriveScanWindow([&] { host.IDShowScanForm(); }, drive);
    }

    std::string ImageFile(const char* suffix) {
        return std::string(host.IDGetPathImg()) + "\\hand" + suffix + "." + host.IDGetExtImg();
    }

    AfterScanLog afterScan;  // outlives the host that calls it
    MessageBoxWatcher boxes;
    QuorvinHost host;
};

TEST_F(ScanWindowByHand, OpensIdleWithTheLayoutTextsAndHintsOfItsDesign) {
    Start();
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        RECT client = ui::ClientRect(window.Handle());
        EXPECT_EQ(client.right, 692);
        EXPECT_EQ(client.bottom, 508);

        // The tool bar, left to right, as the idle window enables it.
        const struct {
            const wchar_t* caption;
            const wchar_t* hint;
            int left;
            bool enabled;
        } buttons[] = {
            /* 0 */ {L"Init Libs", L"Inicializa las librerías del sistema", 0, false},
            /* 1 */ {L"Scan", L"Capturar documento desde el scanner", 39, false},
            /* 2 */ {L"Detectar", L"Reconocer documento", 78, false},
            /* 3 */ {L"Obtener Cara", L"Extraer cara", 117, false},
            /* 4 */ {L"Obtener Firma", L"Extraer firma", 156, false},
            /* 5 */ {L"Cancelar", L"Cancelar proceso de escaneo", 195, false},
            /* 6 */ {L"Salir", L"Salir", 652, true},
        };
        for (size_t i = 0; i < std::size(buttons); ++i) {
            ui::ToolButton button = window.Button(buttons[i].caption);
            ASSERT_TRUE(button) << "button " << i;
            EXPECT_EQ(ui::ToolTip(button), buttons[i].hint) << "button " << i;
            RECT place = ui::Bounds(button);
            EXPECT_EQ(place.left, buttons[i].left) << "button " << i;
            EXPECT_EQ(place.right - place.left, 39) << "button " << i;
            EXPECT_EQ(place.bottom - place.top, 38) << "button " << i;
            EXPECT_EQ(ui::IsEnabled(button), buttons[i].enabled) << "button " << i;
        }
        RECT bar = ui::Bounds(window.Button(L"Salir").bar);
        EXPECT_EQ(bar.top, 50);
        EXPECT_EQ(bar.bottom - bar.top, 43);

        // The controls of the data area, in window coordinates.
        const struct {
            HWND control;
            RECT bounds;  // left, top, right, bottom; bottom 0: a drop-down list's height is its own
        } controls[] = {
            /* 0 */ {window.Control(L"Documento"), {8, 100, 161, 173}},
            /* 1 */ {window.Control(L"Autodetectar estado"), {184, 140, 305, 161}},
            /* 2 */ {window.List(lsRegion), {184, 116, 304, 0}},
            /* 3 */ {window.List(lsCountry), {312, 116, 432, 0}},
            /* 4 */ {window.List(lsState), {312, 140, 432, 0}},
            /* 5 */ {window.Edit(edID), {392, 183, 492, 204}},
            /* 6 */ {window.Edit(edFirstName), {392, 213, 492, 234}},
            /* 7 */ {window.Edit(edMiddleName), {494, 213, 594, 234}},
            /* 8 */ {window.Edit(edSexo), {654, 213, 674, 234}},
            /* 9 */ {window.Edit(edApellido1), {392, 243, 532, 264}},
            /* 10 */ {window.Edit(edApellido2), {534, 243, 674, 264}},
            /* 11 */ {window.Edit(edAddress), {392, 273, 674, 294}},
            /* 12 */ {window.Edit(edCity), {392, 303, 592, 324}},
            /* 13 */ {window.Edit(edProvincia), {392, 333, 592, 354}},
            /* 14 */ {window.Edit(edNacioEnLocalidad), {392, 363, 532, 384}},
            /* 15 */ {window.Edit(edNacioEnProvincia), {534, 363, 674, 384}},
            /* 16 */ {window.Edit(edDOB), {392, 393, 462, 414}},
            /* 17 */ {window.Edit(edHijoDe), {392, 423, 674, 444}},
            /* 18 */ {window.Edit(edIssue), {392, 453, 462, 474}},
            /* 19 */ {window.Edit(edExpires), {604, 453, 674, 474}},
            /* 20 */ {GetParent(window.Picture(0)), {8, 183, 289, 336}},
            /* 21 */ {window.Picture(0), {1, 1, 280, 152}},
            /* 22 */ {GetParent(window.Picture(1)), {8, 366, 97, 456}},
            /* 23 */ {window.Picture(1), {1, 1, 88, 89}},
            /* 24 */ {GetParent(window.Picture(2)), {120, 366, 289, 456}},
            /* 25 */ {window.Picture(2), {1, 1, 168, 89}},
            /* 26 */ {ui::FindControlOfClass(window.Handle(), L"msctls_statusbar32"), {0, 488, 692, 508}},
        };
        for (size_t i = 0; i < std::size(controls); ++i) {
            ASSERT_NE(controls[i].control, nullptr) << "control " << i;
            RECT place = ui::Bounds(controls[i].control);
            EXPECT_EQ(place.left, controls[i].bounds.left) << "control " << i;
            EXPECT_EQ(place.top, controls[i].bounds.top) << "control " << i;
            EXPECT_EQ(place.right, controls[i].bounds.right) << "control " << i;
            if (controls[i].bounds.bottom)
                EXPECT_EQ(place.bottom, controls[i].bounds.bottom) << "control " << i;
        }
        // The labels end just left of the column of edit boxes.
        for (const wchar_t* label : {L"Número", L"Nombre", L"Apellidos", L"Dirección", L"Localidad",
                                     L"Provincia", L"Nació en", L"F. Nacimiento", L"Hijo de",
                                     L"F. Expedición"}) {
            HWND control = window.Control(label);
            ASSERT_NE(control, nullptr) << label;
            EXPECT_EQ(ui::Bounds(control).right, 381) << label;
        }
        for (const wchar_t* caption : {L"Sexo", L"F. Caducidad", L"Documento de Identidad", L"Cara",
                                       L"Firma"})
            EXPECT_NE(window.Control(caption), nullptr) << caption;
        HWND progress = ui::FindControlOfClass(window.Handle(), L"msctls_progress32");
        EXPECT_EQ(ui::Bounds(progress).right - ui::Bounds(progress).left, 544);
        EXPECT_EQ(ui::Bounds(progress).bottom - ui::Bounds(progress).top, 16);

        // Idle: no document type, the default region, the check box as set.
        EXPECT_EQ(window.Status(), kIdleStatus);
        EXPECT_EQ(window.Progress(), 0);
        for (const wchar_t* type : {L"DNI", L"Carné Conducir ", L"Pasaporte"})
            EXPECT_FALSE(ui::IsChecked(window.Control(type))) << type;
        EXPECT_EQ(window.ListText(lsRegion), L"Europe");
        EXPECT_EQ(window.ListText(lsCountry), L"Spain");
        EXPECT_EQ(window.ListText(lsState), L"Spain");
        EXPECT_FALSE(ui::IsChecked(window.Control(L"Autodetectar estado")));
        EXPECT_TRUE(ui::IsEnabled(window.List(lsCountry)));
        ui::SaveScreenshot(window.Handle(), ui::ScreenshotFile("scan_window_idle"));
    }));
    EXPECT_EQ(SimCallCount("ScanBmpFile"), 0);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScanWindowByHand, TheUserScansRecognisesAndExtractsWithTheToolButtons) {
    Start();
    SimSetScanDuration(1500);
    SimTrayPut("es_id_front");
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));

        // Scanning: Scan off, Cancelar on, the progress moving, no closing.
        ASSERT_TRUE(window.Click(L"Scan"));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Cancelar"); }));
        EXPECT_FALSE(window.Enabled(L"Scan"));
        EXPECT_FALSE(window.Enabled(L"Detectar"));
        EXPECT_EQ(window.Status(), L"Escaneando ...");
        EXPECT_TRUE(ui::WaitUntil([&] { return window.Progress() > 0 && SimScanning(); }));
        EXPECT_TRUE(window.Click(L"Salir"));
        EXPECT_FALSE(ui::WaitUntilClosed(window.Handle(), 300)) << "closed during the scan";

        // Scanned: the picture fitted, nothing recognised until asked.
        ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        EXPECT_EQ(window.Progress(), 100);
        EXPECT_FALSE(window.Enabled(L"Cancelar"));
        EXPECT_TRUE(window.Enabled(L"Obtener Cara"));
        EXPECT_TRUE(window.Enabled(L"Obtener Firma"));
        EXPECT_TRUE(window.EditText(edID).empty());
        EXPECT_EQ(SimCallCount("ProcessState"), 0);
        ExpectFitted(window.Picture(0), 279, 151, "document");

        ASSERT_TRUE(window.Click(L"Detectar"));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        EXPECT_EQ(window.EditText(edID), L"00000000T");
        EXPECT_EQ(window.EditText(edFirstName), L"JUAN CARLOS");
        EXPECT_EQ(window.EditText(edApellido2), L"LÓPEZ");
        EXPECT_EQ(window.EditText(edDOB), L"14/03/1985");
        EXPECT_FALSE(FileExists(ImageFile("F"))) << "GetFace is off";

        ASSERT_TRUE(window.Click(L"Obtener Cara"));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return FileExists(ImageFile("F")); }));
        ExpectFitted(window.Picture(1), 87, 88, "face");
        ASSERT_TRUE(window.Click(L"Obtener Firma"));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return FileExists(ImageFile("S")); }));
        ExpectFitted(window.Picture(2), 167, 88, "signature");
    }));
    const TIdData* data = host.IDGetData();
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(QuorvinStringText(data->ID), "00000000T");
    EXPECT_TRUE(FileExists(ImageFile("A")));
    EXPECT_EQ(afterScan.calls, 0) << "no event through IDShowScanForm";
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScanWindowByHand, CancelEndsTheWaitAndScanReturnsWhenTheDeviceHasFinished) {
    const struct {
        bool ignoreCancel;  // the device finishes its scan all the same
        bool boxShown;      // the device's "cancelled" from the scan thread
    } rows[] = {
        /* 0 */ {false, true},
        /* 1 */ {true, false},
    };
    Start();
    SimSetScanDuration(2500);
    for (size_t i = 0; i < std::size(rows); ++i) {
        boxes.Clear();
        SimTrayPut("es_id_front");
        SimSetIgnoreCancel(rows[i].ignoreCancel);
        ASSERT_TRUE(Show([&](ScanWindow& window) {
            ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
            ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
            ASSERT_TRUE(window.Click(L"Scan"));
            ASSERT_TRUE(ui::WaitUntil([&] { return window.Progress() > 0 && SimScanning(); }))
                << "row " << i;
            ASSERT_TRUE(window.Click(L"Cancelar")) << "row " << i;
            EXPECT_TRUE(ui::WaitUntil([&] {
                return window.Progress() == 0 && window.Status() == kIdleStatus;
            })) << "row " << i;
            if (rows[i].ignoreCancel) {
                // The scan thread still works: no new scan, no closing yet.
                EXPECT_FALSE(window.Enabled(L"Scan")) << "row " << i;
                EXPECT_TRUE(window.Click(L"Salir")) << "row " << i;
                EXPECT_FALSE(ui::WaitUntilClosed(window.Handle(), 300)) << "row " << i;
            }
            EXPECT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }, 8000)) << "row " << i;
            EXPECT_EQ(window.Progress(), 0) << "row " << i;
            // A device that still delivered leaves its image to recognise.
            EXPECT_EQ(window.Enabled(L"Detectar"), rows[i].ignoreCancel) << "row " << i;
        })) << "row " << i;
        std::vector<SeenMessageBox> seen = boxes.Seen();
        ASSERT_EQ(seen.size(), rows[i].boxShown ? 1u : 0u) << "row " << i;
        if (rows[i].boxShown) {
            EXPECT_EQ(seen[0].text.rfind(L"ERROR -7: ", 0), 0u) << seen[0].text;
            EXPECT_EQ(seen[0].owner, nullptr) << "row " << i;
        }
        SimTrayClear();
    }
    EXPECT_EQ(SimCallCount("ProcessState") + SimCallCount("DetectStateEx"), 0);
}

TEST_F(ScanWindowByHand, AFailedRecognitionDropsTheHostsRecordAndClosingWaitsForIt) {
    Start();
    SimSetScanDuration(0);
    SimTrayPut("es_id_front");
    // A residence permit, which the state chosen in the lists does not read.
    SimTrayPut("es_permit");
    HWND scanWindow = nullptr;
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        scanWindow = window.Handle();
        ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        ASSERT_TRUE(window.Click(L"Scan"));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        ASSERT_TRUE(window.Click(L"Detectar"));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));

        boxes.Answer({kLeaveOpen});
        ASSERT_TRUE(window.Click(L"Scan"));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        ASSERT_TRUE(window.Click(L"Detectar"));
        ASSERT_TRUE(boxes.WaitFor(1));
        // Recognition is still under way behind its message: no closing.
        ui::Close(window.Handle());
        EXPECT_FALSE(ui::WaitUntilClosed(window.Handle(), 300)) << "closed during recognition";
        EXPECT_TRUE(DismissMessageBox());
        EXPECT_TRUE(window.WaitUntilSettled([] { return true; }));
        EXPECT_EQ(window.EditText(edID), L"00000000T") << "the boxes keep what they showed";
    }));
    std::vector<SeenMessageBox> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"ERROR -15: Estado no reconocido");
    EXPECT_EQ(seen[0].owner, scanWindow);
    EXPECT_EQ(seen[0].icon, UINT(MB_ICONERROR));
    EXPECT_EQ(host.IDGetData(), nullptr);
}

TEST_F(ScanWindowByHand, AScannerThatRefusesItsSettingsIsNotStarted) {
    Start();
    SimSetResult("SetScannerColor", -130);
    SimTrayPut("es_id_front");
    HWND scanWindow = nullptr;
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        scanWindow = window.Handle();
        ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        ASSERT_TRUE(window.Click(L"Scan"));
        EXPECT_TRUE(boxes.WaitFor(2));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Scan"); }));
        EXPECT_EQ(window.Progress(), 0);
        EXPECT_FALSE(window.Enabled(L"Detectar"));
    }));
    EXPECT_EQ(SimCallCount("ScanBmpFile"), 0);
    EXPECT_EQ(SimCallCount("SetScannerSize"), 1) << "every setting is still sent";
    std::vector<SeenMessageBox> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text.rfind(L"ERROR -130: ", 0), 0u) << seen[0].text;
    EXPECT_EQ(seen[1].text, L"No se ha podido configurar el scanner correctamente");
    EXPECT_EQ(seen[1].caption, L"Quorvin");
    EXPECT_EQ(seen[1].icon, UINT(MB_ICONERROR));
    EXPECT_EQ(seen[1].owner, scanWindow);
}

TEST_F(ScanWindowByHand, TheBackOfACardGetsNoFace) {
    WriteSetting("Process", "GetFace", "1");
    WriteSetting("Process", "GetSignature", "1");
    Start();
    SimSetScanDuration(0);
    SimTrayPut("es_id_back");
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        ASSERT_TRUE(window.Click(L"Scan"));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        ASSERT_TRUE(window.Click(L"Detectar"));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return SimCallCount("GetSignature") == 1; }));
        EXPECT_EQ(window.EditText(edAddress), L"C/ MAYOR 12, 3º IZDA");
        // Asked by hand, too, the back gives no face.
        ASSERT_TRUE(window.Click(L"Obtener Cara"));
        EXPECT_TRUE(window.WaitUntilSettled([] { return true; }));
    }));
    EXPECT_EQ(SimCallCount("GetFace"), 0);
    EXPECT_FALSE(FileExists(ImageFile("F")));
    EXPECT_TRUE(FileExists(ImageFile("B")));
    EXPECT_FALSE(FileExists(ImageFile("A")));
}

TEST_F(ScanWindowByHand, SelectionListsFollowTheCatalogueTheTypeAndTheRecognisedIssuer) {
    WriteSetting("Documentos", "DefaultRegion", "1");
    Start();
    SimSetScanDuration(0);
    SimTrayPut("pt_id");
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        // The default region and the first entries below it.
        EXPECT_EQ(window.ListText(lsRegion), L"North America");
        EXPECT_EQ(window.ListText(lsCountry), L"United States");
        EXPECT_EQ(window.ListText(lsState), L"Alabama");
        std::vector<std::wstring> regions = ui::ComboItems(window.List(lsRegion));
        ASSERT_GE(regions.size(), 3u);
        EXPECT_EQ(regions[0], L"North America");
        EXPECT_EQ(regions[2], L"Europe");

        // Choosing a region, then a country, fills the lists below.
        ASSERT_TRUE(ui::SelectComboItem(window.List(lsRegion), 2));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.ListText(lsCountry) == L"Spain"; }));
        EXPECT_EQ(window.ListText(lsState), L"Spain");
        ASSERT_TRUE(ui::SelectComboItem(window.List(lsCountry), 1));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.ListText(lsCountry) == L"Portugal"; }));
        EXPECT_EQ(ui::ComboItems(window.List(lsState)),
                  (std::vector<std::wstring>{L"Portugal", L"Portugal Driving Licence"}));
        EXPECT_EQ(window.ListText(lsState), L"Portugal");

        // What is enabled: after the check box, the type, and the check box again.
        HWND check = window.Control(L"Autodetectar estado");
        const struct {
            const wchar_t* click;
            bool region, country, state, autoDetect;
        } rows[] = {
            /* 0 */ {L"Autodetectar estado", true, false, false, true},
            /* 1 */ {L"Pasaporte", false, false, false, false},
            /* 2 */ {L"DNI", true, false, false, true},
            /* 3 */ {L"Autodetectar estado", true, true, true, true},
            /* 4 */ {L"Carné Conducir ", true, true, true, true},
            /* 5 */ {L"Autodetectar estado", true, false, false, true},
        };
        for (size_t i = 0; i < std::size(rows); ++i) {
            ASSERT_TRUE(ui::Click(window.Control(rows[i].click))) << "row " << i;
            EXPECT_TRUE(ui::WaitUntil([&] {
                return ui::IsEnabled(window.List(lsRegion)) == rows[i].region &&
                       ui::IsEnabled(window.List(lsCountry)) == rows[i].country &&
                       ui::IsEnabled(window.List(lsState)) == rows[i].state &&
                       ui::IsEnabled(check) == rows[i].autoDetect;
            })) << "row " << i;
        }

        // A Portuguese card, its state detected in the region chosen: the
        // lists show its issuer instead of the region's first entries.
        ASSERT_TRUE(ui::SelectComboItem(window.List(lsRegion), 2));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.ListText(lsCountry) == L"Spain"; }));
        ASSERT_TRUE(window.Click(L"Scan"));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        ASSERT_TRUE(window.Click(L"Detectar"));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        EXPECT_EQ(window.ListText(lsRegion), L"Europe");
        EXPECT_EQ(window.ListText(lsCountry), L"Portugal");
        EXPECT_EQ(window.ListText(lsState), L"Portugal");
    }));
    const TIdData* data = host.IDGetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->StateId, 311);
    EXPECT_STREQ(QuorvinStringText(data->TipoDoc), "C") << "a driving licence for the host";
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScanWindowByHand, ShortcutsRunTheActionsAsTheirButtonsDo) {
    Start();
    SimSetScanDuration(1500);
    SimTrayPut("es_id_front");
    SimTrayPut("es_id_front");
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        HWND frame = window.Handle();
        ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        // Ctrl+S scans, Alt+Backspace cancels.
        ASSERT_TRUE(ui::PressShortCut(frame, VK_CONTROL, 'S'));
        ASSERT_TRUE(ui::WaitUntil([&] { return SimScanning() && window.Progress() > 0; }));
        ASSERT_TRUE(ui::PressShortCut(frame, VK_MENU, VK_BACK));
        EXPECT_TRUE(ui::WaitUntil([&] { return window.Progress() == 0 && !SimScanning(); }));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Scan"); }));
        // A whole scan, then Ctrl+D, Ctrl+F and Ctrl+G.
        ASSERT_TRUE(ui::PressShortCut(frame, VK_CONTROL, 'S'));
        ASSERT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        ASSERT_TRUE(ui::PressShortCut(frame, VK_CONTROL, 'D'));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return !window.EditText(edID).empty(); }));
        ASSERT_TRUE(ui::PressShortCut(frame, VK_CONTROL, 'F'));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return FileExists(ImageFile("F")); }));
        ASSERT_TRUE(ui::PressShortCut(frame, VK_CONTROL, 'G'));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return FileExists(ImageFile("S")); }));
    }));
    EXPECT_EQ(SimCallCount("ScanBmpFile"), 2);
    EXPECT_NE(host.IDGetData(), nullptr);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text.rfind(L"ERROR -7: ", 0), 0u) << "the cancelled scan";
}

TEST_F(ScanWindowByHand, ADefaultRegionOutsideTheCatalogueLeavesTheListsEmpty) {
    WriteSetting("Documentos", "DefaultRegion", "99");
    Start();
    ASSERT_TRUE(Show([&](ScanWindow& window) {
        EXPECT_EQ(ui::ComboIndex(window.List(lsRegion)), -1);
        EXPECT_TRUE(ui::ComboItems(window.List(lsCountry)).empty());
        EXPECT_TRUE(ui::ComboItems(window.List(lsState)).empty());
        EXPECT_FALSE(ui::ComboItems(window.List(lsRegion)).empty());
    }));
}

}  // namespace
