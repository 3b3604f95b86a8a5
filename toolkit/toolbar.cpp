#include "toolkit/toolbar.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/accessible.h"
#include "toolkit/form.h"
#include "toolkit/image_list.h"

namespace tk {

TToolBar::TToolBar(TControl& parent, const TBounds& bounds, const TImageList& images,
                   int buttonWidth, int buttonHeight, TCaptions captions)
    : images_(images), buttonWidth_(buttonWidth), buttonHeight_(buttonHeight) {
    Create(&parent, TOOLBARCLASSNAMEW, L"",
           WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | TBSTYLE_FLAT |
               TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
           0, bounds);
    Form().AddLastTabStop(*this);
    HWND bar = Handle();
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Handle()));
    SendMessageW(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(images.DisabledHandle()));
    // Without text rows the buttons keep their captions but show only icons.
    if (captions == TCaptions::Hidden) SendMessageW(bar, TB_SETMAXTEXTROWS, 0, 0);
    SetSizes();
}

void TToolBar::SetSizes() {
    HWND bar = Handle();
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELONG(images_.Width(), images_.Height()));
    if (buttonWidth_ && buttonHeight_) {
        const int width = Scale()(buttonWidth_), height = Scale()(buttonHeight_);
        // Some bars (Wine's) size a button from its icon and padding alone,
        // which at 96 DPI is the size asked for: the width is held as the
        // least a button takes, and the icons' row takes the height the
        // padding leaves.
        const int padding = HIWORD(SendMessageW(bar, TB_GETPADDING, 0, 0));
        SendMessageW(bar, TB_SETBITMAPSIZE, 0,
                     MAKELONG(images_.Width(), std::max(images_.Height(), height - padding)));
        SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELONG(width, 0));
        SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELONG(width, height));
    }
}

int TToolBar::AddButton(TToolButton& button, const TAction& action) {
    int id = nextId_++;
    TBBUTTON item = {};
    item.iBitmap = action.ImageIndex() >= 0 ? action.ImageIndex() : I_IMAGENONE;
    item.idCommand = id;
    item.fsState = action.Enabled() ? TBSTATE_ENABLED : 0;
    item.fsStyle = BTNS_BUTTON;
    item.iString = reinterpret_cast<INT_PTR>(action.Caption().c_str());
    SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&item));
    if (auto tips = reinterpret_cast<HWND>(SendMessageW(Handle(), TB_GETTOOLTIPS, 0, 0))) {
        TOOLINFOW tool = {};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = Handle();
        tool.uId = UINT_PTR(id);
        tool.lpszText = const_cast<wchar_t*>(action.Hint().c_str());
        SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    buttons_.push_back(&button);
    return id;
}

void TToolBar::RemoveButton(TToolButton& button) {
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), &button), buttons_.end());
    if (!Handle()) return;
    auto index = SendMessageW(Handle(), TB_COMMANDTOINDEX, button.Id(), 0);
    if (index < 0) return;
    SendMessageW(Handle(), TB_DELETEBUTTON, index, 0);
    for (auto& placed : placed_)
        if (placed.first > index) --placed.first;
}

void TToolBar::AddSeparator(int width) {
    TBBUTTON item = {};
    item.iBitmap = width;
    item.fsStyle = BTNS_SEP;
    SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&item));
}

void TToolBar::ScaleChanged(const TScale& from) {
    SetSizes();
    const auto count = SendMessageW(Handle(), TB_BUTTONCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        TBBUTTON item = {};
        SendMessageW(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&item));
        if (!(item.fsStyle & BTNS_SEP)) continue;
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_BYINDEX | TBIF_SIZE;
        info.cx = WORD(MulDiv(item.iBitmap, Scale().Dpi(), from.Dpi()));
        SendMessageW(Handle(), TB_SETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info));
    }
}

void TToolBar::ChildAdded(TControl& child) {
    AddSeparator(child.Width());
    auto index = SendMessageW(Handle(), TB_BUTTONCOUNT, 0, 0) - 1;
    placed_.emplace_back(int(index), child.Handle());
    RECT place;
    SendMessageW(Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&place));
    int top = place.top + (place.bottom - place.top - child.Height()) / 2;
    child.SetBounds({place.left, top, child.Width(), child.Height()});
}

bool TToolBar::OverButton() const {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(Handle(), &cursor);
    return SendMessageW(Handle(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&cursor)) >= 0;
}

LRESULT TToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT && OverButton()) {
            ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_GETDLGCODE: {
        // The arrows, Enter and Space are the bar's; Tab and Escape the form's.
        auto* key = reinterpret_cast<const MSG*>(lParam);
        bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return DLGC_WANTARROWS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_SETFOCUS:
        FocusItem(StartIndex());
        return 0;
    case WM_KILLFOCUS:
        ShowKeyboardMark(keyboardIndex_, false);
        if (RaisedIndex() >= 0) keyboardIndex_ = RaisedIndex();
        SendMessageW(Handle(), TB_SETHOTITEM, WPARAM(-1), 0);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP: MoveFocus(-1); return 0;
        case VK_RIGHT:
        case VK_DOWN: MoveFocus(1); return 0;
        case VK_RETURN:
        case VK_SPACE: PressFocused(); return 0;
        }
        break;
    }
    return TControl::WindowProc(message, wParam, lParam);
}

