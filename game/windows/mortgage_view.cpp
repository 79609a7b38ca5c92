/*
 * Shows the sums of a mortgage and tracks the answer as one state. Show sets it to waiting, the
 * button handlers to accepted or cancelled, and Hide back to closed. A press does not hide the
 * window, so the answer must be read before Hide wipes it.
 */
#include "game/windows/mortgage_view.h"

#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/rules/money_text.h"
#include "game/windows/window_parts.h"

MortgageView::MortgageView() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnMortgageButtonAccept", this, &MortgageView::OnAccept);
    bindings_.Add(L, "OnMortgageButtonCancel", this, &MortgageView::OnCancel);
  }
}

MortgageView::~MortgageView() = default;

TWindow* MortgageView::Create() { return new MortgageView(); }

void MortgageView::PostInit(TWindowStyle* style) {
  (void)style;
  money_text_ = BindTypedChild<TText>(this, "MortgageView", "mortgage_playermoney_text");
  value_text_ = BindTypedChild<TText>(this, "MortgageView", "mortgage_value_text");
  // The base Hide is enough here, as result_ already starts as kClosed.
  TWindow::Hide();
}

void MortgageView::Show() {
  TWindow::Show();
  result_ = kWaiting;
}

void MortgageView::Hide() {
  TWindow::Hide();
  result_ = kClosed;
}

void MortgageView::SetPlayerMoney(int32_t amount) {
  if (money_text_) money_text_->SetLabel(MoneyLabel(amount));
}

void MortgageView::SetValue(int32_t amount) {
  if (!value_text_) return;
  const TString money(FormatMoney(amount).c_str());
  // A negative amount appears just as FormatMoney writes it.
  value_text_->SetLabel(amount >= 0 ? TString("+") + money : money);
}
