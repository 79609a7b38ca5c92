#pragma once
// InterventionDialog: what a human player stepping into another player's
// turn wants to do ("interventiondialog"): deal, mortgage or finish. The
// pressed code (a ViewActionCode) stays until taken.
//
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/view_interfaces/dialog_interfaces.h"

class TImage;
class TText;

class InterventionDialog : public TWindow, public InterventionDialogInterface {
 public:
  InterventionDialog();
  ~InterventionDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "InterventionDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // InterventionDialogInterface. Without a player the dialog shows with
  // its title, token and frame as they were.
  void Show(const Player* player) override;
  void Hide() override { TWindow::Hide(); }
  uint32_t TakeAction() override;

  // The script functions.
  void OnDeal();
  void OnMortgage();
  void OnDone();

 private:
  TText* title_ = nullptr;
  TImage* icon_ = nullptr;
  TImage* icon_frame_ = nullptr;
  uint32_t action_ = 0;
  TScriptBindings bindings_;
};
