#pragma once
// ChanceView: the chance notice ("chanceview"). A drawn card shows as the
// card's face with the line "chance_prompt" under it that says a press goes
// on (ShowCard); a plain Show (a taxi ride ending on a chance space) shows
// the panel "chancedialog" without a card. Dismissed by a press anywhere on
// it or by its OK button ("OnChanceButtonOK").
//
// The card face is another window ("chancecardwindow") that the game screen
// hands over; without it a card shows nothing but the dialog.
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/windows/notice_dialogs.h"

class TText;

class ChanceView : public BasicDialog, public ChanceViewInterface {
 public:
  ChanceView();
  ~ChanceView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "ChanceView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BasicDialog::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;
  void OnFocus(TWindow* previous_focus) override { (void)previous_focus; }

  // Not owned; null detaches.
  void SetCardWindow(CardFaceInterface* card_window) { card_window_ = card_window; }

  // Shows the panel "chancedialog" too, without the card's line.
  void Show() override;
  // Hides the panel, the card face and its line.
  void Hide() override;
  bool IsShown() const override { return BasicDialog::IsShown(); }
  bool IsClicked() const override { return BasicDialog::IsClicked(); }
  // ChanceViewInterface.
  void SetCard(const Card* card) override { card_ = card; }
  // The dialog with the card's face at its parent's corner, and the focus.
  void ShowCard() override;
  void ShowNotice() override { Show(); }

  // The OK button's script function.
  void OnButtonOK() { SetClicked(); }

  TWindow* GetPanel() const { return panel_; }

 private:
  TWindow* panel_ = nullptr;
  TText* prompt_ = nullptr;
  CardFaceInterface* card_window_ = nullptr;
  const Card* card_ = nullptr;
  TScriptBindings bindings_;
};
