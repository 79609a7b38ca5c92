/*
 * Keeps the on-screen state of one auction from opening to result. Open sets the seats and the
 * opener, the bid pop-up collects an amount in typed_, StartBidding makes it the first bid, Bid
 * raises it, and End and ShowWinner finish. phase_ decides whether bids count, while button_word_
 * holds the last button event for a presenter to poll. The highest bid has no field of its own: it
 * is read from the slot that highest_slot_ names, so the slot's bid and that index have to change
 * together before anything is redrawn.
 */
#include "game/windows/auction_dialog.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"
#include "game/ai/auction_runner.h"
#include "game/base/game_screen.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/base/typed_child.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/player_textures.h"
#include "game/windows/window_parts.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr const char* kAuctionOwner = "AuctionDialog";
const TVec4 kNobodyColor{1.0f, 1.0f, 1.0f, 1.0f};

// Scales channels of 0 to 255 down to 0 to 1, so 75 becomes about 0.294; alpha is full.
TVec4 SeatColor(int r, int g, int b) { return TVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

void SetIcon(TImage* image, const std::shared_ptr<TTexture>& texture) {
  if (image) image->SetImage(texture, 1.0f);
}

int MoverOf(const Player& player) { return static_cast<int>(player.GetData()->mover_type()); }

}  // namespace

const std::array<TVec4, AuctionDialog::kSlotCount>& AuctionDialog::SeatColors() {
  // Built at the first call, so its use does not depend on the order in which files set up their
  // globals.
  static const std::array<TVec4, kSlotCount> colors = {SeatColor(71, 12, 12), SeatColor(30, 58, 8),
                                                       SeatColor(75, 72, 9), SeatColor(10, 39, 86)};
  return colors;
}

AuctionDialog::AuctionDialog() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnAuctionButtonBid", this, &AuctionDialog::OnButtonBid);
    bindings_.Add(L, "OnAuctionButtonInitialBid", this, &AuctionDialog::OnButtonInitialBid);
    bindings_.Add(L, "OnAuctionButtonStart", this, &AuctionDialog::OnButtonStart);
    bindings_.Add(L, "OnAuctionButtonReturn", this, &AuctionDialog::OnButtonReturn);
    bindings_.Add(L, "OnAuctionWinButtonOK", this, &AuctionDialog::OnWinButtonOK);
  }
}

// The screen's list holds a plain pointer to this dialog, which must be gone from it before the
// dialog is.
AuctionDialog::~AuctionDialog() { DetachInput(); }

TWindow* AuctionDialog::Create() { return new AuctionDialog(); }

void AuctionDialog::Init(TWindowStyle* style) {
  screen_ = FindGameScreen(this);
  TWindow::Init(style);
}

void AuctionDialog::PostInit(TWindowStyle* style) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    slots_[static_cast<size_t>(slot)].Bind(this);
    // The layout counts from 1: slot 0 has the token "slot1_mover".
    TImage* token = BindTypedChild<TImage>(this, kAuctionOwner, TString::Format("slot%d_mover", slot + 1).CStr());
    SetWindowShown(token, false);
    tokens_[static_cast<size_t>(slot)] = token;
  }
  next_value_ = BindTypedChild<TText>(this, kAuctionOwner, "nextbid_value");
  highest_token_ = BindTypedChild<TImage>(this, kAuctionOwner, "highestbid_mover");
  SetWindowShown(highest_token_, false);
  highest_frame_ = BindTypedChild<TImage>(this, kAuctionOwner, "highestbid_frame");
  highest_value_ = BindTypedChild<TText>(this, kAuctionOwner, "highestbid_value");
  // Without a style the card position stays at 0, 0.
  if (style) card_position_ = TPoint{style->GetInt("card_x", 0), style->GetInt("card_y", 0)};
  // The pop-ups may not be bound yet at this point, which is why the two Bind methods below hide
  // theirs themselves.
  Close();
  TWindow::PostInit(style);
}

