#include "toolkit/form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "toolkit/actions.h"
#include "toolkit/image_list.h"
#include "toolkit/module.h"

namespace tk {

namespace {

// How often an idle modal loop re-evaluates the enabled rules.
constexpr unsigned kIdleRefreshMs = 250;

// A WM_QUIT taken out of the queue by one of the toolkit's loops: the modal
// loops end, and the outermost puts it back for the host's own loop.
bool quitPending = false;
WPARAM quitCode = 0;

void Dispatch(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    auto* form = dynamic_cast<TForm*>(TControl::FromHandle(root));
    if (form && form->PreTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Handles one waiting message; false when none was waiting.
bool HandleOneMessage() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
        quitPending = true;
        quitCode = message.wParam;
    } else {
        Dispatch(message);
    }
    return true;
}

struct DisabledWindows {
    HWND keep;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM param) {
    auto& disabled = *reinterpret_cast<DisabledWindows*>(param);
    if (window != disabled.keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled.windows.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// A child window's bounds in its parent, from one scale to another. A drop-
// down list keeps its list: its height is the whole of it, list included.
void Rescale(HWND window, const TScale& from, const TScale& to) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    RECT dropped = {};
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (!lstrcmpiW(className, L"ComboBox") &&
        SendMessageW(window, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
        bounds.bottom = std::max(bounds.bottom, dropped.bottom);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    auto scaled = [&](long pixels) { return MulDiv(int(pixels), to.Dpi(), from.Dpi()); };
    const int left = scaled(bounds.left), top = scaled(bounds.top);
    SetWindowPos(window, nullptr, left, top, scaled(bounds.right) - left,
                 scaled(bounds.bottom) - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The modifiers held with a key press.
unsigned ShiftState(const MSG& message) {
    unsigned shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0 || (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29))))
        shift |= ssAlt;
    return shift;
}

DWORD FrameStyle(TBorder border) {
    switch (border) {
    case TBorder::NoneOnTop: return WS_CLIPCHILDREN | WS_POPUP;
    case TBorder::SingleWithMinimize:
        return WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    default: return WS_CLIPCHILDREN | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    }
}

TBounds CentredFrame(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    RECT frame = FrameForClient(clientWidth, clientHeight, style, exStyle, dpi);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    return {work.left + (work.right - work.left - width) / 2,
            work.top + (work.bottom - work.top - height) / 2, width, height};
}

bool WriteBmp(const std::wstring& file, int width, int height, const void* bits) {
    int stride = (width * 3 + 3) & ~3;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(stride) * height;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + info.biSizeImage;
    FILE* stream = _wfopen(file.c_str(), L"wb");
    if (!stream) return false;
    bool written = fwrite(&header, sizeof header, 1, stream) == 1 &&
                   fwrite(&info, sizeof info, 1, stream) == 1 &&
                   fwrite(bits, info.biSizeImage, 1, stream) == 1;
    return fclose(stream) == 0 && written;
}

}  // namespace

TForm::TForm(const std::wstring& caption, int clientWidth, int clientHeight, TBorder border)
    : font_(std::make_unique<TFont>(TFontSpec{})) {
    DWORD style = FrameStyle(border);
    DWORD exStyle = WS_EX_CONTROLPARENT | (border == TBorder::NoneOnTop ? WS_EX_TOPMOST : 0);
    const int dpi = TScale::kDesignDpi;
    Create(nullptr, nullptr, caption, style, exStyle,
           CentredFrame(clientWidth, clientHeight, style, exStyle, dpi));
    // Made hidden: sized again for the DPI of the monitor it is on, unseen.
    scale_ = TScale(WindowDpi(Handle()));
    if (scale_.Dpi() == dpi) return;
    font_ = std::make_unique<TFont>(scale_(TFontSpec{}));
    const TBounds frame =
        CentredFrame(scale_(clientWidth), scale_(clientHeight), style, exStyle, scale_.Dpi());
    SetWindowPos(Handle(), nullptr, frame.Left, frame.Top, frame.Width, frame.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

TForm::~TForm() = default;

void TForm::Free() {
    if (OnDestroy) OnDestroy();
    // One call takes the whole tree; each control destroying its own window
    // would cost the window system that work once per control.
    if (Handle()) DestroyWindow(Handle());
    delete this;
}

bool TForm::OnOwnThread() const {
    return GetWindowThreadProcessId(Handle(), nullptr) == GetCurrentThreadId();
}

void TForm::Abandon() {
    std::vector<HWND> windows = {Handle()};
    EnumChildWindows(Handle(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows)
        if (TControl* control = FromHandle(window)) control->Detach();
    delete this;
}

void TForm::AddActionList(TActionList& list) { actionLists_.push_back(&list); }

void TForm::RemoveActionList(TActionList& list) {
    actionLists_.erase(std::remove(actionLists_.begin(), actionLists_.end(), &list),
                       actionLists_.end());
}

void TForm::AddImageList(TImageList& list) { imageLists_.push_back(&list); }

void TForm::RemoveImageList(TImageList& list) {
    imageLists_.erase(std::remove(imageLists_.begin(), imageLists_.end(), &list),
                      imageLists_.end());
}

void TForm::ChangeScale(int dpi, const RECT& suggested) {
    const TScale from = scale_;
    if (dpi > 0 && dpi != from.Dpi()) {
        scale_ = TScale(dpi);
        const std::unique_ptr<TFont> previousFont = std::move(font_);
        font_ = std::make_unique<TFont>(scale_(TFontSpec{}));
        for (TImageList* list : imageLists_) list->Redraw(scale_);
        std::vector<HWND> windows;
        EnumChildWindows(Handle(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
        // Sized first: a bar of tabs given a larger font in its old width
        // would make itself scroll arrows.
        for (HWND window : windows) Rescale(window, from, scale_);
        for (HWND window : windows)
            if (SendMessageW(window, WM_GETFONT, 0, 0) ==
                reinterpret_cast<LRESULT>(previousFont->Handle()))
                SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), FALSE);
        for (HWND window : windows)
            if (TControl* control = FromHandle(window)) control->ScaleChanged(from);
        if (OnScaleChanged) OnScaleChanged();
    }
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::UpdateActions() {
    for (TActionList* list : actionLists_) list->UpdateAll();
}

int TForm::ShowModal() {
    if (modal_ || !Handle()) return mrNone;
    modal_ = true;
    closeApproved_ = false;
    modalResult_ = mrNone;
    HWND previous = GetActiveWindow();
    DisabledWindows disabled{Handle(), {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));

    UpdateActions();
    PutLastTabStopsLast();
    lastFocus_ = nullptr;  // each showing starts at the first control
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetActiveWindow(Handle());
    if (OnShow) OnShow();
    if (OnActivate && modalResult_ == mrNone) OnActivate();
    RunModalLoop();

    for (HWND window : disabled.windows)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    if (Handle()) ShowWindow(Handle(), SW_HIDE);
    if (previous && previous != Handle() && IsWindow(previous)) SetActiveWindow(previous);
    modal_ = false;
    if (quitPending) {
        quitPending = false;
        PostQuitMessage(int(quitCode));
    }
    return modalResult_;
}

void TForm::RunModalLoop() {
    while (modalResult_ == mrNone && !quitPending && Handle()) {
        if (!HandleOneMessage()) {
            UpdateActions();
            WaitForMessages(kIdleRefreshMs);
        }
        if (modalResult_ != mrNone && !closeApproved_) CloseModal();
    }
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
}

bool TForm::QueryClose() { return !OnCloseQuery || OnCloseQuery(); }

void TForm::CloseModal() {
    if (!QueryClose()) {
        modalResult_ = mrNone;
        return;
    }
    closeApproved_ = true;
    if (OnClose) OnClose();
}

void TForm::Close() {
    if (!modal_ || closeApproved_ || !QueryClose()) return;
    closeApproved_ = true;
    if (OnClose) OnClose();
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
}

LRESULT TForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DPICHANGED:
        ChangeScale(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COMMAND:
        // Escape, as dialog navigation reports it: the cancel button's click.
        if (LOWORD(wParam) == IDCANCEL && !lParam) {
            if (cancelButton_ && IsWindowVisible(cancelButton_) && IsWindowEnabled(cancelButton_))
                SendMessageW(cancelButton_, BM_CLICK, 0, 0);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            // A late activation (X delivers it so) leaves the focus where it is.
            if (HWND focus = GetFocus(); focus && IsChild(Handle(), focus)) return 0;
            if (lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_))
                ::SetFocus(lastFocus_);
            else
                FocusFirstControl();
        }
        return 0;
    }
    return TControl::WindowProc(message, wParam, lParam);
}

void TForm::FocusFirstControl() {
    HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    ::SetFocus(first ? first : Handle());
}

bool TForm::PreTranslate(MSG& message) {
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        RunKeyDown(message);
        if (RunShortCut(message) || RunKeyPreview(message)) return true;
        // A control with the focus may keep Alt+F4 from the frame (a drop-down list does).
        if (message.wParam == VK_F4 && ShiftState(message) == ssAlt) {
            Close();
            return true;
        }
    }
    return IsDialogMessageW(Handle(), &message) != FALSE;
}

bool TForm::RunKeyPreview(const MSG& message) {
    for (TControl* control : keyPreviews_)
        if (control->PreviewKey(unsigned(message.wParam), ShiftState(message))) return true;
    return false;
}

void TForm::RunKeyDown(const MSG& message) {
    for (HWND window = message.hwnd; window && window != Handle(); window = GetParent(window)) {
        TControl* control = FromHandle(window);
        if (control && control->OnKeyDown) {
            control->OnKeyDown(unsigned(message.wParam));
            return;
        }
    }
}

bool TForm::RunShortCut(const MSG& message) {
    unsigned key = unsigned(message.wParam);
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
    for (TActionList* list : actionLists_)
        if (list->ExecuteShortCut({ShiftState(message), key})) return true;
    return false;
}

void TForm::AddHint(HWND control, const std::wstring& hint) {
    if (!hints_) {
        hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, ModuleInstance(),
                                 nullptr);
    }
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageW(hints_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = const_cast<wchar_t*>(hint.c_str());
    SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm::AddKeyPreview(TControl& control) { keyPreviews_.push_back(&control); }

void TForm::RemoveKeyPreview(TControl& control) {
    keyPreviews_.erase(std::remove(keyPreviews_.begin(), keyPreviews_.end(), &control),
                       keyPreviews_.end());
}

void TForm::AddLastTabStop(TControl& control) { lastTabStops_.push_back(control.Handle()); }

// The Tab round follows the window order, in which each new control comes last.
void TForm::PutLastTabStopsLast() {
    for (HWND control : lastTabStops_)
        if (IsWindow(control))
            SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::wstring TForm::Caption() const { return WindowText(); }

void TForm::SetCaption(const std::wstring& caption) { ChangeWindowText(caption); }

int TForm::ClientWidth() const {
    RECT client;
    GetClientRect(Handle(), &client);
    return client.right;
}

int TForm::ClientHeight() const {
    RECT client;
    GetClientRect(Handle(), &client);
    return client.bottom;
}

void TForm::Restore() {
    if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
}

void TForm::BringToFront() {
    SetForegroundWindow(Handle());
    BringWindowToTop(Handle());
}

void TForm::Flash() { FlashWindow(Handle(), TRUE); }

int TForm::ShowMessage(const std::wstring& text, unsigned style) {
    return MessageBoxW(Handle(), text.c_str(), Caption().c_str(), style);
}

void TForm::SelectNext(bool forward) {
    HWND focus = GetFocus();
    if (focus && !IsChild(Handle(), focus)) focus = nullptr;
    if (HWND next = GetNextDlgTabItem(Handle(), focus, !forward)) ::SetFocus(next);
}

void TForm::SetShape(TRegion& region) {
    HRGN shape = region.Release();
    POINT client = {0, 0};
    ClientToScreen(Handle(), &client);
    RECT frame;
    GetWindowRect(Handle(), &frame);
    OffsetRgn(shape, client.x - frame.left, client.y - frame.top);
    SetWindowRgn(Handle(), shape, TRUE);
}

bool TForm::SaveImage(const std::wstring& file) {
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    int width = ClientWidth(), height = ClientHeight();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image) return false;
    HDC window = GetDCEx(Handle(), nullptr, DCX_CACHE);
    HDC memory = CreateCompatibleDC(window);
    HGDIOBJ previous = SelectObject(memory, image);
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    GdiFlush();
    bool written = WriteBmp(file, width, height, bits);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(Handle(), window);
    DeleteObject(image);
    return written;
}

void ProcessMessages() {
    while (HandleOneMessage()) {
    }
}

void WaitForMessages(unsigned timeoutMs) {
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void FlashActiveWindow() { FlashWindow(GetActiveWindow(), TRUE); }

TBusyCursor::TBusyCursor() : previous_(::SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

TBusyCursor::~TBusyCursor() { ::SetCursor(previous_); }

bool OpenDocument(const TForm& owner, const std::wstring& address) {
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner.Handle(), L"open", address.c_str(), nullptr, nullptr, SW_SHOW));
    return result > 32;
}

std::vector<std::wstring> CommandLineParameters() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> parameters;
    for (int i = 1; i < count; ++i) parameters.emplace_back(arguments[i]);
    LocalFree(arguments);
    return parameters;
}

}  // namespace tk
