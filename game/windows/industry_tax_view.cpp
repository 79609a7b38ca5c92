/*
 * Asks for payment or a dodge on the industry-tax space and keeps the answer. PostInit finds the
 * children and notes the pay button's place, Show arranges them for the case at hand, and the
 * script functions only set result_. An answer does not close the view; it stays open until Hide.
 */
#include "game/windows/industry_tax_view.h"

#include "engine/windows/button.h"
#include "engine/windows/text.h"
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
  text_ = BindTypedChild<TText>(this, "IndustryTaxView", "industrytax_text");
  // Noted before any Show can move the button to the middle, since the layout's place could not be
  // read back afterwards.
  if (pay_) pay_place_ = TPoint{pay_->GetRect().left, pay_->GetRect().top};
  Hide();
}

void IndustryTaxView::Show(bool price_shown, bool dodge_allowed) {
  TWindow::Show();
  open_ = true;
  result_ = 0;
  const bool dodge_shown = price_shown && dodge_allowed;
  if (pay_) {
    pay_->SetLabel(price_shown ? TString::Format("%s (%s)", LocalText("pay.btn").CStr(), FormatMoney(kTax).c_str())
                               : LocalText("common.ok.label"));
    // Alone, the button is centred: a window 300 wide and a button 100 wide give a left edge of
    // 100.
    pay_->SetPosition(dodge_shown ? pay_place_.x : (GetWidth() - pay_->GetWidth()) / 2, pay_place_.y);
  }
  // Without a price the player owns no industry and pays nothing.
  if (text_) text_->SetLabel(LocalText(price_shown ? "hud.industrytax.text" : "hud.industrytax.none"));
  SetWindowShown(dodge_, dodge_shown);
}

void IndustryTaxView::Hide() {
  TWindow::Hide();
  SetWindowShown(dodge_, false);
  // result_ is kept, so the answer can still be read after hiding; the next Show resets it to 0.
  open_ = false;
}
