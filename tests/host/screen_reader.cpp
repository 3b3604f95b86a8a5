// The library's windows as a screen reader finds them: it asks the system's
// accessibility interface (oleacc) from a thread of its own, while the
// host's user-interface thread, in a COM apartment as a host's is, runs the
// window. Every stop of the Tab round has a name, boxes and lists that of
// the label beside them, the logos that open the about window are buttons,
// and the scan window's status line tells when it changes.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/message_boxes.h"
#include "tests/support/modal_export.h"
#include "tests/support/quorvin_host.h"
#include "tests/support/scan_window.h"
#include "tests/support/ui_driver.h"

namespace {

const wchar_t kDialogCaption[] = L"Configuración Scanner";
const wchar_t kLogoName[] = L"Acerca de Quorvin";

// The stops of the window's Tab round, from the control with the focus on,
// walked with real Tab presses until the focus is back where it started.
std::vector<HWND> TabRound(HWND window) {
    std::vector<HWND> round;
    HWND current = nullptr;
    if (!ui::WaitUntil([&] { return (current = ui::FocusedControl(window)) != nullptr; }))
        return round;
    while (round.size() < 60) {
        round.push_back(current);
        HWND next = nullptr;
        if (!ui::PressShortCut(window, 0, VK_TAB) ||
            !ui::WaitUntil([&] { return (next = ui::FocusedControl(window)) != current; }, 2000))
            break;
        if (next == round.front()) break;
        current = next;
    }
    return round;
}

bool InRound(const std::vector<HWND>& round, HWND control) {
    return std::find(round.begin(), round.end(), control) != round.end();
}

void ExpectEveryStopNamed(const std::vector<HWND>& round, const char* where) {
    for (HWND stop : round)
        EXPECT_FALSE(ui::AccessibleName(stop).empty())
            << where << ": a " << testing::PrintToString(ui::ClassName(stop)) << " with text "
            << testing::PrintToString(ui::Text(stop));
}

struct Named {
    HWND control;
    const wchar_t* name;
    const wchar_t* value;  // null: not checked
};

// The logo in the window's tool bar is a button by its name, and the bar
// takes that name while the arrows (`toLogo`, from where the bar starts)
// are on it.
void ExpectTheLogoNamedAsAButton(HWND window, const std::vector<unsigned>& toLogo) {
    HWND bar = ui::FindToolButton(window, L"Salir").bar;
    HWND logo = ui::FindControlOfClass(bar, L"TkWindow");
    EXPECT_EQ(ui::AccessibleName(logo), kLogoName);
    EXPECT_EQ(ui::AccessibleRole(logo), ROLE_SYSTEM_PUSHBUTTON);
    ASSERT_TRUE(ui::FocusSteadily(bar));
    for (unsigned key : toLogo) ASSERT_TRUE(ui::PressKeys(window, {key}));
    EXPECT_TRUE(ui::WaitUntil([&] { return ui::AccessibleName(bar) == kLogoName; }));
}

void ExpectNamed(const Named* rows, size_t count, const std::vector<HWND>& round) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ASSERT_NE(rows[i].control, nullptr);
        EXPECT_TRUE(InRound(round, rows[i].control));
        EXPECT_EQ(ui::AccessibleName(rows[i].control), rows[i].name);
        if (rows[i].value) {
            EXPECT_EQ(ui::AccessibleValue(rows[i].control), rows[i].value);
        }
    }
}

// The scan window's status bar texts, as a reader told of each change
// reads them; collected on the user-interface thread that shows the window.
std::vector<std::wstring> statusChanges;

void CALLBACK StatusChanged(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                            DWORD, DWORD) {
    if (event != EVENT_OBJECT_NAMECHANGE || object != OBJID_CLIENT || child < 1 ||
        ui::ClassName(window) != STATUSCLASSNAMEW)
        return;
    statusChanges.push_back(ui::StatusText(window, child - 1));
}

class ScreenReader : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        host.IDInitSystem(nullptr);
    }
    void TearDown() override {
        if (SUCCEEDED(apartment)) CoUninitialize();
    }

    HRESULT apartment = E_FAIL;
    MessageBoxWatcher boxes;
    QuorvinHost host;
};

}  // namespace

TEST_F(ScreenReader, EveryStopOfTheScanWindowHasTheNameOfItsLabel) {
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        HWND frame = window.Handle();
        const std::vector<HWND> round = TabRound(frame);
        // A document type, three lists, the check box, fifteen boxes, the tool bar.
        EXPECT_EQ(round.size(), 21u);
        ExpectEveryStopNamed(round, "scan window");
        const Named rows[] = {
            /* 0 */ {window.Control(L"DNI"), L"DNI", nullptr},
            /* 1 */ {window.List(lsRegion), L"Región", L"Europe"},
            /* 2 */ {window.List(lsCountry), L"País", L"Spain"},
            /* 3 */ {window.List(lsState), L"Estado", L"Spain"},
            /* 4 */ {window.Control(L"Autodetectar estado"), L"Autodetectar estado", nullptr},
            /* 5 */ {window.Edit(edID), L"Número", nullptr},
            /* 6 */ {window.Edit(edFirstName), L"Nombre", nullptr},
            /* 7 */ {window.Edit(edMiddleName), L"Nombre", nullptr},
            /* 8 */ {window.Edit(edSexo), L"Sexo", nullptr},
            /* 9 */ {window.Edit(edApellido1), L"Apellidos", nullptr},
            /* 10 */ {window.Edit(edApellido2), L"Apellidos", nullptr},
            /* 11 */ {window.Edit(edAddress), L"Dirección", nullptr},
            /* 12 */ {window.Edit(edCity), L"Localidad", nullptr},
            /* 13 */ {window.Edit(edProvincia), L"Provincia", nullptr},
            /* 14 */ {window.Edit(edNacioEnLocalidad), L"Nació en", nullptr},
            /* 15 */ {window.Edit(edNacioEnProvincia), L"Nació en", nullptr},
            /* 16 */ {window.Edit(edDOB), L"F. Nacimiento", nullptr},
            /* 17 */ {window.Edit(edHijoDe), L"Hijo de", nullptr},
            /* 18 */ {window.Edit(edIssue), L"F. Expedición", nullptr},
            /* 19 */ {window.Edit(edExpires), L"F. Caducidad", nullptr},
            // The one button it can press in an idle window without a document type.
            /* 20 */ {window.Button(L"Salir").bar, L"Salir", nullptr},
        };
        ExpectNamed(rows, std::size(rows), round);
    }));
}

