#pragma once
// NegativeBalanceDialog: a human player whose cash is negative must deal,
// mortgage or go bankrupt ("negativebalancedialog"); only the allowed
// actions' buttons show. The pressed code (a ViewActionCode) stays until
// taken.
//
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/view_interfaces/dialog_interfaces.h"

class NegativeBalanceDialog : public TWindow, public NegativeBalanceDialogInterface {
 public:
  static constexpr int kBankruptSound = 99;

  NegativeBalanceDialog();
  ~NegativeBalanceDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "NegativeBalanceDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // NegativeBalanceDialogInterface.
  void Show(uint32_t allowed_actions) override;
  void Hide() override { TWindow::Hide(); }
  void HideButtons() override;
  bool IsShown() const override { return TWindow::IsShown(); }
  uint32_t TakeAction() override;

  // The script functions.
  void OnDeal();
  void OnMortgage();
  void OnBankruptcy();

 private:
  TWindow* deal_ = nullptr;
  TWindow* mortgage_ = nullptr;
  TWindow* bankruptcy_ = nullptr;
  uint32_t action_ = 0;
  TScriptBindings bindings_;
};
