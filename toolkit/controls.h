// Labels, pictures, panels, group boxes, buttons, check boxes, radio
// groups, edit boxes, drop-down lists and the progress bar.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/art.h"
#include "toolkit/control.h"
#include "toolkit/graphics.h"

namespace tk {

class TImageList;

enum class TAlignment { Left, Right, Center };

enum class TLabelStyle {
    Plain,
    Sunken3D,  // the caption engraved: shadow above left, light below right
};

// Text on its parent's background (a standard label, painted by the
// toolkit; declare it just before the control it names): the face colour, a panel's colour, or
// the picture of the TImage it is placed in (make the image its parent to
// have it transparent over the picture). The text is centred vertically.
// A zero width or height in its bounds sizes the label to its caption.
class TLabel : public TControl {
public:
    TLabel(TControl& parent, const TBounds& bounds, const std::wstring& caption);

    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);
    void SetFont(const TFontSpec& font);
    void SetFontColor(TColor color);
    void SetAlignment(TAlignment alignment);
    void SetStyle(TLabelStyle style);

    std::function<void()> OnClick;
    std::function<void()> OnMouseDown;
    // The button released after a press on the label; inside tells whether
    // the pointer was still over the label.
    std::function<void(bool inside)> OnMouseUp;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;
    void ScaleChanged(const TScale& from) override;

private:
    HFONT CurrentFont() const;
    void AutoSize();

    bool autoWidth_, autoHeight_;
    // A font of its own, given in the design's pixels, and made at the form's scale.
    std::optional<TFontSpec> fontSpec_;
    std::unique_ptr<TFont> font_;
    TColor color_ = clBtnText;
    TAlignment alignment_ = TAlignment::Left;
    TLabelStyle style_ = TLabelStyle::Plain;
    bool pressed_ = false;
    bool focused_ = false;
};

// A picture drawn at its own size, stretched to the control, or centred.
// With OnClick it works as a button: a screen reader hears it as one, by
// its accessible name, and in a tool bar's row the bar's arrows reach it
// and Enter or Space presses it (TPressable).
class TImage : public TControl, public TPressable {
public:
    TImage(TControl& parent, const TBounds& bounds);

    const TPicture& Picture() const { return picture_; }
    // BMP, JPG or PNG; false (picture unchanged) when it cannot be read.
    bool LoadFromFile(const std::wstring& file);
    // The clipboard's bitmap; false (picture unchanged) when it holds none.
    bool LoadFromClipboard();
    void SetArt(TArt art);
    void Clear();

    void SetStretch(bool stretch);
    void SetCenter(bool center);

    std::function<void()> OnClick;

    // Visible, enabled and with OnClick.
    bool CanPress() const override;
    void Press() override;
    // The focus rectangle round the picture.
    void SetKeyboardMark(bool shown) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;
    void PaintBackground(HDC dc) override;
    void ScaleChanged(const TScale& from) override;
    LONG AccessibleRole() const override;

private:
    TRect Target() const;
    bool Changed(bool loaded);

    // The art it shows, drawn again at a new scale; none for a loaded picture.
    std::optional<TArt> art_;
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool pressed_ = false;
    bool keyboardMark_ = false;
};

enum class TBevel { None, Lowered, Raised };

// A plain container: face colour or its own, with an optional bevel.
class TPanel : public TControl {
public:
    TPanel(TControl& parent, const TBounds& bounds);
    void SetColor(TColor color);
    void SetBevel(TBevel bevel);
    // Enables or disables the panel and everything in it.
    void SetEnabled(bool enabled) override;

protected:
    TColor Color() const { return color_; }
    void Paint(HDC dc) override;
    void PaintBackground(HDC dc) override;

private:
    TColor color_ = clBtnFace;
    TBevel bevel_ = TBevel::None;
};

// The grey band across the top of a window: a 48 by 48 picture at the
// left and a big silver bold Arial title centred in the band.
class THeaderBand : public TPanel {
public:
    THeaderBand(TControl& parent, const TBounds& bounds, const std::wstring& title,
                int titleHeight = 32);
    TImage Picture;
    TLabel Title;
};

