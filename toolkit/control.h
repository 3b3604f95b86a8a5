// The base of every window of the toolkit.
//
// A control is created by its constructor as a child of its parent control
// (a form, a panel, a group box, a page, a tool bar ...) at bounds given in
// the parent's client coordinates, in pixels at 96 DPI (the form scales them
// to its own, see TForm), and destroyed with the object.
// In a form, declare image lists first, then the action list and its
// actions, then the controls, each parent before its children: C++ builds
// members in that order and destroys them in the reverse one.
//
// Setting a value from code (SetText, SetChecked, SetItemIndex, SetValue,
// SetPosition) never runs the control's change event; only the user's
// input does. The one exception is TRadioGroup::SetItemIndex.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "toolkit/graphics.h"
#include "toolkit/scale.h"

namespace tk {

class TForm;

// Left, top, width, height. A zero width or height takes the kind's default.
struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

enum class TCursor { Default, Hand };

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return handle_; }
    // The form this control belongs to; a form answers itself.
    TForm& Form() const;
    TControl* Parent() const { return parent_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(const TBounds& bounds);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    bool Visible() const;
    virtual void SetVisible(bool visible);
    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    bool Focused() const;
    void SetFocus();
    void Repaint();

    // Shown as a tooltip while the mouse rests on the control.
    void SetHint(const std::wstring& hint);
    // Whether Tab and Shift+Tab stop at the control.
    void SetTabStop(bool tabStop);
    // What a screen reader calls the control when its own text does not name
    // it; the text of a label the user sees beside it.
    virtual void SetAccessibleName(const std::wstring& name);
    const std::wstring& AccessibleName() const { return accessibleName_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }

    // A key pressed while this control (or a part of it) has the focus;
    // the key still goes on to the control afterwards.
    std::function<void(unsigned key)> OnKeyDown;

    // The toolkit control that owns a window, or null.
    static TControl* FromHandle(HWND window);

protected:
    TControl() = default;

    // Creates the window. parent null makes a top-level window; className
    // null makes a window of the toolkit's own class. Windows of the own
    // class, and of any class when `painted` is set, are painted by Paint().
    void Create(TControl* parent, const wchar_t* className, const std::wstring& text, DWORD style,
                DWORD exStyle, const TBounds& bounds, bool painted = false);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The value a screen reader reads with the accessible name; empty: the
    // system's own.
    virtual std::wstring AccessibleValue() const { return {}; }
    // The role (ROLE_SYSTEM_...) a screen reader announces with the
    // accessible name; 0: the system's own.
    virtual LONG AccessibleRole() const { return 0; }
    std::wstring WindowText() const;
    void ChangeWindowText(const std::wstring& text);

    // Notifications sent to a parent are handed to the control they come
    // from, or to the parent itself when that child is not a toolkit control.
    virtual bool HandleCommand(HWND source, WORD code, WORD id);
    virtual bool HandleNotify(const NMHDR& header, LRESULT& result);
    virtual bool HandleDrawItem(const DRAWITEMSTRUCT& item);
    virtual bool HandleScroll(HWND source, WORD code);
    virtual HBRUSH HandleControlColor(HWND source, HDC dc);
    // A toolkit control was created inside this one.
    virtual void ChildAdded(TControl& child);
    // The form moved to a monitor of another DPI: every window of it has
    // been placed and sized anew and given the form's new font; the control
    // redoes what it drew or measured at the old scale.
    virtual void ScaleChanged(const TScale& from);
    // A key pressed anywhere in the form, for a control that asked the form
    // for them (AddKeyPreview); true when it took the key.
    virtual bool PreviewKey(unsigned key, unsigned shift);

    // Own-class windows: the whole client area, background included.
    virtual void Paint(HDC dc);
    // What children with a transparent background show through.
    virtual void PaintBackground(HDC dc);
    // Paints the parent's background under this control into dc.
    void PaintParentBackground(HDC dc);
    // The font the form gives its controls.
    HFONT DefaultFont() const;
    // The form's scale, from the design's pixels to the screen's.
    const TScale& Scale() const;
    // A plain Win32 child window of this control, in the form's font and
    // drawn as the loaded common controls draw it; its bounds are the
    // screen's pixels, as this control's Width() and Height() are.
    HWND CreateChildWindow(const wchar_t* className, const wchar_t* text, DWORD style,
                           DWORD exStyle, const TBounds& bounds, int id) const;

private:
    friend class TForm;  // Abandon() detaches every control of the form
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Back to its class's window procedure, no longer known as a control.
    void Detach();
    // No longer known as a control: its window is being destroyed.
    void Forget();

    HWND handle_ = nullptr;
    bool painted_ = false;
    TControl* parent_ = nullptr;
    WNDPROC previous_ = nullptr;
    TCursor cursor_ = TCursor::Default;
    std::wstring accessibleName_;
};

// A control that a tool bar's arrows reach as one of its buttons when it
// stands in the bar's row (a picture that opens a window): the bar keeps
// the focus, the control shows the keyboard's mark while the arrows are on
// it, and Enter or Space presses it. A screen reader hears its accessible
// name as the bar's.
class TPressable {
public:
    virtual bool CanPress() const = 0;
    virtual void Press() = 0;
    virtual void SetKeyboardMark(bool shown) = 0;

protected:
    ~TPressable() = default;
};

}  // namespace tk
