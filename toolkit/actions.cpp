/*
 * Keeps the links between a form, its action lists, their actions and the controls that show them,
 * through plain pointers that a constructor or Add call enters and a destructor or Remove call
 * takes out.
 */
#include "toolkit/actions.h"

#include <algorithm>

#include "toolkit/form.h"

namespace tk {

TActionList::TActionList(TForm& form) : form_(form) { form_.AddActionList(*this); }

TActionList::~TActionList() { form_.RemoveActionList(*this); }

void TActionList::UpdateAll() {
    for (TAction* action : actions_) action->Update();
}

bool TActionList::ExecuteShortCut(const TShortCut& shortCut) {
    // The first action with this shortcut decides: if it is disabled, the result is false and
    // later ones with the same keys are not tried.
    for (TAction* action : actions_)
        if (action->ShortCut().IsSet() && action->ShortCut() == shortCut) return action->Execute();
    return false;
}

TAction::TAction(TActionList& list, std::wstring caption, std::wstring hint, int imageIndex,
                 TShortCut shortCut)
    : list_(list),
      caption_(std::move(caption)),
      hint_(std::move(hint)),
      imageIndex_(imageIndex),
      shortCut_(shortCut) {
    list_.actions_.push_back(this);
}

// Reaches into the list, so the list must outlive its actions.
TAction::~TAction() {
    auto& actions = list_.actions_;
    actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
}

void TAction::SetEnabled(bool enabled) {
    // Clients hear only of real changes, so repeated idle updates cost them nothing.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (TActionClient* client : clients_) client->ActionChanged();
}

void TAction::Update() {
    if (OnUpdate) SetEnabled(OnUpdate());
}

bool TAction::Execute() {
    Update();
    if (!enabled_ || !OnExecute) return false;
    OnExecute();
    return true;
}

void TAction::AddClient(TActionClient& client) { clients_.push_back(&client); }

void TAction::RemoveClient(TActionClient& client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), &client), clients_.end());
}

}  // namespace tk
