#pragma once
// IndustryTaxView: asks a human player on the industry-tax space to pay or
// dodge it ("industrytaxview"). The answer (1 pay, 2 dodge) stays until the
// command reads it. Without industry to tax there is no price: the player
// only acknowledges, and dodging is never offered.
//
// Like every choice view, it keeps the place its Init gave it.
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/rules/board_tables.h"
#include "game/view_interfaces/choice_view_interfaces.h"

class TButton;
class TText;

class IndustryTaxView : public TWindow, public IndustryTaxViewInterface {
 public:
  static constexpr int kPay = 1;
  static constexpr int kDodge = 2;
  // The fixed industry tax, in thousands.
  static constexpr int kTax = kIndustryTax;

  IndustryTaxView();
  ~IndustryTaxView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "IndustryTaxView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // IndustryTaxViewInterface.
  void Show(bool price_shown, bool dodge_allowed) override;
  void Hide() override;
  int GetResult() const override { return result_; }

  // The script functions.
  void OnPay() { result_ = kPay; }
  void OnDodge() { result_ = kDodge; }

  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
  int result_ = 0;
  TWindow* dodge_ = nullptr;
  TButton* pay_ = nullptr;
  TText* text_ = nullptr;
  // The pay button's place in the layout, beside the dodge button; alone it
  // stands in the middle.
  TPoint pay_place_{};
  TScriptBindings bindings_;
};
