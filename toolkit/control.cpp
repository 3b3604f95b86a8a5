#include "toolkit/control.h"

#include <commctrl.h>

#include <mutex>
#include <unordered_map>

#include "toolkit/accessible.h"
#include "toolkit/critical_section.h"
#include "toolkit/form.h"
#include "toolkit/module.h"

namespace tk {

namespace {

const wchar_t kOwnClass[] = L"TkWindow";

// The control of each window the toolkit made, looked up on every message.
// Kept in the process rather than in a window property, which under some
// systems costs a call to the window server on every look-up.
class ControlRegistry {
public:
    void Add(HWND window, TControl* control) {
        std::lock_guard<CriticalSection> hold(lock_);
        controls_[window] = control;
    }
    void Remove(HWND window) {
        std::lock_guard<CriticalSection> hold(lock_);
        controls_.erase(window);
    }
    TControl* Find(HWND window) {
        std::lock_guard<CriticalSection> hold(lock_);
        auto found = controls_.find(window);
        return found == controls_.end() ? nullptr : found->second;
    }

private:
    CriticalSection lock_;
    std::unordered_map<HWND, TControl*> controls_;
};

bool HasFrame(DWORD style, DWORD exStyle) {
    return (style & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL)) ||
           (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
}

ControlRegistry& Controls() {
    static ControlRegistry registry;
    return registry;
}

// Sibling ids only need to differ from each other and from IDOK and
// IDCANCEL, which dialog navigation sends with no control.
WORD NextControlId() {
    static WORD next = 100;
    if (++next < 100) next = 100;
    return next;
}

const wchar_t* OwnClass() {
    static bool registered = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = ModuleInstance();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kOwnClass;
        // A library loaded again at the same address finds its class there.
        return RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return kOwnClass;
}

}  // namespace

TControl::~TControl() {
    if (handle_) DestroyWindow(handle_);
}

TControl* TControl::FromHandle(HWND window) {
    return window ? Controls().Find(window) : nullptr;
}

TForm& TControl::Form() const {
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    return *static_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::Create(TControl* parent, const wchar_t* className, const std::wstring& text,
                      DWORD style, DWORD exStyle, const TBounds& bounds, bool painted) {
    parent_ = parent;
    painted_ = painted || className == nullptr;
    EnsureCommonControls();
    if (!className) className = OwnClass();
    HMENU id = nullptr;
    if (parent) {
        style |= WS_CHILD;
        id = reinterpret_cast<HMENU>(UINT_PTR(NextControlId()));
    }
    // A child's bounds are the design's; a form's frame is on the screen already.
    const TBounds placed = parent ? parent->Form().Scale()(bounds) : bounds;
    handle_ = CreateWindowExW(exStyle, className, text.c_str(), style, placed.Left, placed.Top,
                              placed.Width, placed.Height, parent ? parent->handle_ : nullptr, id,
                              ModuleInstance(), nullptr);
    // A child the toolkit paints itself, with no frame, has nothing to theme.
    if (!parent || !painted_ || HasFrame(style, exStyle)) DrawAsTheCommonControlsDo(handle_);
    Controls().Add(handle_, this);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
    if (parent) parent->ChildAdded(*this);
}

void TControl::Forget() {
    Controls().Remove(handle_);
    handle_ = nullptr;
}

void TControl::Detach() {
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    Forget();
}

LRESULT CALLBACK TControl::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TControl* control = FromHandle(window);
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        WNDPROC previous = control->previous_;
        control->Forget();  // the window goes: no need to give it its procedure back
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    // An exception must not unwind through the system's frames.
    try {
        return control->WindowProc(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT TControl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(previous_, handle_, message, wParam, lParam);
}

std::wstring TControl::WindowText() const {
    std::wstring text(GetWindowTextLengthW(handle_) + 1, L'\0');
    text.resize(GetWindowTextW(handle_, text.data(), int(text.size())));
    return text;
}

void TControl::ChangeWindowText(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }

LRESULT TControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Route(message, wParam, lParam, result)) return result;
    if (message == WM_SETCURSOR && cursor_ == TCursor::Hand &&
        reinterpret_cast<HWND>(wParam) == handle_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    if (message == WM_GETOBJECT && !accessibleName_.empty()) {
        if (LRESULT object = ServeAccessibleObject(handle_, wParam, lParam, accessibleName_,
                                                   AccessibleValue(), AccessibleRole()))
            return object;
    }
    if (painted_) {
        switch (message) {
        case WM_ERASEBKGND:
            // Paint covers the window's own background; a transparent child
            // (the flat tool bar) asks for it with a device context of its own.
            if (WindowFromDC(reinterpret_cast<HDC>(wParam)) != handle_)
                PaintBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(handle_, &paint);
            Paint(dc);
            EndPaint(handle_, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        }
    }
    return DefaultProc(message, wParam, lParam);
}

bool TControl::Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto target = [this](HWND source) {
        TControl* child = FromHandle(source);
        return child ? child : this;
    };
    switch (message) {
    case WM_COMMAND:
        if (!lParam) return false;
        return target(reinterpret_cast<HWND>(lParam))
            ->HandleCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam), LOWORD(wParam));
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        return target(header.hwndFrom)->HandleNotify(header, result);
    }
    case WM_DRAWITEM: {
        if (!wParam) return false;  // menus
        auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!target(item.hwndItem)->HandleDrawItem(item)) return false;
        result = TRUE;
        return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (!lParam) return false;
        return target(reinterpret_cast<HWND>(lParam))
            ->HandleScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        auto source = reinterpret_cast<HWND>(lParam);
        HBRUSH brush = target(source)->HandleControlColor(source, reinterpret_cast<HDC>(wParam));
        if (!brush) return false;
        result = reinterpret_cast<LRESULT>(brush);
        return true;
    }
    }
    return false;
}