bool TToolBar::Pressable(int index) const {
    if (TPressable* stop = StopAt(index)) return stop->CanPress();
    TBBUTTON button = {};
    if (!SendMessageW(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))) return false;
    return !(button.fsStyle & BTNS_SEP) && (button.fsState & TBSTATE_ENABLED);
}

int TToolBar::RaisedIndex() const { return int(SendMessageW(Handle(), TB_GETHOTITEM, 0, 0)); }

int TToolBar::StartIndex() const {
    for (int index : {RaisedIndex(), keyboardIndex_})
        if (index >= 0 && Pressable(index)) return index;
    int count = int(SendMessageW(Handle(), TB_BUTTONCOUNT, 0, 0));
    int firstPlaced = -1;
    for (int index = 0; index < count; ++index) {
        if (!Pressable(index)) continue;
        if (!StopAt(index)) return index;
        if (firstPlaced < 0) firstPlaced = index;
    }
    return firstPlaced;
}

TControl* TToolBar::PlacedAt(int index) const {
    for (const auto& [gap, window] : placed_)
        if (gap == index) return FromHandle(window);
    return nullptr;
}

TPressable* TToolBar::StopAt(int index) const { return dynamic_cast<TPressable*>(PlacedAt(index)); }

void TToolBar::ShowKeyboardMark(int index, bool shown) const {
    if (TPressable* stop = StopAt(index)) stop->SetKeyboardMark(shown);
}

std::wstring TToolBar::ItemName(int index) const {
    if (TControl* placed = PlacedAt(index)) return placed->AccessibleName();
    std::wstring caption;
    TBBUTTON button = {};
    if (index >= 0 && SendMessageW(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))) {
        auto length = SendMessageW(Handle(), TB_GETBUTTONTEXTW, button.idCommand, 0);
        caption.resize(length > 0 ? length + 1 : 1);
        SendMessageW(Handle(), TB_GETBUTTONTEXTW, button.idCommand,
                     reinterpret_cast<LPARAM>(caption.data()));
        caption.resize(length > 0 ? length : 0);
    }
    return caption;
}

// A placed control shows the keyboard's mark instead of a raised button.
void TToolBar::FocusItem(int index) {
    ShowKeyboardMark(keyboardIndex_, false);
    keyboardIndex_ = index;
    SendMessageW(Handle(), TB_SETHOTITEM, StopAt(index) ? WPARAM(-1) : WPARAM(index), 0);
    ShowKeyboardMark(index, true);
    const std::wstring name = ItemName(index);
    if (name != WindowText()) {
        ChangeWindowText(name);
        NotifyNameChange(Handle());
    }
}

void TToolBar::MoveFocus(int step) {
    const int count = int(SendMessageW(Handle(), TB_BUTTONCOUNT, 0, 0));
    const int from = RaisedIndex() >= 0 ? RaisedIndex() : StartIndex();
    if (from < 0) return;
    for (int index = (from + step + count) % count; index != from;
         index = (index + step + count) % count) {
        if (Pressable(index)) return FocusItem(index);
    }
}

// Only the raised button, or with none raised the placed control that has
// the keyboard's mark, and only while it can be pressed: Enter pressed twice
// on Scan must not reach Cancelar.
void TToolBar::PressFocused() {
    const int index = RaisedIndex();
    if (index < 0) {
        if (TPressable* stop = StopAt(keyboardIndex_)) stop->Press();
        return;
    }
    TBBUTTON button = {};
    if (!Pressable(index) ||
        !SendMessageW(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)))
        return;
    HandleCommand(Handle(), BN_CLICKED, WORD(button.idCommand));
}

bool TToolBar::HandleCommand(HWND, WORD, WORD id) {
    for (TToolButton* button : buttons_) {
        if (button->Id() == id) {
            button->Action().Execute();
            return true;
        }
    }
    return false;
}

TToolButton::TToolButton(TToolBar& bar, TAction& action)
    : bar_(bar), action_(action), id_(bar.AddButton(*this, action)) {
    action_.AddClient(*this);
}

TToolButton::~TToolButton() {
    action_.RemoveClient(*this);
    bar_.RemoveButton(*this);
}

bool TToolButton::Enabled() const {
    return SendMessageW(bar_.Handle(), TB_ISBUTTONENABLED, id_, 0) != 0;
}

TRect TToolButton::Bounds() const {
    RECT place = {};
    SendMessageW(bar_.Handle(), TB_GETRECT, id_, reinterpret_cast<LPARAM>(&place));
    return {place.left, place.top, place.right, place.bottom};
}

void TToolButton::ActionChanged() {
    if (Enabled() != action_.Enabled())
        SendMessageW(bar_.Handle(), TB_ENABLEBUTTON, id_, MAKELONG(action_.Enabled(), 0));
}

TToolSeparator::TToolSeparator(TToolBar& bar, int width) { bar.AddSeparator(bar.Scale()(width)); }

}  // namespace tk
