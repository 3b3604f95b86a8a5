/*
 * Finds, reads and operates windows of the test's own process, also from a thread that does not
 * own them. Reads by message go through Send, which gives up after kTimeout, so a blocked window
 * thread does not hang the caller. Messages that carry pointers, such as TB_GETBUTTON, work
 * because both threads share one address space. Clicks and key presses are posted or injected and
 * return before the window has handled them, so a caller waits with WaitUntil for their effect.
 * Clicks, keys and list choices first ask Reachable and return false for what a user could not get
 * at.
 */
#include "tests/support/ui_driver.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cwctype>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ui {

namespace {

constexpr DWORD kPollMs = 20;
// Reads whose message takes no buffer size: the text may change between
// asking its length and reading it (the window is live), so the buffer
// leaves room for a longer one.
constexpr size_t kTextRoom = 1024;

// On a timeout or failure the result stays 0, which callers cannot tell from an answer of 0.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kTimeout, &result);
    return LRESULT(result);
}

// Reads the caption without sending a message, so polling for a window does not wait on a thread
// that is not pumping messages. Longer captions are cut at 511 characters.
std::wstring InternalText(HWND window) {
    wchar_t text[512] = {};
    InternalGetWindowText(window, text, 512);
    return text;
}

// Windows treats class names as case-insensitive, so "Edit" must also match "EDIT".
bool SameClass(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// EnumWindows reports top-level windows of the whole desktop; the process check keeps out another
// program's window with the same caption.
std::vector<HWND> ProcessWindows() {
    std::vector<HWND> all, found;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND window : all) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) found.push_back(window);
    }
    return found;
}

// A user can reach a control only when it and every window around it
// are shown and enabled.
bool Reachable(HWND control) {
    // Climbs parent by parent and stops at the desktop, which is no part of the program's
    // interface.
    for (HWND window = control; window; window = GetAncestor(window, GA_PARENT)) {
        if (window == GetDesktopWindow()) break;
        if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return false;
    }
    return true;
}

// x and y are client coordinates of the control. Posting keeps the three messages in order and
// returns at once, even when the click opens a modal window.
void PostClick(HWND control, int x, int y) {
    LPARAM at = MAKELPARAM(x, y);
    PostMessageW(control, WM_MOUSEMOVE, 0, at);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
}

void Key(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// unsigned difference stays right when the tick count wraps round.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(kPollMs);
    }
}

// Hidden windows do not count. If several match, the last one enumerated is returned.
HWND WaitForWindow(const std::wstring& caption, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : ProcessWindows())
                if (IsWindowVisible(window) && InternalText(window) == caption) found = window;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// A hidden window counts as closed, since a form may be hidden rather than destroyed.
bool WaitUntilClosed(HWND window, DWORD timeoutMs) {
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

HWND FindControl(HWND window, const std::wstring& text) {
    for (HWND child : Descendants(window))
        if (Text(child) == text) return child;
    return nullptr;
}

// The index falls only on a child of the right class: for index 2 the matches see 2, 1 and 0, and
// the third is returned. The order is that of EnumChildWindows, nested children included.
HWND FindControlOfClass(HWND window, const std::wstring& className, int index) {
    for (HWND child : Descendants(window))
        if (SameClass(ClassName(child), className) && index-- == 0) return child;
    return nullptr;
}

// Searches every toolbar below the window and identifies a button by its command id, which stays
// valid when its position shifts. Without a match the result is a default ToolButton.
ToolButton FindToolButton(HWND window, const std::wstring& caption) {
    for (HWND bar : Descendants(window)) {
        if (!SameClass(ClassName(bar), TOOLBARCLASSNAMEW)) continue;
        int count = int(Send(bar, TB_BUTTONCOUNT));
        for (int index = 0; index < count; ++index) {
            TBBUTTON button = {};
            Send(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
            // Separators have no caption to compare.
            if (button.fsStyle & BTNS_SEP) continue;
            ToolButton found{bar, button.idCommand};
            if (Caption(found) == caption) return found;
        }
    }
    return {};
}

// The buffer has one place for the terminator, which the copied count leaves out. Text that grows
// between the two messages is cut to the buffer, as WM_GETTEXT is told its size.
std::wstring Text(HWND control) {
    auto length = Send(control, WM_GETTEXTLENGTH);
    std::wstring text(length + 1, L'\0');
    auto copied = Send(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied);
    return text;
}

std::wstring ClassName(HWND control) {
    wchar_t name[128] = {};
    GetClassNameW(control, name, 128);
    return name;
}

bool IsEnabled(HWND control) { return IsWindowEnabled(control) != FALSE; }
bool IsVisible(HWND control) { return IsWindowVisible(control) != FALSE; }
bool IsChecked(HWND button) { return Send(button, BM_GETCHECK) == BST_CHECKED; }

// Asks for the focus of the thread that owns the control; GetFocus would see only the calling
// thread's own queue.
bool HasFocus(HWND control) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &info);
    return info.hwndFocus == control;
}