bool TControl::HandleCommand(HWND, WORD, WORD) { return false; }
bool TControl::HandleNotify(const NMHDR&, LRESULT&) { return false; }
bool TControl::HandleDrawItem(const DRAWITEMSTRUCT&) { return false; }
bool TControl::HandleScroll(HWND, WORD) { return false; }
HBRUSH TControl::HandleControlColor(HWND, HDC) { return nullptr; }
void TControl::ChildAdded(TControl&) {}
void TControl::ScaleChanged(const TScale&) {}
bool TControl::PreviewKey(unsigned, unsigned) { return false; }

void TControl::Paint(HDC dc) { PaintBackground(dc); }

void TControl::PaintBackground(HDC dc) {
    RECT area;
    GetClientRect(handle_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
}

void TControl::PaintParentBackground(HDC dc) {
    if (!parent_) return PaintBackground(dc);
    POINT origin;
    OffsetViewportOrgEx(dc, -Left(), -Top(), &origin);
    parent_->PaintBackground(dc);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

HFONT TControl::DefaultFont() const { return Form().Font(); }

const TScale& TControl::Scale() const { return Form().Scale(); }

HWND TControl::CreateChildWindow(const wchar_t* className, const wchar_t* text, DWORD style,
                                 DWORD exStyle, const TBounds& bounds, int id) const {
    HWND child = CreateWindowExW(exStyle, className, text, WS_CHILD | style, bounds.Left,
                                 bounds.Top, bounds.Width, bounds.Height, handle_,
                                 reinterpret_cast<HMENU>(UINT_PTR(id)), ModuleInstance(), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
    DrawAsTheCommonControlsDo(child);
    return child;
}

namespace {
RECT BoundsInParent(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    if (HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}
}  // namespace

int TControl::Left() const { return BoundsInParent(handle_).left; }
int TControl::Top() const { return BoundsInParent(handle_).top; }
int TControl::Width() const {
    RECT bounds = BoundsInParent(handle_);
    return bounds.right - bounds.left;
}
int TControl::Height() const {
    RECT bounds = BoundsInParent(handle_);
    return bounds.bottom - bounds.top;
}

void TControl::SetBounds(const TBounds& bounds) {
    // Moving a window to where it is costs the window system as much as a move.
    const RECT now = BoundsInParent(handle_);
    if (now.left == bounds.Left && now.top == bounds.Top && now.right - now.left == bounds.Width &&
        now.bottom - now.top == bounds.Height)
        return;
    SetWindowPos(handle_, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
void TControl::SetLeft(int left) { SetBounds({left, Top(), Width(), Height()}); }
void TControl::SetTop(int top) { SetBounds({Left(), top, Width(), Height()}); }
void TControl::SetWidth(int width) { SetBounds({Left(), Top(), width, Height()}); }
void TControl::SetHeight(int height) { SetBounds({Left(), Top(), Width(), height}); }

bool TControl::Visible() const { return (GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE) != 0; }
void TControl::SetVisible(bool visible) { ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE); }
bool TControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }
void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled); }

bool TControl::Focused() const {
    HWND focus = GetFocus();
    return focus && (focus == handle_ || IsChild(handle_, focus));
}

void TControl::SetFocus() { ::SetFocus(handle_); }

// A window not shown yet is painted whole when it is shown.
void TControl::Repaint() {
    if (!(GetWindowLongW(Form().Handle(), GWL_STYLE) & WS_VISIBLE)) return;
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TControl::SetHint(const std::wstring& hint) { Form().AddHint(handle_, hint); }

void TControl::SetTabStop(bool tabStop) {
    LONG style = GetWindowLongW(handle_, GWL_STYLE);
    SetWindowLongW(handle_, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void TControl::SetAccessibleName(const std::wstring& name) { accessibleName_ = name; }

}  // namespace tk
