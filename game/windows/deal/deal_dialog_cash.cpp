// The cash a deal side adds: steps of a million and of ten thousand up to
// the cash limit, the two texts of the amount, the cash left and the
// deal's value.
#include <algorithm>
#include <string>

#include "engine/windows/text.h"
#include "game/rules/player.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/window_parts.h"

namespace {

// "common.money" of the amount with "{", "}" and "$" taken out once each.
std::string DealCashDigits(const std::string& text) {
  // Only the first of each sign goes: "{$25}" becomes "25", but "{{5}" would keep one brace.
  std::string s = text;
  for (char c : {'{', '}', '$'}) {
    const size_t at = s.find(c);
    if (at != std::string::npos) s.erase(at, 1);
  }
  return s;
}

void ReplaceFirstInCash(std::string& s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
}

}  // namespace

void DealDialog::MillionsUp() {
  // The step is taken only if the whole amount stays within the limit. With a limit of 1500, an
  // amount of 500 may rise to 1500, while 510 stays.
  if (static_cast<int64_t>(millions_) + thousands_ + kMillion <= cash_limit_) millions_ += kMillion;
  RefreshMillionsText();
  UpdateCash();
}

void DealDialog::MillionsDown() {
  // May fall below zero for a moment; the clamp in RefreshMillionsText brings it back to 0.
  millions_ -= kMillion;
  RefreshMillionsText();
  UpdateCash();
}

void DealDialog::ThousandsUp() {
  // From 990 this reaches 1000, which RefreshThousandsText carries into the millions.
  if (static_cast<int64_t>(millions_) + thousands_ + kThousandStep <= cash_limit_) thousands_ += kThousandStep;
  RefreshThousandsText();
  UpdateCash();
}

void DealDialog::ThousandsDown() {
  // From 0 this gives -10, which RefreshThousandsText turns into a borrowed million or back into
  // 0.
  thousands_ -= kThousandStep;
  RefreshThousandsText();
  UpdateCash();
}

void DealDialog::RefreshMillionsText() {
  millions_ = std::clamp(millions_, 0, kMillionsCap);
  std::string s = millions_ <= 0 ? std::string("0") : std::string(MoneyLabel(millions_).CStr());
  ShowMillions(TString(DealCashDigits(s).c_str()));
  RefreshRemaining();
}

void DealDialog::ShowMillions(const TString& digits) {
  if (millions_text_) millions_text_->SetLabel(digits);
  ShowCashAmount();
}

void DealDialog::ShowThousands(const TString& digits) {
  if (thousands_text_) thousands_text_->SetLabel(digits);
  ShowCashAmount();
}

// The amount reads as every other sum of the game ("$10K", "$1.25M"), not
// as millions with a fixed point ("$0.01M").
void DealDialog::ShowCashAmount() {
  if (amount_text_) amount_text_->SetLabel(MoneyLabel(millions_ + thousands_));
}

// Carries and borrows between the two parts. 1000 and 1000 become 2000 and 0; 2000 and -10 become
// 1000 and 990. At both caps there is nothing to carry into, so the thousands stay at 990.
void DealDialog::RefreshThousandsText() {
  if (millions_ >= kMillionsCap && thousands_ >= kThousandsCap) {
    thousands_ = kThousandsCap;
  } else if (millions_ > 0 || thousands_ > 0) {
    if (thousands_ >= kMillion) {
      millions_ += kMillion;
      // Set before RefreshMillionsText, which already shows the sum of both parts.
      thousands_ = 0;
      RefreshMillionsText();
    } else if (thousands_ < 0) {
      millions_ -= kMillion;
      thousands_ = kThousandsCap;
      RefreshMillionsText();
    }
  } else {
    thousands_ = 0;
  }
  std::string s = thousands_ <= 0 ? std::string("00") : std::string(MoneyLabel(thousands_).CStr());
  // Shapes two digits for the place after the millions' point: a label "{$50}" would end as "05",
  // and "{$250}" as "25".
  if (thousands_ > 0 && thousands_ < 100) {
    ReplaceFirstInCash(s, "$", "$0");
    ReplaceFirstInCash(s, "0}", "}");
  } else if (thousands_ >= 100) {
    ReplaceFirstInCash(s, "0}", "}");
  }
  ShowThousands(TString(DealCashDigits(s).c_str()));
  RefreshRemaining();
}

void DealDialog::RefreshRemaining() {
  if (player_ == nullptr) return;
  const int32_t money = player_->GetMoney();
  // The cash left is never more than the player holds: 1500 with 200 offered leaves 1300, with
  // -200 it stays 1500.
  remaining_ = std::min(money, money - offer_.GetMoney());
  if (cash_text_) cash_text_->SetLabel(MoneyLabel(remaining_));
}

// Leaves the offer alone, and the next RefreshRemaining overwrites the figure. Holding 1500 with a
// change of -200 shows 1300.
void DealDialog::ShowCashAfterDeal(int32_t change) {
  if (player_ == nullptr) return;
  remaining_ = player_->GetMoney() + change;
  if (cash_text_) cash_text_->SetLabel(MoneyLabel(remaining_));
}

void DealDialog::UpdateCash() {
  if (player_ == nullptr) return;
  // Comes first, as the value and the cash left are both worked out from the offer. The owner is
  // told last, when all three agree.
  offer_.SetMoney(millions_ + thousands_);
  if (value_text_) value_text_->SetLabel(MoneyLabel(offer_.GetNominalValue()));
  RefreshRemaining();
  if (owner_) owner_->NotifyOfferChanged();
}
