// Actions: what a window can do, with the rule that says when it can.
//
// An action has a caption, a hint, an icon index, a shortcut, an enabled
// rule (OnUpdate) and what it does (OnExecute). Tool buttons bound to it show
// its caption, icon and hint and follow its enabled state. Running it, by a
// click, by its shortcut or from code with Execute(), evaluates the rule
// first; a disabled action does nothing.
//
//   //                         caption  hint                                   icon  shortcut
//   tk::TAction acScan{ActionList, L"Scan", L"Capturar documento desde el scanner", 1, {tk::ssCtrl, 'S'}};
//   acScan.OnExecute = [this] { acScanExecute(); };
//   acScan.OnUpdate = [this] { return acScanUpdate(); };
//
// A form re-evaluates the rules of its action lists whenever its modal loop
// is idle; TActionList::UpdateAll() does it on request.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tk {

class TForm;

enum TShiftState : unsigned { ssShift = 1, ssCtrl = 2, ssAlt = 4 };
constexpr unsigned vkBack = 0x08;  // Backspace, as in {tk::ssAlt, tk::vkBack}

// A key with modifiers. Key is a virtual-key code: 'A'..'Z', '0'..'9', vkBack.
struct TShortCut {
    unsigned Shift = 0;
    unsigned Key = 0;
    bool IsSet() const { return Key != 0; }
    bool operator==(const TShortCut&) const = default;
};

class TAction;

// Something that shows an action: told when its enabled state changes.
class TActionClient {
public:
    virtual void ActionChanged() = 0;

protected:
    ~TActionClient() = default;
};

class TActionList {
public:
    // The form's modal loop updates the list when idle, and the form runs
    // the list's shortcuts.
    explicit TActionList(TForm& form);
    ~TActionList();
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;

    // Evaluates every action's enabled rule, in list order.
    void UpdateAll();
    // Executes the action with this shortcut; false if none ran.
    bool ExecuteShortCut(const TShortCut& shortCut);
    const std::vector<TAction*>& Actions() const { return actions_; }

private:
    friend class TAction;
    TForm& form_;
    std::vector<TAction*> actions_;
};

class TAction {
public:
    // imageIndex: in the image lists of the tool bars and other controls
    // that show the action; -1 for none.
    TAction(TActionList& list, std::wstring caption, std::wstring hint, int imageIndex = -1,
            TShortCut shortCut = {});
    ~TAction();
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;

    // What the action does.
    std::function<void()> OnExecute;
    // The enabled rule: true when the action may run. Without one the
    // action keeps the state last given by SetEnabled (initially enabled).
    std::function<bool()> OnUpdate;

    const std::wstring& Caption() const { return caption_; }
    const std::wstring& Hint() const { return hint_; }
    int ImageIndex() const { return imageIndex_; }
    const TShortCut& ShortCut() const { return shortCut_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Evaluates the enabled rule, if there is one.
    void Update();
    // Update(), then OnExecute if enabled. True when it ran.
    bool Execute();

    void AddClient(TActionClient& client);
    void RemoveClient(TActionClient& client);

private:
    TActionList& list_;
    std::wstring caption_;
    std::wstring hint_;
    int imageIndex_;
    TShortCut shortCut_;
    bool enabled_ = true;
    std::vector<TActionClient*> clients_;
};

}  // namespace tk