void AuctionDialog::BindBidPopup(TWindow* popup) {
  bid_popup_ = popup;
  SetWindowShown(popup, false);
  amount_text_ = BindTypedChild<TText>(popup, kAuctionOwner, "auction_amount");
  // The two parts' digits only where a layout has them: the shipped one
  // shows the whole amount.
  typed_millions_ = FindTyped<TText>(popup, "bidpopup_valueM");
  typed_thousands_ = FindTyped<TText>(popup, "bidpopup_valueK");
  typed_amount_ = BindTypedChild<TText>(popup, kAuctionOwner, "bidpopup_value");
  return_button_ = BindTypedChild<TButton>(popup, kAuctionOwner, "btn_return");
  static constexpr const char* kStepNames[] = {"btn_plusK", "btn_minusK", "btn_plusM", "btn_minusM"};
  for (size_t i = 0; i < step_buttons_.size(); ++i) {
    step_buttons_[i] = BindTypedChild<TButton>(popup, kAuctionOwner, kStepNames[i]);
  }
}

void AuctionDialog::BindWinPopup(TWindow* popup) {
  win_popup_ = popup;
  SetWindowShown(popup, false);
  win_token_ = BindTypedChild<TImage>(popup, kAuctionOwner, "auctionwin_playericon");
  win_text_ = BindTypedChild<TText>(popup, kAuctionOwner, "auctionwin_text");
}

// [Opening and the bid pop-up]

void AuctionDialog::Open(const int (&slot_kinds)[4], int opener_slot) {
  for (int slot = 0; slot < kSlotCount; ++slot) slots_[static_cast<size_t>(slot)].SetState(slot_kinds[slot]);
  Show();
  SetWindowShown(win_popup_, false);
  typed_.Reset();
  // The last auction's OK must not read as this one's.
  button_word_ = kNoButton;
  // A slot outside the four, or an empty seat, opens with nobody ahead.
  const bool in_range = opener_slot >= 0 && opener_slot < kSlotCount;
  // An opener of -1 is the regular way to say nobody and is not traced; other numbers outside 0 to
  // 3 are traced and then treated the same.
  if (!in_range && opener_slot != -1) TraceLog("AuctionDialog::Open: starting slot %d refused\n", opener_slot);
  starting_slot_ = in_range && slot_kinds[opener_slot] != AuctionPlayer::kEmpty ? opener_slot : -1;
  // The opener leads before any bid is made, so its own slot offers no bid and the others have to
  // beat its amount.
  highest_slot_ = starting_slot_;
  MarkLeader();
  RedrawTyped();
}

void AuctionDialog::ShowAuctionAmount(const District* district) {
  if (amount_text_ && district) amount_text_->SetLabel(MoneyLabel(district->GetPrice()));
}

void AuctionDialog::UpdateNextBidText() {
  if (next_value_) next_value_->SetLabel(TString(FormatMoney(GetNextBid()).c_str()));
}

void AuctionDialog::OpenBidPopup() {
  // Outside the bidding phase seat keys make no bid, so typing in the pop-up cannot raise one.
  phase_ = kPhaseBidPopup;
  Hide();
  SetWindowShown(bid_popup_, true);
  RedrawTyped();
  for (TButton* button : step_buttons_) SetWindowShown(button, true);
  // Replaces any earlier press, so HasStarted stays false until Start or Return is pressed.
  button_word_ = kPopupOpened;
}

void AuctionDialog::OpenBidPopupAt(int amount) {
  typed_.Set(amount);
  OpenBidPopup();
  // Has to come after OpenBidPopup, which shows the step buttons.
  for (TButton* button : step_buttons_) SetWindowShown(button, false);
}

void AuctionDialog::CloseBidPopup() {
  // The typed amount is left as it is, so StartBiddingWithTypedAmount can still use it after the
  // pop-up has closed.
  SetWindowShown(bid_popup_, false);
  Show();
}

void AuctionDialog::ShowBidPopupReturnButton(bool shown) { SetWindowShown(return_button_, shown); }

void AuctionDialog::AttachInput() {
  if (!screen_) return;
  screen_->AddInputListener(this);
  attached_ = true;
}

void AuctionDialog::DetachInput() {
  // The Return button, End and the destructor all come here; once the first has detached, the flag
  // makes the later calls do nothing.
  if (!screen_ || !attached_) return;
  screen_->RemoveInputListener(this);
  attached_ = false;
}

void AuctionDialog::RedrawTyped() {
  if (typed_millions_) typed_millions_->SetLabel(TypedBid::MillionsText(typed_.Get()));
  if (typed_thousands_) typed_thousands_->SetLabel(TypedBid::ThousandsText(typed_.Get()));
  // As the slots and the highest bid will read it: "$10K", not "$0.01M".
  if (typed_amount_) typed_amount_->SetLabel(MoneyLabel(typed_.Get()));
}