HWND FocusedControl(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Child windows are given in their parent's client coordinates, other windows in screen
// coordinates. The 2 maps the rectangle's two corners as points.
RECT Bounds(HWND control) {
    RECT bounds;
    GetWindowRect(control, &bounds);
    if (GetWindowLongW(control, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

RECT ClientRect(HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    return client;
}

bool IsEnabled(const ToolButton& button) {
    return Send(button.bar, TB_ISBUTTONENABLED, button.id) != 0;
}

// The first message has no buffer and only returns the length; -1 means no such button and 0 no
// text, and both give an empty string.
std::wstring Caption(const ToolButton& button) {
    auto length = Send(button.bar, TB_GETBUTTONTEXTW, button.id);
    if (length <= 0) return {};
    std::wstring text(length + 1, L'\0');
    Send(button.bar, TB_GETBUTTONTEXTW, button.id, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

// A toolbar registers its buttons as tools under their command ids, with itself as the window,
// hence hwnd and uId.
std::wstring ToolTip(const ToolButton& button) {
    auto tips = reinterpret_cast<HWND>(Send(button.bar, TB_GETTOOLTIPS));
    if (!tips) return {};
    wchar_t text[1024] = {};
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = button.bar;
    tool.uId = UINT_PTR(button.id);
    tool.lpszText = text;
    Send(tips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return text;
}

RECT Bounds(const ToolButton& button) {
    RECT bounds = {};
    Send(button.bar, TB_GETRECT, button.id, reinterpret_cast<LPARAM>(&bounds));
    return bounds;
}

// Here the tool is the control itself: uId holds its handle, as TTF_IDISHWND says, and hwnd the
// root window. Several tooltip windows may belong to the root, so the search goes on until one has
// text.
std::wstring ToolTip(HWND control) {
    HWND root = GetAncestor(control, GA_ROOT);
    for (HWND tips : ProcessWindows()) {
        if (!SameClass(ClassName(tips), TOOLTIPS_CLASSW) || GetWindow(tips, GW_OWNER) != root) continue;
        wchar_t text[1024] = {};
        TOOLINFOW tool = {};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = root;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text;
        Send(tips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
        if (text[0]) return text;
    }
    return {};
}

int ComboIndex(HWND combo) { return int(Send(combo, CB_GETCURSEL)); }

std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    int count = int(Send(combo, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        auto length = Send(combo, CB_GETLBTEXTLEN, i);
        if (length < 0) break;  // the list has shrunk meanwhile
        // An item of 5 characters still gets a buffer of 1024, since CB_GETLBTEXT copies without a
        // limit and the item may have been replaced by a longer one.
        std::wstring item(std::max<size_t>(length + 1, kTextRoom), L'\0');
        auto copied = Send(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        if (copied < 0) break;
        item.resize(std::min<size_t>(copied, item.size() - 1));
        items.push_back(item);
    }
    return items;
}

// Both messages return the length in the low word and the drawing style in the high word, so the
// high word must be dropped before sizing the string.
std::wstring StatusText(HWND statusBar, int panel) {
    auto length = LOWORD(Send(statusBar, SB_GETTEXTLENGTHW, panel));
    std::wstring text(std::max<size_t>(length + 1, kTextRoom), L'\0');
    auto copied = LOWORD(Send(statusBar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min<size_t>(copied, text.size() - 1));
    return text;
}

int ProgressPosition(HWND progressBar) { return int(Send(progressBar, PBM_GETPOS)); }
int TrackBarPosition(HWND trackBar) { return int(Send(trackBar, TBM_GETPOS)); }

// BM_CLICK is posted, not sent: a sent one would return only after the handler, which may run a
// modal window.
bool Click(HWND button) {
    if (!button || !Reachable(button)) return false;
    return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

bool Click(const ToolButton& button) {
    if (!button || !Reachable(button.bar) || !IsEnabled(button)) return false;
    RECT place = Bounds(button);
    // Toolbar buttons are no windows of their own, so the click goes to the bar at the middle of
    // the button: left 10 and right 34 give x = 22.
    PostClick(button.bar, (place.left + place.right) / 2, (place.top + place.bottom) / 2);
    return true;
}

bool ClickAt(HWND control, int x, int y) {
    if (!control || !Reachable(control)) return false;
    PostClick(control, x, y);
    return true;
}

bool SelectComboItem(HWND combo, int index) {
    if (!combo || !Reachable(combo) || index >= int(Send(combo, CB_GETCOUNT))) return false;
    // What the list does when the user picks an item: select it, then tell
    // the parent. Both posted, so they arrive in this order.
    PostMessageW(combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL by itself does not notify the parent, so without this message the program would
    // not react to the new choice.
    PostMessageW(GetParent(combo), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

// SetFocus works only on windows of the calling thread's input queue, so the two queues are joined
// for the call and parted again. The result is read back rather than assumed.
bool Focus(HWND control) {
    if (!control || !Reachable(control)) return false;
    DWORD self = GetCurrentThreadId(), owner = GetWindowThreadProcessId(control, nullptr);
    AttachThreadInput(self, owner, TRUE);
    SetFocus(control);
    AttachThreadInput(self, owner, FALSE);
    return HasFocus(control);
}

// Focus may be taken away again by something the program still has to do, so it must last 100 ms;
// otherwise it is set anew until the default timeout of WaitUntil.
bool FocusSteadily(HWND control) {
    return WaitUntil([&] {
        if (!Focus(control)) return false;
        Sleep(100);
        return HasFocus(control);
    });
}

// Goes straight to the control whether or not it has the focus, and leaves the keyboard state
// alone, so modifiers need PressKeys.
bool PressKey(HWND control, unsigned key) {
    if (!control || !Reachable(control)) return false;
    PostMessageW(control, WM_KEYDOWN, key, 1);
    // Bit 30 says the key was down before and bit 31 that it is being released; the 1 is the
    // repeat count.
    PostMessageW(control, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    return true;
}

// Injected keys go to whichever window is in the foreground, so nothing is sent until this one is
// there. Keys are released in reverse: Ctrl and S go Ctrl down, S down, S up, Ctrl up.
bool PressKeys(HWND window, const std::vector<unsigned>& keys) {
    if (!window || !Reachable(window)) return false;
    SetForegroundWindow(window);
    if (!WaitUntil([&] { return GetForegroundWindow() == window; }, 1000)) return false;
    for (unsigned key : keys) Key(WORD(key), false);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) Key(WORD(*key), true);
    return true;
}

// A modifier of 0 means the key alone.
bool PressShortCut(HWND window, unsigned modifier, unsigned key) {
    return modifier ? PressKeys(window, {modifier, key}) : PressKeys(window, {key});
}

void Close(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

namespace {

// Asks the control's object with `ask(object, self)`, on this thread in
// COM's multithreaded apartment, as a screen reader's thread asks it.
void AskAccessible(HWND control, const std::function<void(IAccessible&, VARIANT)>& ask) {
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IAccessible* object = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&object)))) {
        VARIANT self = {};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        ask(*object, self);
        object->Release();
    }
    // Only a successful CoInitializeEx may be balanced. It fails when this thread already has
    // another apartment type, and COM must then stay as it was.
    if (SUCCEEDED(com)) CoUninitialize();
}

// Takes the IAccessible getter as a member pointer, so name and value share the handling of the
// BSTR, which the caller must free. No object, no answer or a null string gives empty text.
std::wstring AccessibleText(HWND control, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*)) {
    std::wstring text;
    AskAccessible(control, [&](IAccessible& object, VARIANT self) {
        BSTR value = nullptr;
        if ((object.*read)(self, &value) == S_OK && value) text.assign(value, SysStringLen(value));
        SysFreeString(value);
    });
    return text;
}

}  // namespace

std::wstring AccessibleName(HWND control) { return AccessibleText(control, &IAccessible::get_accName); }
std::wstring AccessibleValue(HWND control) {
    return AccessibleText(control, &IAccessible::get_accValue);
}
// Stays 0 when there is no object or the role comes as something other than a number.
LONG AccessibleRole(HWND control) {
    LONG role = 0;
    AskAccessible(control, [&](IAccessible& object, VARIANT self) {
        VARIANT answer = {};
        if (object.get_accRole(self, &answer) == S_OK && answer.vt == VT_I4) role = answer.lVal;
        VariantClear(&answer);
    });
    return role;
}

// Copies the window, frame included, from its device context into a bitmap whose bytes can be read
// directly, then writes those as a PNG. The window is repainted first so that pending changes are
// in the picture.
bool SaveScreenshot(HWND window, const std::string& pngFile) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, the order the PNG writer expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image) return false;
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ previous = SelectObject(memory, image);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; the bitmap's memory is complete only after this flush.
    GdiFlush();
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    auto* pixels = static_cast<const unsigned char*>(bits);
    // GDI stores blue, green, red and an unused byte. Pixel 2 starts at byte 8, so its red at byte
    // 10 goes to rgb[6]. Rows of 32-bit pixels have no padding, so one index runs through the
    // whole image.
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        rgb[3 * i] = pixels[4 * i + 2];
        rgb[3 * i + 1] = pixels[4 * i + 1];
        rgb[3 * i + 2] = pixels[4 * i];
    }
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(window, source);
    DeleteObject(image);
    return stbi_write_png(pngFile.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

// Creates the folder beside the program if needed, so the path can be passed straight to
// SaveScreenshot.
std::string ScreenshotFile(const std::string& name) {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder(program);
    folder = folder.substr(0, folder.find_last_of('\\') + 1) + "screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name + ".png";
}

}  // namespace ui
