// The library's windows worked from the keyboard alone, with real key
// presses: the configuration dialog's pages, the tool bars as the last stop
// of the Tab round, the logos in them that open the about window, the about
// window's focus, and Alt+F4 wherever the focus is.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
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

// The caption of the raised button of a tool bar; empty when none is.
std::wstring RaisedButton(HWND bar) {
    int index = int(SendMessageW(bar, TB_GETHOTITEM, 0, 0));
    TBBUTTON button = {};
    if (index < 0 || !SendMessageW(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)))
        return {};
    return ui::Caption(ui::ToolButton{bar, button.idCommand});
}

// Presses the keys and waits until the focus is on `focus` and `holds`.
bool Press(HWND window, const std::vector<unsigned>& keys, HWND focus,
           const std::function<bool()>& holds = [] { return true; }) {
    return ui::PressKeys(window, keys) &&
           ui::WaitUntil([&] { return ui::FocusedControl(window) == focus && holds(); });
}

// The top row of a control as the screen shows it, where a focus rectangle runs.
std::vector<COLORREF> TopRow(HWND control) {
    const RECT client = ui::ClientRect(control);
    HDC dc = GetDC(control);
    std::vector<COLORREF> row;
    for (int x = 0; x < client.right; ++x) row.push_back(GetPixel(dc, x, 0));
    ReleaseDC(control, dc);
    return row;
}

// The keys of a walk from a window's last stop before its tool bar to the
// about window and back.
struct LogoWalk {
    std::vector<unsigned> toLogo;  // from the button the bar starts on
    unsigned open;                 // on the logo
    std::vector<unsigned> close;   // in the about window
    const char* screenshot;        // of the window with the logo marked; null for none
};

// Tab to the bar, the arrows to its logo (no button raised, the bar named
// after the logo, a focus mark round it), `open` shows the about window
// with the focus on its Salir, `close` closes it, and the focus is back on
// the logo; Right moves on to Salir and takes the mark away.
void WalkToTheAboutWindow(HWND window, HWND lastStop, const LogoWalk& walk) {
    HWND bar = ui::FindToolButton(window, L"Salir").bar;
    HWND logo = ui::FindControlOfClass(bar, L"TkWindow");
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(ui::FocusSteadily(lastStop));
    const std::vector<COLORREF> atRest = TopRow(logo);
    auto onLogo = [&] {
        return RaisedButton(bar).empty() && ui::Text(bar) == kLogoName && TopRow(logo) != atRest;
    };
    ASSERT_TRUE(Press(window, {VK_TAB}, bar, [&] { return !RaisedButton(bar).empty(); }));
    for (unsigned key : walk.toLogo) ASSERT_TRUE(ui::PressKeys(window, {key}));
    ASSERT_TRUE(ui::WaitUntil([&] { return ui::FocusedControl(window) == bar && onLogo(); }));
    if (walk.screenshot) ui::SaveScreenshot(window, ui::ScreenshotFile(walk.screenshot));

    ASSERT_TRUE(ui::PressKeys(window, {walk.open}));
    HWND about = nullptr;
    ASSERT_TRUE(ui::WaitUntil([&] {
        about = GetForegroundWindow();
        return about != window && ui::IsVisible(about) && ui::FindControl(about, L"Página Soporte");
    }));
    HWND salir = ui::FindControl(about, L"&Salir");
    ASSERT_TRUE(ui::WaitUntil([&] { return ui::FocusedControl(about) == salir; }));
    ASSERT_TRUE(ui::PressKeys(about, walk.close));
    EXPECT_TRUE(ui::WaitUntilClosed(about));
    ASSERT_TRUE(ui::WaitUntil([&] {
        return GetForegroundWindow() == window && ui::FocusedControl(window) == bar && onLogo();
    })) << "the focus back on the logo";

    EXPECT_TRUE(Press(window, {VK_RIGHT}, bar, [&] {
        return RaisedButton(bar) == L"Salir" && ui::Text(bar) == L"Salir" && TopRow(logo) == atRest;
    }));
}

class WindowKeyboard : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        host.IDInitSystem(nullptr);
    }

    MessageBoxWatcher boxes;
    QuorvinHost host;
};

}  // namespace