// [Bidding]

const Player* AuctionDialog::PlayerAt(int slot) const {
  // Null without a model and for seats beyond the player count: in a game of two, slots 2 and 3
  // have no player.
  return model_ && slot >= 0 && slot < model_->GetPlayerCount() ? model_->GetPlayer(slot) : nullptr;
}

// Gives the opening bid to the starting slot and 0 to the others. With no starting slot the
// opening bid goes unused and the auction begins at 0 with nobody ahead. The slots must be filled
// before the redraws, which read the highest bid out of them.
void AuctionDialog::StartBidding(int opening_bid) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    TImage* token = tokens_[static_cast<size_t>(slot)];
    const Player* player = PlayerAt(slot);
    if (player) SetIcon(token, GetPlayerIconTexture(MoverOf(*player), 0));
    SetWindowShown(token, player != nullptr);
    // A seat without a player gets null, which also drops the token left from an earlier auction.
    leader_tokens_[static_cast<size_t>(slot)] = player ? GetPlayerIconTexture(MoverOf(*player), 1) : nullptr;
    slots_[static_cast<size_t>(slot)].SetBid(slot == starting_slot_ ? opening_bid : 0);
  }
  RedrawHighestBid();
  UpdateNextBidText();
  phase_ = kPhaseBidding;
}

void AuctionDialog::Bid(int slot) {
  // Button clicks and seat keys that arrive before the bidding opens or after End are dropped
  // here.
  if (phase_ != kPhaseBidding) return;
  if (slot < 0 || slot >= kSlotCount) {
    TraceLog("AuctionDialog::Bid: slot %d refused\n", slot);
    return;
  }
  // The highest bidder would only outbid itself.
  if (slot == highest_slot_) return;
  // Worked out while the old leader still stands, since the next bid depends on highest_slot_ and
  // that slot's bid.
  const int amount = GetNextBid();
  // The listener is asked before anything changes, so a refused bid leaves slots, leader and texts
  // as they were.
  if (listener_ && !listener_->OnBid(slot, amount)) return;
  slots_[static_cast<size_t>(slot)].SetBid(amount);
  highest_slot_ = slot;
  MarkLeader();
  RedrawHighestBid();
  UpdateNextBidText();
  // The sound climbs with each 10,000 of the bid and stops at the last one: 5,000 gives band 0 and
  // sound 4, 25,000 gives band 2 and sound 6, and from 40,000 on it is sound 8.
  const int band = amount / 10000;
  PlaySound(band >= kLastBidSound - kFirstBidSound ? kLastBidSound : kFirstBidSound + (band < 0 ? 0 : band));
}

void AuctionDialog::MarkLeader() {
  // Goes over all the slots, so the former leader gets its bid button back in the same pass. With
  // highest_slot_ at -1 no slot leads.
  for (AuctionPlayer& slot : slots_) slot.SetLeading(slot.GetSlot() == highest_slot_);
}

int AuctionDialog::GetHighestBid() const {
  return highest_slot_ >= 0 ? slots_[static_cast<size_t>(highest_slot_)].GetBid() : 0;
}

int AuctionDialog::GetBidStep() const { return AuctionBook::BidStep(GetHighestBid(), highest_slot_ >= 0); }

int AuctionDialog::GetNextBid() const {
  // A fresh book is started from the current leader and bid at every call, so there is no second
  // record of the auction to keep in step with the slots.
  AuctionBook book;
  book.Start(highest_slot_, GetHighestBid());
  return book.NextBid();
}

void AuctionDialog::RedrawHighestBid() {
  // Nobody ahead shows a zero amount in white with frame 0.
  if (highest_slot_ < 0) {
    if (highest_value_) {
      highest_value_->SetLabel(TString(FormatMoney(0).c_str()));
      highest_value_->SetColor(kNobodyColor);
    }
    SetIcon(highest_frame_, FrameTexture(0));
    return;
  }
  if (highest_value_) {
    highest_value_->SetLabel(TString(FormatMoney(GetHighestBid()).c_str()));
    highest_value_->SetColor(SeatColors()[static_cast<size_t>(highest_slot_)]);
  }
  const std::shared_ptr<TTexture>& token = leader_tokens_[static_cast<size_t>(highest_slot_)];
  if (token) SetIcon(highest_token_, token);
  // A leader without a token picture has the token hidden, so the previous leader's picture does
  // not stay beside the new bid.
  SetWindowShown(highest_token_, token != nullptr);
  // Frame 0 is for nobody, so the seats are shifted by one: slot 2 uses "hud/ico_bidframe_03".
  SetIcon(highest_frame_, FrameTexture(highest_slot_ + 1));
}