// A frame with a caption around other controls.
class TGroupBox : public TPanel {
public:
    TGroupBox(TControl& parent, const TBounds& bounds, const std::wstring& caption);

protected:
    void Paint(HDC dc) override;
    void ScaleChanged(const TScale& from) override;

private:
    std::wstring caption_;
    int captionHeight_;
};

// A titled group of radio items in one column; ItemIndex -1 is none.
class TRadioGroup : public TGroupBox {
public:
    TRadioGroup(TControl& parent, const TBounds& bounds, const std::wstring& caption,
                std::initializer_list<std::wstring> items);

    int ItemIndex() const { return itemIndex_; }
    // Selecting another item, by the user or from code, runs OnClick.
    void SetItemIndex(int index);
    int Count() const { return int(buttons_.size()); }
    void SetEnabled(bool enabled) override;

    std::function<void()> OnClick;

protected:
    bool HandleCommand(HWND source, WORD code, WORD id) override;

private:
    std::vector<HWND> buttons_;
    int itemIndex_ = -1;
};

class TButton : public TControl {
public:
    // A click sets the form's modal result (when not mrNone), then runs
    // OnClick. Enter or Space on the button presses it; with mrCancel,
    // Escape does too while it is shown and enabled.
    TButton(TControl& parent, const TBounds& bounds, const std::wstring& caption,
            int modalResult = 0);
    std::function<void()> OnClick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleCommand(HWND source, WORD code, WORD id) override;

private:
    int modalResult_;
};

class TCheckBox : public TControl {
public:
    TCheckBox(TControl& parent, const TBounds& bounds, const std::wstring& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    // The user ticked or cleared the box.
    std::function<void()> OnClick;

protected:
    bool HandleCommand(HWND source, WORD code, WORD id) override;
};

// A single-line edit box, 21 pixels high unless told otherwise.
class TEdit : public TControl {
public:
    TEdit(TControl& parent, const TBounds& bounds);
    std::wstring Text() const;
    void SetText(const std::wstring& text);
    // A hidden label just before the box, where no visible one stands.
    void SetAccessibleName(const std::wstring& name) override;
    // The user changed the text.
    std::function<void()> OnChange;

protected:
    bool HandleCommand(HWND source, WORD code, WORD id) override;

private:
    bool settingText_ = false;
};

// A drop-down list without typing; ItemIndex -1 is no selection. With an
// image list each item can show an icon before its text.
class TComboBox : public TControl {
public:
    TComboBox(TControl& parent, const TBounds& bounds, const TImageList* images = nullptr);

    void Add(const std::wstring& item, int imageIndex = -1);
    void Clear();
    // Replaces the items with these, without images; a list that holds
    // them already is left as it is.
    void SetItems(const std::vector<std::wstring>& items);
    int Count() const;
    std::wstring Item(int index) const;
    int ItemIndex() const;
    // An index outside the list clears the selection.
    void SetItemIndex(int index);
    // The selected item's text; empty without a selection.
    std::wstring Text() const;

    // The user chose an item.
    std::function<void()> OnChange;

protected:
    bool HandleCommand(HWND source, WORD code, WORD id) override;
    bool HandleDrawItem(const DRAWITEMSTRUCT& item) override;
    void ScaleChanged(const TScale& from) override;
    // A screen reader reads the list's name, then the selected item.
    std::wstring AccessibleValue() const override;

private:
    // Rows as high as the icons and the font need.
    void SetItemHeight();

    const TImageList* images_;
};

class TProgressBar : public TControl {
public:
    TProgressBar(TControl& parent, const TBounds& bounds);
    void SetRange(int min, int max);
    void SetStep(int step);
    int Position() const;
    void SetPosition(int position);
    void StepIt();

private:
    // Pixels from the left edge to the end of the fill at `position`.
    int FillEnd(int position, int width) const;
};

}  // namespace tk