TEST_F(WindowKeyboard, DialogPagesTurnWithTheKeysOfTheCommonTabControl) {
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        HWND tabs = ui::FindControlOfClass(dialog, WC_TABCONTROLW);
        // A control on each page, shown exactly while its page is.
        const HWND onPage[] = {ui::FindControl(dialog, L"Carpeta destino imágenes:"),
                               ui::FindControl(dialog, L"Resolución:"),
                               ui::FindControl(dialog, L"Región por defecto:"),
                               ui::FindControl(dialog, L"Activar Sucesos Botones")};
        auto shows = [&](int page) {
            for (int i = 0; i < 4; ++i)
                if (ui::IsVisible(onPage[i]) != (i == page)) return false;
            return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == page;
        };
        // The dialog opens with the focus on the page buttons.
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::FocusedControl(dialog) == tabs && shows(0); }));
        const struct {
            std::vector<unsigned> keys;
            int page;
        } rows[] = {
            /* 0 */ {{VK_CONTROL, VK_TAB}, 1},
            /* 1 */ {{VK_CONTROL, VK_TAB}, 2},
            /* 2 */ {{VK_CONTROL, VK_SHIFT, VK_TAB}, 1},
            /* 3 */ {{VK_CONTROL, VK_NEXT}, 2},
            /* 4 */ {{VK_CONTROL, VK_NEXT}, 3},
            /* 5 */ {{VK_CONTROL, VK_NEXT}, 0},  // round from the last to the first
            /* 6 */ {{VK_CONTROL, VK_PRIOR}, 3},
            /* 7 */ {{VK_CONTROL, VK_SHIFT, VK_TAB}, 2},
            /* 8 */ {{VK_LEFT}, 1},  // the arrows along the buttons choose the page
            /* 9 */ {{VK_LEFT}, 0},
            /* 10 */ {{VK_LEFT}, 0},  // no further than the first
            /* 11 */ {{VK_RIGHT}, 1},
        };
        for (size_t i = 0; i < std::size(rows); ++i)
            EXPECT_TRUE(Press(dialog, rows[i].keys, tabs, [&] { return shows(rows[i].page); }))
                << "row " << i;

        // From a list on the page: the list keeps its item, the focus goes
        // to the buttons of the page now shown.
        HWND color = ui::FindControlOfClass(dialog, L"ComboBox", 0);
        ASSERT_TRUE(ui::FocusSteadily(color));
        const int item = ui::ComboIndex(color);
        EXPECT_TRUE(Press(dialog, {VK_CONTROL, VK_NEXT}, tabs, [&] { return shows(2); }));
        EXPECT_EQ(ui::ComboIndex(color), item);
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(WindowKeyboard, TheDialogsToolBarIsTheLastStopAndItsArrowsSkipADisabledButton) {
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        HWND bar = ui::FindToolButton(dialog, L"Salir").bar;
        HWND last = ui::FindControl(dialog, L"Detectar estado automáticamente");
        ASSERT_TRUE(ui::FocusSteadily(last));
        // The Tab round of the page is as it was, the bar after it.
        ASSERT_TRUE(Press(dialog, {VK_TAB}, bar, [&] { return RaisedButton(bar) == L"Guardar"; }));
        EXPECT_TRUE(Press(dialog, {VK_RIGHT}, bar, [&] { return RaisedButton(bar) == L"Recargar"; }));
        ui::SaveScreenshot(dialog, ui::ScreenshotFile("configuration_dialog_tool_bar_focused"));
        // Enter presses Recargar, after which there is nothing to save.
        EXPECT_TRUE(Press(dialog, {VK_RETURN}, bar,
                          [&] { return !ui::IsEnabled(ui::FindToolButton(dialog, L"Guardar")); }));
        EXPECT_TRUE(Press(dialog, {VK_LEFT}, bar, [&] { return RaisedButton(bar) == L"Salir"; }))
            << "past the unavailable Guardar, round to the other end";
        EXPECT_TRUE(Press(dialog, {VK_SHIFT, VK_TAB}, last));
        EXPECT_TRUE(Press(dialog, {VK_TAB}, bar, [&] { return RaisedButton(bar) == L"Salir"; }))
            << "back on the bar, on the button it had";
        EXPECT_TRUE(Press(dialog, {VK_TAB}, ui::FindControlOfClass(dialog, WC_TABCONTROLW)))
            << "the round starts again";
        ASSERT_TRUE(Press(dialog, {VK_SHIFT, VK_TAB}, bar, [&] { return RaisedButton(bar) == L"Salir"; }));
        // Space presses Salir.
        ASSERT_TRUE(ui::PressKeys(dialog, {VK_SPACE}));
        EXPECT_TRUE(ui::WaitUntilClosed(dialog));
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(WindowKeyboard, TheScanWindowsToolBarScansFromTheKeyboard) {
    SimSetScanDuration(1500);
    SimTrayPut("es_id_front");
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        HWND frame = window.Handle();
        HWND bar = window.Button(L"Salir").bar;
        // The arrows choose the document type.
        HWND dni = window.Control(L"DNI"), licence = window.Control(L"Carné Conducir ");
        ASSERT_TRUE(ui::FocusSteadily(dni));
        EXPECT_TRUE(Press(frame, {VK_DOWN}, licence, [&] { return ui::IsChecked(licence); }));
        EXPECT_TRUE(Press(frame, {VK_UP}, dni, [&] { return ui::IsChecked(dni); }));
        ASSERT_TRUE(ui::WaitUntil([&] { return window.Enabled(L"Scan"); }));
        ASSERT_TRUE(ui::FocusSteadily(window.Edit(edExpires)));
        // Init Libs is done: the first button the bar can press is Scan;
        // past the four that wait for a scan, the logo, then Salir.
        ASSERT_TRUE(Press(frame, {VK_TAB}, bar, [&] { return RaisedButton(bar) == L"Scan"; }));
        EXPECT_TRUE(Press(frame, {VK_RIGHT}, bar,
                          [&] { return RaisedButton(bar).empty() && ui::Text(bar) == kLogoName; }));
        EXPECT_TRUE(Press(frame, {VK_RIGHT}, bar, [&] { return RaisedButton(bar) == L"Salir"; }));
        EXPECT_TRUE(Press(frame, {VK_RIGHT}, bar, [&] { return RaisedButton(bar) == L"Scan"; }));
        ASSERT_TRUE(ui::PressKeys(frame, {VK_RETURN}));
        ASSERT_TRUE(ui::WaitUntil([&] { return SimScanning() && window.Enabled(L"Cancelar"); }));
        // Enter again while Scan is unavailable presses nothing, not Cancelar.
        ASSERT_TRUE(ui::PressKeys(frame, {VK_RETURN}));
        EXPECT_TRUE(window.WaitUntilSettled([&] { return window.Enabled(L"Detectar"); }));
        EXPECT_EQ(SimCallCount("ScanBmpFile"), 1);
    }));
    EXPECT_TRUE(boxes.Seen().empty()) << "no cancelled scan";
}

