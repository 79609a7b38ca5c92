/*
 * Keeps the bid as a number, amount_, beside the digits typed so far, and splits an amount into
 * its two display texts. Key edits the digits and ReadDigits works the amount out again from them,
 * while Step changes the amount alone.
 */
#include "game/windows/typed_bid.h"

#include "engine/foundation/event.h"
#include "game/rules/money_text.h"
#include "game/windows/window_parts.h"

namespace {

void EraseFirst(TString& text, const char* what) { text.Replace(what, ""); }

// The money text without its currency and unit marks.
void StripMarks(TString& text) {
  EraseFirst(text, "{");
  EraseFirst(text, "}");
  EraseFirst(text, "$");
}

}  // namespace

void TypedBid::Reset() {
  amount_ = kMinimum;
  digits_.clear();
}

void TypedBid::Step(int delta) {
  const int64_t stepped = int64_t{amount_} + delta;
  if (stepped > kMaximum) return;
  amount_ = stepped < kMinimum ? kMinimum : static_cast<int>(stepped);
}

bool TypedBid::Key(int8_t key) {
  if (key >= '0' && key <= '9') {
    if (digits_.size() < kMaxDigits) digits_.push_back(static_cast<char>(key));
  } else if (key == kKeyBackspace || key == kKeyDelete) {
    if (!digits_.empty()) digits_.pop_back();
  } else {
    return false;
  }
  ReadDigits();
  return true;
}

// "2", "5" reads as "250". No digits, or a leading zero, reads as 0, so the minimum applies and
// the digits are dropped.
void TypedBid::ReadDigits() {
  // Each digit stands for ten thousands; five digits and the "0" fit.
  amount_ = std::stoi(digits_ + "0");
  if (amount_ < kMinimum) {
    amount_ = kMinimum;
    digits_.clear();
  }
}

TString TypedBid::MillionsText(int amount) {
  const int millions = amount > 999 ? amount / 1000 : 0;
  if (millions < 1) return TString("0");
  TString text = MoneyLabel(millions);
  StripMarks(text);
  return text;
}

TString TypedBid::ThousandsText(int amount) {
  const int rest = amount > 999 ? amount % 1000 : amount;
  if (rest <= 0) return TString("00");
  TString text = MoneyLabel(rest);
  // Both replacements use the marks as anchors, so they must run before StripMarks. A rest of 50
  // gains a leading zero here.
  if (rest < 100) text.Replace("$", "$0");
  text.Replace("0}", "}");
  StripMarks(text);
  return text;
}