// Takes n from 0 to 4. The reference points into frames_ and is good as long as the dialog lives.
// An entry still null after a load is tried again at the next call.
const std::shared_ptr<TTexture>& AuctionDialog::FrameTexture(int n) {
  std::shared_ptr<TTexture>& frame = frames_[static_cast<size_t>(n)];
  if (!frame) frame = TTexture::Get(TString::Format("hud/ico_bidframe_0%d", n));
  return frame;
}

bool AuctionDialog::OnKey(int8_t key) {
  // The typed amount gets the key first in every phase, and returning false leaves the key to
  // other listeners as well.
  if (typed_.Key(key)) {
    RedrawTyped();
    return false;
  }
  if (phase_ != kPhaseBidding) return false;
  // Small letters count as capitals, so 'q' bids for the seat with 'Q'; other keys are compared
  // unchanged.
  const int8_t upper = key >= 'a' && key <= 'z' ? static_cast<int8_t>(key - 'a' + 'A') : key;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Another seat's key (a computer's) is left to others.
    if (upper != kSeatKeys[static_cast<size_t>(slot)]) continue;
    if (slots_[static_cast<size_t>(slot)].GetState() != AuctionPlayer::kHuman) return false;
    // The key counts as consumed even if Bid does nothing, as when this seat already leads or the
    // listener refuses.
    Bid(slot);
    return true;
  }
  return false;
}

bool AuctionDialog::OnKeyDown(int8_t key, int modifiers) {
  (void)modifiers;
  return OnKey(key);
}

// [The end]

void AuctionDialog::End() {
  PlaySound(kEndSound);
  DetachInput();
  for (AuctionPlayer& slot : slots_) {
    // Seats in other states, such as empty ones, keep their state.
    if (slot.GetState() == AuctionPlayer::kHuman || slot.GetState() == AuctionPlayer::kComputer) {
      slot.SetState(AuctionPlayer::kClosed);
    }
  }
  // Stops further bids, while the leader and its bid stay in place for ShowWinner to read.
  phase_ = kPhaseEnded;
}

void AuctionDialog::ShowWinner(const Player* winner, const District* district) {
  if (!winner) {
    // With no winner there is no pop-up and no OK to press, so the word is set as if it had been;
    // a presenter waiting for IsReturnPressed can go on.
    button_word_ = kReturnPressed;
    Close();
    return;
  }
  SetWindowShown(win_popup_, true);
  SetIcon(win_token_, GetPlayerIconTexture(MoverOf(*winner), 1));
  if (win_text_) {
    const TString name = ShownName(*winner);
    const TString place = district ? LocalText(district->GetNameKey().c_str()) : TString();
    // The price shown is the highest bid as it still stands in the leader's slot, so nothing may
    // reset the slots before this.
    win_text_->SetLabel(LocalText("ui.auction.result", name, place, TString(FormatMoney(GetHighestBid()).c_str())));
  }
}

// Takes down all three windows and the typed digits but leaves phase_ and button_word_ alone, so a
// press can still be polled after the dialog has gone from the screen. Open clears the word for
// the next auction.
void AuctionDialog::Close() {
  Hide();
  SetWindowShown(bid_popup_, false);
  SetWindowShown(win_popup_, false);
  typed_.ClearDigits();
}

// [Script functions]

void AuctionDialog::OnButtonBid(int slot) { Bid(slot); }

void AuctionDialog::OnButtonInitialBid(int delta) {
  // Changes only the typed amount; no bid exists until StartBidding is called with it.
  typed_.Step(delta);
  RedrawTyped();
}

void AuctionDialog::OnButtonReturn() {
  // Records the press and stops listening for keys, but closes no window; the bid pop-up stays up
  // until CloseBidPopup or Close.
  button_word_ = kReturnPressed;
  DetachInput();
}

void AuctionDialog::OnWinButtonOK() {
  button_word_ = kReturnPressed;
  Close();
}