// The scan window at rest can press only Salir; the dialog starts on
// Guardar, four buttons before the logo, and the second time on Salir, where
// the first walk ended.
TEST_F(WindowKeyboard, TheLogosOpenTheAboutWindowFromTheToolBars) {
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        SCOPED_TRACE("scan window");
        WalkToTheAboutWindow(window.Handle(), window.Edit(edExpires),
                             {{VK_LEFT}, VK_RETURN, {VK_ESCAPE}, nullptr});
    }));
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        SCOPED_TRACE("configuration dialog");
        HWND last = ui::FindControl(dialog, L"Detectar estado automáticamente");
        WalkToTheAboutWindow(dialog, last,
                             {{VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, VK_RETURN, {VK_RETURN},
                              "configuration_dialog_logo_focused"});
        WalkToTheAboutWindow(dialog, last, {{VK_LEFT}, VK_SPACE, {VK_SPACE}, nullptr});
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(WindowKeyboard, TheAboutWindowOpensOnSalirAndTabReachesTheLink) {
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        HWND logo = ui::FindControlOfClass(ui::FindToolButton(dialog, L"Salir").bar, L"TkWindow");
        for (int showing = 0; showing < 2; ++showing) {
            SCOPED_TRACE("showing " + std::to_string(showing));
            ASSERT_TRUE(ui::ClickAt(logo, 20, 10));
            HWND about = nullptr;
            ASSERT_TRUE(ui::WaitUntil([&] {
                about = GetForegroundWindow();
                return about != dialog && ui::FindControl(about, L"Página Soporte");
            }));
            HWND salir = ui::FindControl(about, L"&Salir");
            HWND link = ui::FindControl(about, L"Página Soporte");
            ASSERT_TRUE(ui::WaitUntil([&] { return ui::FocusedControl(about) == salir; }));
            EXPECT_TRUE(Press(about, {VK_TAB}, link));
            if (showing == 0) ui::SaveScreenshot(about, ui::ScreenshotFile("about_window_link_focused"));
            EXPECT_TRUE(Press(about, {VK_TAB}, salir));
            EXPECT_TRUE(Press(about, {VK_SHIFT, VK_TAB}, link));
            // Closed from the link the first time, by Salir the second.
            if (showing == 0) {
                ASSERT_TRUE(ui::PressKeys(about, {VK_MENU, VK_F4}));
            } else {
                ASSERT_TRUE(Press(about, {VK_TAB}, salir));
                ASSERT_TRUE(ui::PressKeys(about, {VK_RETURN}));
            }
            EXPECT_TRUE(ui::WaitUntilClosed(about));
            ASSERT_TRUE(ui::WaitUntil([&] { return GetForegroundWindow() == dialog; }));
        }
    });
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(WindowKeyboard, AltF4ClosesTheWindowsWhateverHasTheFocus) {
    // The scan window with its region list focused, the dialog with its colour list.
    ASSERT_TRUE(DriveScanWindow([&] { host.IDShowScanForm(); }, [&](ScanWindow& window) {
        ASSERT_TRUE(ui::FocusSteadily(window.List(lsRegion)));
        ASSERT_TRUE(ui::PressKeys(window.Handle(), {VK_MENU, VK_F4}));
        EXPECT_TRUE(ui::WaitUntilClosed(window.Handle()));
    }));
    DriveModalExport(host.IDConfigurar, kDialogCaption, [&](HWND dialog) {
        ASSERT_TRUE(ui::PressKeys(dialog, {VK_CONTROL, VK_TAB}));
        HWND color = ui::FindControlOfClass(dialog, L"ComboBox", 0);
        ASSERT_TRUE(ui::WaitUntil([&] { return ui::IsVisible(color); }));
        ASSERT_TRUE(ui::FocusSteadily(color));
        ASSERT_TRUE(ui::PressKeys(dialog, {VK_MENU, VK_F4}));
        EXPECT_TRUE(ui::WaitUntilClosed(dialog));
    });
    EXPECT_TRUE(boxes.Seen().empty());
}
