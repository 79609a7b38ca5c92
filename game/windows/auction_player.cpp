/*
 * Drives one bidder slot's child windows from a fixed table of looks. SetState and SetLeading
 * store their value first and then run ShowLook, which picks the row from both. Bind ends in the
 * empty state, so a fresh slot shows none of its children.
 */
#include "game/windows/auction_player.h"

#include "engine/windows/button.h"
#include "engine/windows/text.h"
#include "game/rules/money_text.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kSlotOwner = "AuctionPlayer";

// Which children a state shows: button, disabled look, bid text, press text.
struct SlotLook {
  bool button, disabled, bid, press;
};
// Indexed by the State value, so the rows must keep the enum's order.
constexpr SlotLook kLooks[] = {
    {true, false, true, true},     // human
    {false, true, true, false},    // computer
    {false, false, false, false},  // nobody
    {false, true, false, false},   // closed
};

}  // namespace

void AuctionPlayer::Bind(TWindow* root) {
  // Slots count from 0, window names from 1: slot 0 binds "btn_slot1".
  const int n = slot_ + 1;
  button_ = BindTypedChild<TButton>(root, kSlotOwner, TString::Format("btn_slot%d", n).CStr());
  disabled_ = BindChild(root, kSlotOwner, TString::Format("slot%d_disabled", n).CStr());
  bid_text_ = BindTypedChild<TText>(root, kSlotOwner, TString::Format("slot%d_bidtext", n).CStr());
  press_text_ = BindTypedChild<TText>(root, kSlotOwner, TString::Format("slot%d_presstext", n).CStr());
  SetState(kEmpty);
}

void AuctionPlayer::SetState(int32_t state) {
  state_ = state;
  ShowLook();
}

void AuctionPlayer::SetLeading(bool leading) {
  leading_ = leading;
  ShowLook();
}

void AuctionPlayer::ShowLook() {
  // Guards the table index: a state outside 0..3 is stored but changes no window.
  if (state_ < kHuman || state_ > kClosed) return;
  // A leading human (state 0) reads row 1, losing button and press text but keeping the bid.
  const SlotLook& look = kLooks[state_ == kHuman && leading_ ? kComputer : state_];
  SetWindowShown(button_, look.button);
  SetWindowShown(disabled_, look.disabled);
  SetWindowShown(bid_text_, look.bid);
  SetWindowShown(press_text_, look.press);
}

void AuctionPlayer::SetBid(int bid) {
  bid_ = bid;
  if (bid_text_) bid_text_->SetLabel(TString(FormatMoney(bid).c_str()));
}
