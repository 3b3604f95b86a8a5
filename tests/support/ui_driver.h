// Drives the windows of this process from a test's own thread while the
// user-interface thread sits in a modal loop, as a user at the screen would.
//
// Actions are posted, never sent, so they cannot deadlock against the
// user-interface thread; they return false when a user could not do them
// (control hidden or disabled). Reads send with a timeout. After an
// action, wait for its effect with WaitUntil.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

constexpr DWORD kTimeout = 5000;

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kTimeout);

// A visible top-level window of this process with this caption, waited for.
HWND WaitForWindow(const std::wstring& caption, DWORD timeoutMs = kTimeout);
// True once the window is hidden or destroyed.
bool WaitUntilClosed(HWND window, DWORD timeoutMs = kTimeout);

// The first descendant whose text equals `text`.
HWND FindControl(HWND window, const std::wstring& text);
// The descendant number `index` (0 first, in creation order) of a window
// class: "Edit", "Button", "ComboBox", "msctls_trackbar32", "TkWindow" ...
HWND FindControlOfClass(HWND window, const std::wstring& className, int index = 0);

struct ToolButton {
    HWND bar = nullptr;
    int id = 0;
    explicit operator bool() const { return bar != nullptr; }
};
// The tool button of any tool bar in the window whose text is `caption`.
ToolButton FindToolButton(HWND window, const std::wstring& caption);

// Reading.
std::wstring Text(HWND control);
std::wstring ClassName(HWND control);
bool IsEnabled(HWND control);
bool IsVisible(HWND control);
bool IsChecked(HWND button);
bool HasFocus(HWND control);
// The control with the keyboard focus in the window's thread; null for none.
HWND FocusedControl(HWND window);
// Left, top, right, bottom in the parent's client coordinates.
RECT Bounds(HWND control);
RECT ClientRect(HWND control);
bool IsEnabled(const ToolButton& button);
std::wstring Caption(const ToolButton& button);
std::wstring ToolTip(const ToolButton& button);
// Bounds in the tool bar's client coordinates.
RECT Bounds(const ToolButton& button);
// The tooltip text of a control's hint; empty when it has none.
std::wstring ToolTip(HWND control);
int ComboIndex(HWND combo);
std::vector<std::wstring> ComboItems(HWND combo);
std::wstring StatusText(HWND statusBar, int panel);
int ProgressPosition(HWND progressBar);
int TrackBarPosition(HWND trackBar);

// Acting.
bool Click(HWND button);  // push button, check box or radio button
bool Click(const ToolButton& button);
// A press and release of the left button at a point of the client area.
bool ClickAt(HWND control, int x, int y);
bool SelectComboItem(HWND combo, int index);
// Gives the keyboard focus to a control.
bool Focus(HWND control);
// The same, and makes sure the control keeps it: the window's own
// activation, which X delivers late, may still move the focus once.
bool FocusSteadily(HWND control);
// A key press and release posted to a control (no modifiers held).
bool PressKey(HWND control, unsigned key);
// Real keyboard input to the window, made foreground: the keys pressed in
// this order and released in the reverse one (Ctrl+Shift+Tab is
// PressKeys(window, {VK_CONTROL, VK_SHIFT, VK_TAB})).
bool PressKeys(HWND window, const std::vector<unsigned>& keys);
// Ctrl+S is PressShortCut(window, VK_CONTROL, 'S'); modifier 0 for none.
bool PressShortCut(HWND window, unsigned modifier, unsigned key);
void Close(HWND window);

// What a screen reader reads for a control, as it asks the system's
// accessibility interface (oleacc) for the object of its client area: the
// name, and the value; empty when there is none.
std::wstring AccessibleName(HWND control);
std::wstring AccessibleValue(HWND control);
// The object's role (ROLE_SYSTEM_PUSHBUTTON ...); 0 when it cannot be read.
LONG AccessibleRole(HWND control);

// The window as shown, frame included, as a PNG file.
bool SaveScreenshot(HWND window, const std::string& pngFile);
// screenshots\<name>.png beside the test program (the folder is created).
std::string ScreenshotFile(const std::string& name);

}  // namespace ui
