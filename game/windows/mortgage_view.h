#pragma once
// MortgageView: the confirmation of a mortgage ("mortgageview") with the
// player's money and the amount the chosen districts raise. Result: 0
// closed, 1 waiting, 2 accepted, 3 cancelled; the command reads it and
// hides the view.
//
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/view_interfaces/choice_view_interfaces.h"

class TText;

class MortgageView : public TWindow, public MortgageViewInterface {
 public:
  enum Result : int { kClosed = 0, kWaiting = 1, kAccepted = 2, kCancelled = 3 };

  MortgageView();
  ~MortgageView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "MortgageView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // MortgageViewInterface.
  void Show() override;
  void Hide() override;
  int GetResult() const override { return result_; }
  void SetPlayerMoney(int32_t amount) override;
  // "+" before an amount of 0 or more.
  void SetValue(int32_t amount) override;

  // The script functions.
  void OnAccept() { result_ = kAccepted; }
  void OnCancel() { result_ = kCancelled; }

 private:
  int result_ = kClosed;
  TText* money_text_ = nullptr;
  TText* value_text_ = nullptr;
  TScriptBindings bindings_;
};
