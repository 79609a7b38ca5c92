/*
 * Offers the permitted ways out of a negative balance and returns the chosen one as an action
 * code. Show turns a bit mask into visible buttons, a press stores the matching code, and
 * TakeAction fetches it. The dialog does not close itself on a press.
 */
#include "game/windows/negative_balance_dialog.h"

#include "engine/windows/window_script.h"
#include "game/base/sound_bank.h"
#include "game/rules/choice_commands.h"
#include "game/windows/window_parts.h"

NegativeBalanceDialog::NegativeBalanceDialog() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnNegativeBalanceButtonDeal", this, &NegativeBalanceDialog::OnDeal);
    bindings_.Add(L, "OnNegativeBalanceButtonMortgage", this, &NegativeBalanceDialog::OnMortgage);
    bindings_.Add(L, "OnNegativeBalanceButtonBankruptcy", this, &NegativeBalanceDialog::OnBankruptcy);
  }
}

NegativeBalanceDialog::~NegativeBalanceDialog() = default;

TWindow* NegativeBalanceDialog::Create() { return new NegativeBalanceDialog(); }

void NegativeBalanceDialog::PostInit(TWindowStyle* style) {
  (void)style;
  deal_ = BindChild(this, "NegativeBalanceDialog", "Btn_negativebalance_deal");
  mortgage_ = BindChild(this, "NegativeBalanceDialog", "Btn_negativebalance_mortgage");
  bankruptcy_ = BindChild(this, "NegativeBalanceDialog", "Btn_negativebalance_bankruptcy");
  HideButtons();
  Hide();
}

void NegativeBalanceDialog::Show(uint32_t allowed_actions) {
  action_ = 0;
  // The tests below only ever show buttons, so one allowed last time would stay visible without
  // this.
  HideButtons();
  if (allowed_actions & kActionBankrupt) SetWindowShown(bankruptcy_, true);
  // The bits are tested independently: kActionDeal | kActionMortgage shows those two buttons and
  // leaves bankruptcy hidden.
  if (allowed_actions & kActionDeal) SetWindowShown(deal_, true);
  if (allowed_actions & kActionMortgage) SetWindowShown(mortgage_, true);
  TWindow::Show();
}

void NegativeBalanceDialog::HideButtons() {
  SetWindowShown(deal_, false);
  SetWindowShown(mortgage_, false);
  SetWindowShown(bankruptcy_, false);
}

uint32_t NegativeBalanceDialog::TakeAction() {
  const uint32_t action = action_;
  // Clearing makes each press count once; a second call without a new press returns 0.
  action_ = 0;
  return action;
}

void NegativeBalanceDialog::OnDeal() { action_ = kActionDeal; }
void NegativeBalanceDialog::OnMortgage() { action_ = kActionMortgage; }

void NegativeBalanceDialog::OnBankruptcy() {
  // The sound plays at the press itself, before the action has been taken by the caller.
  PlaySound(kBankruptSound);
  action_ = kActionBankrupt;
}
