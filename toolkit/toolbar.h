// The tool bar: buttons bound to actions, separators, and controls placed
// in the row (a logo picture).
//
//   tk::TToolBar ToolBar{*this, {0, 50, 692, 43}, ImageListStatus32, 39, 38};
//   tk::TToolButton tbScan{ToolBar, acScan};
//   tk::TToolSeparator ToolSeparator{ToolBar, 286};
//   tk::TImage imgLogo{ToolBar, {0, 0, 132, 38}};  // takes the next place in the row
//
// Items take their places in the order they are constructed. Each button
// carries its action's caption as its text, its action's icon from the
// bar's image list, its action's hint as tooltip and a hand cursor, and is
// enabled exactly when its action is. A click executes the action.
//
// The bar is one stop of the Tab round, after every other control of the
// form. With the focus on it the arrows move between the enabled buttons,
// raising the one they reach, and Enter or Space presses it; a screen
// reader hears that button's caption as the bar's name. A control in the
// row that can be pressed (TPressable: a picture with OnClick) is one more
// stop of the arrows in its place: it shows the keyboard's mark instead of
// a raised button and the reader hears its accessible name. Back on the
// bar the focus is on the item it had; coming to it afresh, on the first
// button that can be pressed.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "toolkit/actions.h"
#include "toolkit/control.h"

namespace tk {

class TImageList;
class TToolButton;

enum class TCaptions {
    Hidden,  // icons only; the captions stay the buttons' texts
    Shown,   // captions under the icons; the buttons grow to fit them
};

class TToolBar : public TControl {
public:
    // Buttons of buttonWidth by buttonHeight pixels of the design (0: the icon's size plus
    // the bar's padding) with the icons of `images`.
    TToolBar(TControl& parent, const TBounds& bounds, const TImageList& images, int buttonWidth = 0,
             int buttonHeight = 0, TCaptions captions = TCaptions::Hidden);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool HandleCommand(HWND source, WORD code, WORD id) override;
    void ChildAdded(TControl& child) override;
    void ScaleChanged(const TScale& from) override;

private:
    friend class TToolButton;
    friend class TToolSeparator;
    int AddButton(TToolButton& button, const TAction& action);
    void RemoveButton(TToolButton& button);
    // A gap of `width` screen pixels.
    void AddSeparator(int width);
    bool OverButton() const;
    // The icons' size and the buttons' (of the design) at the form's scale.
    void SetSizes();
    // Items by their index in the bar, separators counted. The raised
    // button; -1 for none.
    int RaisedIndex() const;
    // Where the keyboard starts: the raised button, else the item it had
    // last, else the first button (the first placed control when no button
    // can be pressed); always one that can be pressed, -1 for none.
    int StartIndex() const;
    void FocusItem(int index);
    // The next item that can be pressed in that direction, round the ends.
    void MoveFocus(int step);
    void PressFocused();
    bool Pressable(int index) const;
    // The control placed on the gap at `index`; null for none.
    TControl* PlacedAt(int index) const;
    // The same when it is a control that can be pressed.
    TPressable* StopAt(int index) const;
    void ShowKeyboardMark(int index, bool shown) const;
    // What a screen reader hears for an item: a button's caption, a placed
    // control's accessible name.
    std::wstring ItemName(int index) const;

    const TImageList& images_;
    const int buttonWidth_, buttonHeight_;
    std::vector<TToolButton*> buttons_;
    // The controls in the row, each by the index of the gap it stands on.
    std::vector<std::pair<int, HWND>> placed_;
    int nextId_ = 1000;
    int keyboardIndex_ = -1;
};

class TToolButton : public TActionClient {
public:
    TToolButton(TToolBar& bar, TAction& action);
    ~TToolButton();
    TToolButton(const TToolButton&) = delete;
    TToolButton& operator=(const TToolButton&) = delete;

    TAction& Action() const { return action_; }
    int Id() const { return id_; }
    bool Enabled() const;
    // Where the button sits in the bar, in its client coordinates.
    TRect Bounds() const;

private:
    void ActionChanged() override;

    TToolBar& bar_;
    TAction& action_;
    int id_;
};

// A gap of `width` pixels in the row.
class TToolSeparator {
public:
    TToolSeparator(TToolBar& bar, int width);
};

}  // namespace tk
