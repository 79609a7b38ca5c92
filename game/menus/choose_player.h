#pragma once
// TChoosePlayer ("ChoosePlayerWindow"): the engine template's user chooser.
// Its layout holds up to ten buttons "button0" to "button9", one per user;
// the layout's script function "UpdatePlayerChoices" (current user, user
// count, list of names) fills them when the window is complete and when a
// script calls "SetPlayerChoices".
//
// Script functions: "SetPlayerChoices", "GetCurrentSelectedUser" (the first
// button that is on, 0 when none), "GetSelectedPlayerName"; they answer
// while the window lives.
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"

class TChoosePlayer : public TWindow {
 public:
  static constexpr int kMaxListedUsers = 10;

  TChoosePlayer();

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TChoosePlayer"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;

  // Calls "UpdatePlayerChoices" with the current user (-1 for none), the
  // user count and the first ten names as a list of strings: the names are
  // handed over as values, never as script text.
  void SetPlayerChoices();
  int GetCurrentSelectedUser();
  TString GetSelectedPlayerName();

 private:
  TScriptBindings bindings_;
};