TEST_F(ScreenReader, EveryStopOfEachPageOfTheConfigurationDialogHasTheNameOfItsLabel) {
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        auto edit = [&](int index) { return ui::FindControlOfClass(dialog, L"Edit", index); };
        auto list = [&](int index) { return ui::FindControlOfClass(dialog, L"ComboBox", index); };
        HWND tabs = ui::FindControlOfClass(dialog, WC_TABCONTROLW);
        HWND bar = ui::FindToolButton(dialog, L"Salir").bar;
        const struct {
            const wchar_t* page;
            std::vector<Named> rows;
        } pages[] = {
            /* 0 */ {L"General",
                     {{edit(0), L"Carpeta destino imágenes:", nullptr},
                      {ui::FindControl(dialog, L"..."), L"Directorio de Imágenes Capturadas", nullptr},
                      {ui::FindControl(dialog, L"Guardar imágenes documento"),
                       L"Guardar imágenes documento", nullptr},
                      {bar, L"Guardar", nullptr}}},
            /* 1 */ {L"Scanner",
                     {{edit(1), L"Resolución:", L"300"},
                      {list(0), L"Color:", L"Color verdadero (24bit)"},
                      {list(1), L"Formato:", L"JPG"},
                      {ui::FindControlOfClass(dialog, TRACKBAR_CLASSW), L"Calidad JPEG:", nullptr}}},
            /* 2 */ {L"Documentos",
                     {{edit(2), L"Alto: DNI/carné conducir", nullptr},
                      {edit(3), L"Ancho: DNI/carné conducir", nullptr},
                      {edit(4), L"Alto: Pasaporte", nullptr},
                      {edit(5), L"Ancho: Pasaporte", nullptr},
                      {list(2), L"Región por defecto:", L"Europe"}}},
            /* 3 */ {L"Botones",
                     {{ui::FindControl(dialog, L"Activar Sucesos Botones"), L"Activar Sucesos Botones",
                       nullptr},
                      {list(3), L"Botón 1:", L"DNI"},
                      {list(4), L"Botón 2:", nullptr},
                      {list(5), L"Botón 3:", nullptr}}},
        };
        for (size_t i = 0; i < std::size(pages); ++i) {
            SCOPED_TRACE("page " + std::to_string(i));
            if (i > 0) {
                ASSERT_TRUE(ui::PressKeys(dialog, {VK_CONTROL, VK_TAB}));
            }
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::AccessibleName(tabs) == pages[i].page; }));
            const std::vector<HWND> round = TabRound(dialog);
            EXPECT_TRUE(InRound(round, tabs));
            EXPECT_TRUE(InRound(round, bar));
            ExpectEveryStopNamed(round, "configuration dialog");
            ExpectNamed(pages[i].rows.data(), pages[i].rows.size(), round);
        }
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

// Just before Salir: the scan window at rest starts on Salir, the dialog on Guardar.
TEST_F(ScreenReader, TheLogosThatOpenTheAboutWindowAreButtons) {
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        SCOPED_TRACE("scan window");
        ExpectTheLogoNamedAsAButton(window.Handle(), {VK_LEFT});
    }));
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        SCOPED_TRACE("configuration dialog");
        ExpectTheLogoNamedAsAButton(dialog, {VK_LEFT, VK_LEFT});
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ScreenReader, TheAboutWindowNamesItsButtonAndItsLink) {
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        HWND bar = ui::FindToolButton(dialog, L"Salir").bar;
        ASSERT_TRUE(ui::ClickAt(ui::FindControlOfClass(bar, L"TkWindow"), 20, 10));
        HWND about = nullptr;
        ASSERT_TRUE(ui::WaitUntil([&] {
            about = GetForegroundWindow();
            return about != dialog && ui::FindControl(about, L"Página Soporte");
        }));
        const std::vector<HWND> round = TabRound(about);
        ASSERT_EQ(round.size(), 2u);
        EXPECT_EQ(ui::AccessibleName(round[0]), L"Salir");
        EXPECT_EQ(ui::AccessibleName(round[1]), L"Página Soporte");
        ui::Close(about);
        EXPECT_TRUE(ui::WaitUntilClosed(about));
    });
}

TEST_F(ScreenReader, TheStatusLineTellsEachChangeDuringAScan) {
    SimSetScanDuration(500);
    SimTrayPut("es_id_front");
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                         StatusChanged, GetCurrentProcessId(), 0,
                                         WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    statusChanges.clear();
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        ASSERT_TRUE(ui::Click(window.Control(L"DNI")));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        ASSERT_TRUE(window.Click(L"Scan"));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
    }));
    UnhookWinEvent(hook);
    auto scanning = std::find(statusChanges.begin(), statusChanges.end(), L"Escaneando ...");
    ASSERT_NE(scanning, statusChanges.end()) << testing::PrintToString(statusChanges);
    EXPECT_NE(std::find(scanning, statusChanges.end(), kIdleStatus), statusChanges.end());
}
