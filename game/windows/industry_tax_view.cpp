#include "game/windows/industry_tax_view.h"

#include "engine/windows/button.h"
#include "engine/windows/window_script.h"
#include "game/rules/money_text.h"
#include "game/windows/window_parts.h"

IndustryTaxView::IndustryTaxView() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnIndustryTaxButton", this, &IndustryTaxView::OnPay);
    bindings_.Add(L, "OnIndustryTaxButtonDodge", this, &IndustryTaxView::OnDodge);
  }
}

IndustryTaxView::~IndustryTaxView() = default;

TWindow* IndustryTaxView::Create() { return new IndustryTaxView(); }

void IndustryTaxView::PostInit(TWindowStyle* style) {
  (void)style;
  dodge_ = BindChild(this, "IndustryTaxView", "Btn_industrytax_dodge");
  pay_ = BindTypedChild<TButton>(this, "IndustryTaxView", "Btn_industrytax_pay");
  Hide();
}

void IndustryTaxView::Show(bool price_shown, bool dodge_allowed) {
  TWindow::Show();
  open_ = true;
  result_ = 0;
  if (pay_) {
    pay_->SetLabel(price_shown ? TString::Format("%s (%s)", LocalText("pay.btn").CStr(), FormatMoney(kTax).c_str())
                               : LocalText("common.ok.label"));
  }
  SetWindowShown(dodge_, price_shown && dodge_allowed);
}

void IndustryTaxView::Hide() {
  TWindow::Hide();
  SetWindowShown(dodge_, false);
  open_ = false;
}
