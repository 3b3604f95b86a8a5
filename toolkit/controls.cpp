/*
 * Builds the toolkit's basic controls on Win32 windows, some drawn by the system and some painted
 * here. A constructor creates the window through Create(), and that window then holds much of the
 * state: captions, check marks, list items and the bar's position are read back from it by
 * message. Labels and pictures see the mouse in WindowProc and share one press tracker; system
 * buttons, edit boxes and lists notify their parent, which hands the notification to
 * HandleCommand, and that runs the callback. Panels and pictures paint through PaintBackground, so
 * transparent children can show the same pixels. ScaleChanged redoes measurements, fonts and art
 * after a change of DPI.
 */
#include "toolkit/controls.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

#include "toolkit/accessible.h"
#include "toolkit/form.h"
#include "toolkit/image_list.h"

namespace tk {

namespace {

// WS_CLIPSIBLINGS keeps a control from drawing over a sibling that overlaps it.
constexpr DWORD kChild = WS_VISIBLE | WS_CLIPSIBLINGS;

// Only an exact zero is replaced, each side on its own: {10, 10, 0, 30} with defaults 75 and 25
// becomes {10, 10, 75, 30}.
TBounds WithDefaults(TBounds bounds, int width, int height) {
    if (bounds.Width == 0) bounds.Width = width;
    if (bounds.Height == 0) bounds.Height = height;
    return bounds;
}

// The stock DC brush takes its colour from the DC, so there is no brush to create or delete for a
// fill.
void FillSolid(HDC dc, const RECT& area, TColor color) {
    SetDCBrushColor(dc, ToRgb(color));
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The full line height, ascent plus descent, in screen pixels. The DC starts with the system font,
// so the font must be selected before measuring, and the old one is put back before the DC is
// released.
int FontHeight(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

// Press and release tracking shared by the clickable own-class controls.
// Returns true when the message was a mouse press or release.
bool TrackMouse(HWND window, UINT message, LPARAM lParam, bool& pressed,
                const std::function<void()>& onDown, const std::function<void(bool)>& onUp,
                const std::function<void()>& onClick) {
    switch (message) {
    case WM_LBUTTONDOWN:
        pressed = true;
        // With the capture the window also gets the release when the pointer has left it;
        // otherwise the press would stay open.
        SetCapture(window);
        if (onDown) onDown();
        return true;
    case WM_LBUTTONUP: {
        // A release whose press began elsewhere is swallowed and runs no callback.
        if (!pressed) return true;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: with the flag
        // still set, that case would report a second release, as one outside.
        pressed = false;
        ReleaseCapture();
        RECT client;
        GetClientRect(window, &client);
        // Captured coordinates can be negative or beyond the client area, so they are read as
        // signed values. A release outside still runs onUp, with false, but no click.
        bool inside = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (onUp) onUp(inside);
        if (inside && onClick) onClick();
        return true;
    }
    // The capture was taken away in mid-press, by another window for instance. The press ends as
    // if released outside, and false lets the message go on to the control's usual handling.
    case WM_CAPTURECHANGED:
        if (pressed) {
            pressed = false;
            if (onUp) onUp(false);
        }
        return false;
    }
    return false;
}

}  // namespace

// TLabel

// A standard label, so that screen readers name the edit box after it, but
// painted here.
TLabel::TLabel(TControl& parent, const TBounds& bounds, const std::wstring& caption)
    : autoWidth_(bounds.Width == 0), autoHeight_(bounds.Height == 0) {
    // Without SS_NOTIFY a static window lets the mouse fall through to its parent, and the click
    // callbacks would get nothing. SS_NOPREFIX keeps an ampersand in the caption as a plain
    // character, as DT_NOPREFIX does in Paint.
    Create(&parent, L"STATIC", caption, kChild | SS_NOTIFY | SS_NOPREFIX, 0, bounds, true);
    AutoSize();
}

std::wstring TLabel::Caption() const { return WindowText(); }

void TLabel::SetCaption(const std::wstring& caption) {
    ChangeWindowText(caption);
    AutoSize();
    Repaint();
}

void TLabel::SetFont(const TFontSpec& font) {
    // The unscaled font is kept so that ScaleChanged can make it again from the design's size;
    // scaling the scaled font would pile up rounding.
    fontSpec_ = font;
    font_ = std::make_unique<TFont>(Scale()(font));
    AutoSize();
    Repaint();
}

// A label without a font of its own uses the form's, already renewed by now, so it only needs
// measuring again.
void TLabel::ScaleChanged(const TScale&) {
    if (fontSpec_) font_ = std::make_unique<TFont>(Scale()(*fontSpec_));
    AutoSize();
    Repaint();
}

void TLabel::SetFontColor(TColor color) {
    color_ = color;
    Repaint();
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Repaint();
}

void TLabel::SetStyle(TLabelStyle style) {
    style_ = style;
    AutoSize();
    Repaint();
}

HFONT TLabel::CurrentFont() const { return font_ ? font_->Handle() : DefaultFont(); }

// Fits the sides that were given as zero at construction and leaves the others alone. Whatever
// changes the caption, font or style must call it, or the text may be cut off.
void TLabel::AutoSize() {
    if (!autoWidth_ && !autoHeight_) return;
    std::wstring caption = Caption();
    HDC dc = GetDC(Handle());
    HGDIOBJ previous = SelectObject(dc, CurrentFont());
    SIZE size = {};
    // An empty caption is measured as one space, so the label keeps the height of a line instead
    // of collapsing to nothing.
    GetTextExtentPoint32W(dc, caption.empty() ? L" " : caption.c_str(),
                          caption.empty() ? 1 : int(caption.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    // The engraved style draws copies one pixel up left and one pixel down right, so a text of 40
    // by 13 needs 42 by 15.
    int extra = style_ == TLabelStyle::Sunken3D ? 2 : 0;
    SetBounds({Left(), Top(), autoWidth_ ? size.cx + extra : Width(),
               autoHeight_ ? size.cy + extra : Height()});
}

LRESULT TLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (TrackMouse(Handle(), message, lParam, pressed_, OnMouseDown, OnMouseUp, OnClick)) return 0;
    switch (message) {
    case WM_GETFONT:
        // Answers with the font the label is really drawn in, which may be its own rather than the
        // form's.
        return reinterpret_cast<LRESULT>(CurrentFont());
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The standard label would draw itself at once, in its own way.
        LRESULT result = DefWindowProcW(Handle(), message, wParam, lParam);
        // DefWindowProcW has stored the text or taken the new state without drawing, so the
        // label's own Paint is asked for here.
        InvalidateRect(Handle(), nullptr, TRUE);
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focused_ = message == WM_SETFOCUS;
        InvalidateRect(Handle(), nullptr, TRUE);
        break;
    }
    return TControl::WindowProc(message, wParam, lParam);
}

void TLabel::Paint(HDC dc) {
    PaintParentBackground(dc);
    RECT area;
    GetClientRect(Handle(), &area);
    std::wstring caption = Caption();
    HGDIOBJ previous = SelectObject(dc, CurrentFont());
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER |
                  (alignment_ == TAlignment::Right    ? DT_RIGHT
                   : alignment_ == TAlignment::Center ? DT_CENTER
                                                      : DT_LEFT);
    auto draw = [&](int dx, int dy, TColor color) {
        RECT shifted = area;
        OffsetRect(&shifted, dx, dy);
        SetTextColor(dc, ToRgb(color));
        DrawTextW(dc, caption.c_str(), int(caption.size()), &shifted, format);
    };
    // The light and dark copies go first and the text last, on top of them. The area shrinks by
    // one pixel so that the shifted copies stay inside: a width of 42 becomes 1 to 41, and the
    // shifts reach 0 and 42.
    if (style_ == TLabelStyle::Sunken3D) {
        InflateRect(&area, -1, -1);
        draw(1, 1, clBtnHighlight);
        draw(-1, -1, clBtnShadow);
    }
    draw(0, 0, IsWindowEnabled(Handle()) ? color_ : clBtnShadow);
    SelectObject(dc, previous);
    if (focused_) DrawFocusRect(dc, &area);
}

// TImage

// Controls placed on the picture take part in Tab's round.
TImage::TImage(TControl& parent, const TBounds& bounds) {
    Create(&parent, nullptr, L"", kChild, WS_EX_CONTROLPARENT, bounds);
}

// Passes the result through and repaints only after a success.
bool TImage::Changed(bool loaded) {
    if (loaded) Repaint();
    return loaded;
}

bool TImage::LoadFromFile(const std::wstring& file) {
    if (!picture_.LoadFromFile(file)) return false;
    // Forgets the drawn art only once the load has succeeded; if it stayed set, the next change of
    // DPI would draw the art over the loaded picture.
    art_.reset();
    return Changed(true);
}

bool TImage::LoadFromClipboard() {
    if (!picture_.LoadFromClipboard()) return false;
    art_.reset();
    return Changed(true);
}

// Draws the art at the control's present size, so after a resize it must be called again to fit.
// ScaleChanged does that, when the window already has its new size.
void TImage::SetArt(TArt art) {
    art_ = art;
    DrawArt(art, picture_, Width(), Height());
    Repaint();
}

void TImage::ScaleChanged(const TScale&) {
    if (art_) SetArt(*art_);
}

void TImage::Clear() {
    art_.reset();
    picture_.Clear();
    Repaint();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    Repaint();
}

void TImage::SetCenter(bool center) {
    center_ = center;
    Repaint();
}

// Stretching wins over centring. A picture 48 wide centred in 100 spans 26 to 74; in 40 it starts
// at -4 and loses 4 pixels on either side.
TRect TImage::Target() const {
    RECT client;
    GetClientRect(Handle(), &client);
    if (stretch_) return {0, 0, client.right, client.bottom};
    int left = center_ ? (client.right - picture_.Width()) / 2 : 0;
    int top = center_ ? (client.bottom - picture_.Height()) / 2 : 0;
    return {left, top, left + picture_.Width(), top + picture_.Height()};
}

LRESULT TImage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (TrackMouse(Handle(), message, lParam, pressed_, nullptr, nullptr, OnClick)) return 0;
    return TControl::WindowProc(message, wParam, lParam);
}

void TImage::Paint(HDC dc) {
    PaintBackground(dc);
    // The mark is drawn here and not in PaintBackground, so labels lying on the picture do not
    // copy pieces of it into their own background.
    if (!keyboardMark_) return;
    RECT area;
    GetClientRect(Handle(), &area);
    DrawFocusRect(dc, &area);
}

bool TImage::CanPress() const { return OnClick && Visible() && Enabled(); }

void TImage::Press() {
    // Checked again at the press, since the picture may have been hidden or disabled after
    // CanPress was last asked.
    if (CanPress()) OnClick();
}

void TImage::SetKeyboardMark(bool shown) {
    if (keyboardMark_ == shown) return;
    keyboardMark_ = shown;
    Repaint();
}

// Follows OnClick at the moment of asking, so a picture given a handler later becomes a button
// from then on.
LONG TImage::AccessibleRole() const { return OnClick ? ROLE_SYSTEM_PUSHBUTTON : 0; }

void TImage::PaintBackground(HDC dc) {
    // The picture may leave part of the control uncovered, so the parent's background goes under
    // it first.
    PaintParentBackground(dc);
    picture_.Draw(dc, Target());
}

// TPanel

TPanel::TPanel(TControl& parent, const TBounds& bounds) {
    // WS_CLIPCHILDREN keeps the panel's solid fill off its children, which would otherwise flicker
    // at each repaint. WS_EX_CONTROLPARENT lets Tab go into them.
    Create(&parent, nullptr, L"", kChild | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, bounds);
}

void TPanel::SetColor(TColor color) {
    color_ = color;
    Repaint();
}

void TPanel::SetBevel(TBevel bevel) {
    bevel_ = bevel;
    Repaint();
}

// Disabling a parent window already blocks its children's input, but they would still look
// enabled, so the flag is set on them too. Only direct children are walked; nested panels pass it
// on through their own SetEnabled. Enabling also enables a child that had been disabled
// separately.
void TPanel::SetEnabled(bool enabled) {
    EnableWindow(Handle(), enabled);
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TControl* control = FromHandle(child))
            control->SetEnabled(enabled);
        else
            EnableWindow(child, enabled);
    }
}

void TPanel::Paint(HDC dc) { PaintBackground(dc); }

// Fill and bevel are both done here, so a transparent child at the panel's edge shows the bevel as
// well.
void TPanel::PaintBackground(HDC dc) {
    RECT area;
    GetClientRect(Handle(), &area);
    FillSolid(dc, area, color_);
    if (bevel_ != TBevel::None)
        DrawEdge(dc, &area, bevel_ == TBevel::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

// THeaderBand

THeaderBand::THeaderBand(TControl& parent, const TBounds& bounds, const std::wstring& title,
                         int titleHeight)
    : TPanel(parent, bounds),
      Picture(*this, {1, (bounds.Height - 48) / 2, 48, 48}),
      Title(*this, {50, 0, bounds.Width - 100, bounds.Height}, title) {
    // The panel is built before its two members, so they can take it as their parent. In a band
    // 400 by 60 the picture's top is (60 - 48) / 2 = 6, and the title spans 50 to 350, which puts
    // its centre in the middle of the band.
    SetColor(clGray);
    Picture.SetArt(TArt::Emblem);
    Title.SetFont({L"Arial", titleHeight, fsBold});
    Title.SetFontColor(clSilver);
    Title.SetAlignment(TAlignment::Center);
}

// TGroupBox

TGroupBox::TGroupBox(TControl& parent, const TBounds& bounds, const std::wstring& caption)
    : TPanel(parent, bounds), caption_(caption), captionHeight_(FontHeight(Handle(), DefaultFont())) {
    // Paint draws caption_; the window's text is set as well so that the group can be found by its
    // name from outside, as by a screen reader.
    ChangeWindowText(caption);
}

void TGroupBox::ScaleChanged(const TScale&) { captionHeight_ = FontHeight(Handle(), DefaultFont()); }

void TGroupBox::Paint(HDC dc) {
    PaintBackground(dc);
    RECT area;
    GetClientRect(Handle(), &area);
    // The top edge runs through the middle of the caption: with a caption 16 pixels high the frame
    // starts at 8.
    RECT frame = {0, captionHeight_ / 2, area.right, area.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (caption_.empty()) return;
    HGDIOBJ previous = SelectObject(dc, DefaultFont());
    // The opaque background, in the panel's colour, breaks the frame's line behind the letters.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ToRgb(Color()));
    SetTextColor(dc, ToRgb(IsWindowEnabled(Handle()) ? clBtnText : clBtnShadow));
    ExtTextOutW(dc, Scale()(8), 0, 0, nullptr, caption_.c_str(), UINT(caption_.size()), nullptr);
    SelectObject(dc, previous);
}

// TRadioGroup

TRadioGroup::TRadioGroup(TControl& parent, const TBounds& bounds, const std::wstring& caption,
                         std::initializer_list<std::wstring> items)
    : TGroupBox(parent, bounds, caption) {
    const TScale& scale = Scale();
    // At least 1, so that an empty list of items does not divide by zero.
    int count = std::max(1, int(items.size()));
    int textHeight = FontHeight(Handle(), DefaultFont());
    // Height() and Width() are already screen pixels, so only the margins are scaled. At 96 DPI,
    // with a height of 100, text of 16 and three items, room is 79, rowHeight 26 and the remainder
    // 1; top is 16 + 1 + 0 = 17, and the rows start at 17, 43 and 69.
    int room = Height() - textHeight - scale(5);
    int rowHeight = room / count;
    int top = textHeight + scale(1) + (room % count) / 2;
    int row = 0;
    for (const std::wstring& item : items) {
        // Only the first button opens a group and is a tab stop: Tab enters the items as one
        // control, and the arrows move among them.
        DWORD style = WS_VISIBLE | BS_AUTORADIOBUTTON | (row == 0 ? WS_GROUP | WS_TABSTOP : 0);
        buttons_.push_back(CreateChildWindow(
            L"BUTTON", item.c_str(), style, 0,
            {scale(8), top + row * rowHeight, Width() - scale(18), rowHeight}, 100 + row));
        ++row;
    }
}

void TRadioGroup::SetItemIndex(int index) {
    // An index out of range means no selection. Choosing the present item again ends at the next
    // line, without OnClick.
    if (index < -1 || index >= Count()) index = -1;
    if (index == itemIndex_) return;
    // Stored before OnClick, so the handler reads the new index. BM_SETCHECK sends no BN_CLICKED,
    // so HandleCommand does not run the handler a second time. Clearing to -1 runs none at all.
    itemIndex_ = index;
    for (int i = 0; i < Count(); ++i)
        SendMessageW(buttons_[i], BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
    if (index >= 0 && OnClick) OnClick();
}

void TRadioGroup::SetEnabled(bool enabled) {
    EnableWindow(Handle(), enabled);
    // The items are plain windows that the group keeps itself, not toolkit controls. The repaint
    // is for the caption, whose colour depends on the state.
    for (HWND button : buttons_) EnableWindow(button, enabled);
    Repaint();
}

bool TRadioGroup::HandleCommand(HWND source, WORD code, WORD) {
    auto found = std::find(buttons_.begin(), buttons_.end(), source);
    if (found == buttons_.end() || code != BN_CLICKED) return false;
    // An automatic radio button has set its own mark and cleared the others before it notifies, so
    // the mark can be trusted to tell the new choice.
    if (SendMessageW(source, BM_GETCHECK, 0, 0) != BST_CHECKED) return true;
    int index = int(found - buttons_.begin());
    // A click on the item already selected changes nothing and runs no OnClick.
    if (index != itemIndex_) {
        itemIndex_ = index;
        if (OnClick) OnClick();
    }
    return true;
}

// TButton

TButton::TButton(TControl& parent, const TBounds& bounds, const std::wstring& caption, int modalResult)
    : modalResult_(modalResult) {
    Create(&parent, L"BUTTON", caption, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0,
           WithDefaults(bounds, 75, 25));
    if (modalResult == mrCancel) Form().SetCancelButton(*this);
}

// Dialog navigation gives Enter only to a default button, and a form has
// none: the button takes it, unless the form moved the focus on at that
// key (OnKeyDown).
LRESULT TButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        // lParam is null when the system asks in general and points to the message when it asks
        // about one key. DLGC_WANTMESSAGE is added for Enter alone, so Tab, the arrows and Escape
        // keep their part in dialog navigation.
        auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return TControl::WindowProc(message, wParam, lParam) | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && GetFocus() == Handle()) {
            // BM_CLICK makes the button notify its parent as for a mouse click, so Enter ends up
            // in HandleCommand like the other ways of pressing.
            SendMessageW(Handle(), BM_CLICK, 0, 0);
            return 0;
        }
        break;
    }
    return TControl::WindowProc(message, wParam, lParam);
}

bool TButton::HandleCommand(HWND, WORD code, WORD) {
    if (code != BN_CLICKED) return false;
    if (modalResult_ != mrNone) Form().SetModalResult(modalResult_);
    if (OnClick) OnClick();
    return true;
}

// TCheckBox

TCheckBox::TCheckBox(TControl& parent, const TBounds& bounds, const std::wstring& caption) {
    Create(&parent, L"BUTTON", caption, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
           WithDefaults(bounds, 150, 17));
}

bool TCheckBox::Checked() const {
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK sends no BN_CLICKED, which is why OnClick stays silent for a change from code.
void TCheckBox::SetChecked(bool checked) {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::HandleCommand(HWND, WORD code, WORD) {
    if (code != BN_CLICKED) return false;
    // The automatic check box has already switched its mark, so the handler reads the new state
    // from Checked().
    if (OnClick) OnClick();
    return true;
}

// TEdit

TEdit::TEdit(TControl& parent, const TBounds& bounds) {
    Create(&parent, L"EDIT", L"", kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
           WithDefaults(bounds, 121, 21));
}

std::wstring TEdit::Text() const { return WindowText(); }

void TEdit::SetText(const std::wstring& text) {
    // Setting the same text again would move the caret and lose the undo for nothing.
    if (text == Text()) return;
    // The edit box sends EN_CHANGE while its text is being set, before the call returns. The flag
    // lets HandleCommand tell that change from the user's and must be up around the whole call.
    settingText_ = true;
    ChangeWindowText(text);
    settingText_ = false;
}

void TEdit::SetAccessibleName(const std::wstring& name) { CreateHiddenLabel(Handle(), name); }

bool TEdit::HandleCommand(HWND, WORD code, WORD) {
    if (code != EN_CHANGE) return false;
    if (!settingText_ && OnChange) OnChange();
    return true;
}

// TComboBox

TComboBox::TComboBox(TControl& parent, const TBounds& bounds, const TImageList* images)
    : images_(images) {
    DWORD style = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // CBS_HASSTRINGS makes the list keep the texts although the rows are drawn here; Item() and
    // the search by typed letters depend on it. The image list is only pointed to and must outlive
    // the control.
    if (images_) style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    // The window's height is that of the dropped-down list.
    Create(&parent, L"COMBOBOX", L"", style, 0, {bounds.Left, bounds.Top, bounds.Width, 240});
    // Needs the window, so it comes after Create.
    SetItemHeight();
}

void TComboBox::SetItemHeight() {
    if (!images_) return;
    // The taller of icon and text, plus a pixel above and below: icons of 16 and a font of 21 give
    // 23.
    int height = std::max(images_->Height() + 2, FontHeight(Handle(), DefaultFont()) + 2);
    // Index -1 is the closed box; index 0 stands for the rows of the list, which share one height
    // in this style.
    SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), height);
    SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, height);
}

void TComboBox::ScaleChanged(const TScale&) { SetItemHeight(); }

void TComboBox::Add(const std::wstring& item, int imageIndex) {
    auto index = SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // A negative index is the list's failure answer, and there is then no row to attach the image
    // to. The item's data holds the image index, -1 for none, which HandleDrawItem reads back.
    if (index >= 0) SendMessageW(Handle(), CB_SETITEMDATA, index, imageIndex);
}

void TComboBox::Clear() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

void TComboBox::SetItems(const std::vector<std::wstring>& items) {
    // Compares the count, then the texts in order up to the first difference. An equal list keeps
    // its selection; otherwise Clear drops it and the caller must select again.
    bool same = int(items.size()) == Count();
    for (int i = 0; same && i < int(items.size()); ++i) same = Item(i) == items[i];
    if (same) return;
    Clear();
    for (const std::wstring& item : items) Add(item);
}

int TComboBox::Count() const { return int(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

std::wstring TComboBox::Item(int index) const {
    auto length = SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
    // An index outside the list gives a negative length and so an empty text.
    if (length < 0) return {};
    // The message also writes a terminating null, so the buffer has one character more, cut off
    // again below.
    std::wstring text(length + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

int TComboBox::ItemIndex() const { return int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) {
    // -1 tells the list to clear its selection. CB_SETCURSEL sends no CBN_SELCHANGE, so OnChange
    // does not run.
    if (index < 0 || index >= Count()) index = -1;
    SendMessageW(Handle(), CB_SETCURSEL, index, 0);
}

std::wstring TComboBox::AccessibleValue() const { return Text(); }

std::wstring TComboBox::Text() const {
    int index = ItemIndex();
    return index < 0 ? std::wstring() : Item(index);
}

bool TComboBox::HandleCommand(HWND, WORD code, WORD) {
    if (code != CBN_SELCHANGE) return false;
    if (OnChange) OnChange();
    return true;
}

bool TComboBox::HandleDrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    bool selected = item.itemState & ODS_SELECTED;
    FillSolid(dc, item.rcItem, selected ? (0x80000000u | COLOR_HIGHLIGHT) : clWindow);
    // An ID of -1 comes for a box with nothing to show, such as an empty list; it gets only its
    // background and focus mark.
    if (item.itemID != UINT(-1)) {
        int height = item.rcItem.bottom - item.rcItem.top;
        // The cast to int brings back the -1 stored for an item without an image.
        int image = int(item.itemData);
        TCanvas canvas(dc, clWindow);
        bool enabled = !(item.itemState & ODS_DISABLED);
        if (image >= 0 && images_)
            images_->Draw(canvas, item.rcItem.left + Scale()(2), item.rcItem.top + (height - images_->Height()) / 2,
                          image, enabled);
        std::wstring text = Item(int(item.itemID));
        RECT area = item.rcItem;
        // The text is moved in by an icon's width even when the item has none, so that the texts
        // line up. images_ is not null here: the constructor asks for owner drawing only with an
        // image list.
        area.left += images_->Width() + Scale()(6);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(!enabled  ? COLOR_GRAYTEXT
                                     : selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
        HGDIOBJ previous = SelectObject(dc, DefaultFont());
        DrawTextW(dc, text.c_str(), int(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, previous);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
    return true;
}

// TProgressBar

TProgressBar::TProgressBar(TControl& parent, const TBounds& bounds) {
    Create(&parent, PROGRESS_CLASSW, L"", kChild, 0, bounds);
}

// The 32-bit message takes limits beyond the 16 bits of the older PBM_SETRANGE.
void TProgressBar::SetRange(int min, int max) { SendMessageW(Handle(), PBM_SETRANGE32, min, max); }
void TProgressBar::SetStep(int step) { SendMessageW(Handle(), PBM_SETSTEP, step, 0); }
int TProgressBar::Position() const { return int(SendMessageW(Handle(), PBM_GETPOS, 0, 0)); }
// A themed bar repaints itself whole at every new position, which takes
// milliseconds under Wine's themes. While the bar grows only the strip
// around the end of the fill changes, so only that strip is repainted: the
// control draws it as it draws the whole bar, clipped.
void TProgressBar::SetPosition(int position) {
    HWND bar = Handle();
    const int previous = Position();
    // Looks at the bar's own flag. A hidden bar must not reach WM_SETREDRAW below, because turning
    // drawing on again sets WS_VISIBLE and would make it appear.
    const bool shown = GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE;
    // When the fill shrinks or stays the control repaints itself in its own way; the strip is
    // meant for growth only.
    if (position <= previous || !shown) {
        SendMessageW(bar, PBM_SETPOS, position, 0);
        return;
    }
    // Turning drawing off validates what was waiting to be painted: keep it.
    HRGN pending = CreateRectRgn(0, 0, 0, 0);
    const bool painting = GetUpdateRgn(bar, pending, FALSE) > NULLREGION;
    SendMessageW(bar, WM_SETREDRAW, FALSE, 0);
    SendMessageW(bar, PBM_SETPOS, position, 0);
    SendMessageW(bar, WM_SETREDRAW, TRUE, 0);
    // Puts back what was waiting, so a part uncovered by another window is still painted along
    // with the strip.
    if (painting) InvalidateRgn(bar, pending, TRUE);
    DeleteObject(pending);
    RECT client;
    GetClientRect(bar, &client);
    // A chunk is never wider than the bar is high; the borders add a few pixels.
    const int slack = client.bottom + 4;
    // For a range of 0 to 100 in a bar 200 by 16, going from 50 to 51 moves the end from 100 to
    // 102. With a slack of 20 the strip is 80 to 122. The new position is read back because the
    // control limits it to its range.
    RECT strip = {FillEnd(previous, client.right) - slack, 0,
                  FillEnd(Position(), client.right) + slack, client.bottom};
    InvalidateRect(bar, &strip, FALSE);
    // Paints at once, so the bar moves even while the caller is busy and handles no messages.
    UpdateWindow(bar);
}

int TProgressBar::FillEnd(int position, int width) const {
    PBRANGE range = {};
    SendMessageW(Handle(), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    // An empty range has no fill, and this keeps the division below from dividing by zero.
    if (range.iHigh <= range.iLow) return 0;
    position = std::clamp(position, range.iLow, range.iHigh);
    // MulDiv multiplies in 64 bits, so a wide range does not overflow, and rounds to the nearest:
    // 200 pixels at 100 of 0 to 300 give 67.
    return MulDiv(width, position - range.iLow, range.iHigh - range.iLow);
}
// Moves by the step from SetStep without going through SetPosition, so the control does its own
// repainting. A step past the end starts again from the low limit.
void TProgressBar::StepIt() { SendMessageW(Handle(), PBM_STEPIT, 0, 0); }

}  // namespace tk
