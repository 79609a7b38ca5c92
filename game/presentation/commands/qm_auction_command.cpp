#include "game/presentation/commands/qm_auction_command.h"

#include "engine/render/animated_sprite.h"
#include "game/ai/ai.h"
#include "game/ai/auction_runner.h"
#include "game/ai/computer_choice_policy.h"
#include "game/base/shown_name.h"
#include "game/presentation/advisor.h"
#include "game/presentation/animated_sprites.h"
#include "game/presentation/commands/runner_poll.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/district_card_interface.h"
#include "game/view_interfaces/player_view2_interface.h"

// Sections: [Life] [Phases] [Window] [Bidding] [End] [Listeners and seat]

namespace {

// The advisor's countdown text and portrait by the silence since the last
// bid (above kCountdownAfterMs).
struct CountdownStep {
  uint32_t up_to_ms;
  const char* key;
  int portrait;
};
constexpr CountdownStep kCountdown[] = {
    {4000, "ui.auction.count3", Advisor::kPortraitCount3},
    {5000, "ui.auction.count2", Advisor::kPortraitCount2},
    {AuctionRunner::kCloseAfterMs, "ui.auction.count1", Advisor::kPortraitCount1},
};
constexpr CountdownStep kCountdownDone{UINT32_MAX, "ui.auction.done", Advisor::kPortraitAuctionDone};

}  // namespace

// [Life]

QMAuctionCommand::QMAuctionCommand(QMGameController* controller)
    : AuctionCommand(controller), frame_(controller), opening_answer_(HumanSeat::kBidNotYet) {}

QMAuctionCommand::~QMAuctionCommand() {
  // Disposed mid-auction (quit, restart, time up): no window may keep this
  // presenter; the views are touched only while their screen lives.
  const GameViews& views = frame_.Views();
  if (listening_ && views.auction != nullptr) views.auction->SetListener(nullptr);
  if (views.generic_dialog != nullptr && views.generic_dialog->GetListener() == this) {
    views.generic_dialog->SetListener(nullptr);
  }
  if (GameWindow* window = frame_.GetWindow()) {
    if (effect_shown_) window->RemoveOverlaySprite(effect_);
    if (bidding_shown_ && wait_state_ == kWaitBidding) EnableInterventionKeys(true);
  }
}

// [Phases]

bool QMAuctionCommand::BeginHuman() {
  Open(true);
  AuctionDialogInterface* dialog = frame_.Views().auction;
  if (GetMode() == kAuctionBankruptcy) {
    // The preset is the opening bid: the pop-up only flashes it.
    wait_state_ = kWaitStart;
    if (dialog != nullptr) {
      dialog->OpenBidPopupAt(GetStartingValue());
      dialog->CloseBidPopup();
    }
    StartBidding(GetStartingValue());
  } else {
    wait_state_ = kWaitBidPopup;
    if (dialog != nullptr) dialog->OpenBidPopup();
  }
  frame_.OfferHint(HintSlot::kAuction);
  frame_.OfferHint(HintSlot::kAuction2);
  frame_.OfferHint(HintSlot::kAuction3);
  if (GenericDialogInterface* generic = frame_.Views().generic_dialog) generic->SetListener(this);
  return true;
}

bool QMAuctionCommand::UpdateEither(bool human_opener) {
  switch (wait_state_) {
    case kWaitBidPopup:
      TakeOpenerButton();
      StepRunner();
      return false;
    case kWaitConfirm:
    case kWaitStart:
      StepRunner();
      return false;
    case kWaitBidding:
      UpdateBidding();
      if (wait_state_ != kWaitWinPopup) return false;
      [[fallthrough]];
    case kWaitWinPopup:
      // A computer opener's win pop-up waits only for a human who could
      // press its OK.
      if (!WinPopupClosed() && (human_opener || !NobodyToPress())) return false;
      if (Player* winner = Winner()) {
        PlayEffect();
        frame_.WriteLogLine(kLogAuctionWon, winner, {GetDistrict(), GetPrice()});
      }
      return true;
    default:
      return StepRunner();
  }
}

bool QMAuctionCommand::BeginAI() {
  // The opener's bid comes from the runner, which asks whether the bidding
  // may start (MayStartBidding) once it knows it.
  Open(false);
  wait_state_ = kWaitStart;
  return true;
}

// [Window]

void QMAuctionCommand::Open(bool human_opener) {
  frame_.HideInterventionButtons();
  if (!effect_) effect_ = MakeAnimationSprite(kEffectAnimation, TVec2(0.0f, 0.0f));
  const GameViews& views = frame_.Views();
  AuctionDialogInterface* dialog = views.auction;
  if (dialog == nullptr) {
    Log(kLogTrace, "%s", "Auction without an auction window: the humans do not bid");
    return;
  }
  dialog->ShowBidPopupReturnButton(human_opener && IsOpen());
  dialog->AttachInput();
  int kinds[4];
  for (int slot = 0; slot < 4; ++slot) {
    const Player* player = frame_.FindPlayer(slot);
    if (player == nullptr || !player->IsActive()) {
      kinds[slot] = AuctionDialogInterface::kSlotEmpty;
    } else {
      kinds[slot] = player->IsHuman() ? AuctionDialogInterface::kSlotHuman : AuctionDialogInterface::kSlotComputer;
    }
  }
  const Player* opener = GetCurrentPlayer();
  dialog->Open(kinds, opener != nullptr ? opener->GetIndex() : -1);
  dialog->ShowAuctionAmount(GetDistrict());
  dialog->UpdateNextBidText();
  dialog->SetListener(this);
  listening_ = true;
  if (DistrictCardInterface* card = views.district_card) {
    card->SetPosition(dialog->GetCardPosition());
    card->ShowTabs(DistrictCardInterface::kAllTabs, true);
    card->SetDistrict(GetDistrict());
  }
}

void QMAuctionCommand::TakeOpenerButton() {
  AuctionDialogInterface* dialog = frame_.Views().auction;
  if (dialog == nullptr) {
    // Nobody can type a bid: the smallest opens.
    StartBidding(kSmallestOpening);
    return;
  }
  if (!dialog->HasStarted()) return;
  if (dialog->IsStartPressed()) {
    dialog->CloseBidPopup();
    const int typed = dialog->GetTypedAmount();
    GameWindow* window = frame_.GetWindow();
    if (typed > kSmallestOpening && window != nullptr && window->ConfirmSpending(typed, GetCurrentPlayer())) {
      wait_state_ = kWaitConfirm;
    } else {
      StartBidding(typed);
    }
  } else if (dialog->IsReturnPressed() && IsOpen()) {
    dialog->CloseBidPopup();
    wait_state_ = kWaitFinished;
    opening_answer_ = -1;
  }
}

bool QMAuctionCommand::NobodyToPress() const {
  GameWindow* window = frame_.GetWindow();
  return window == nullptr || frame_.Views().auction == nullptr || window->IsFirstPlayerComputer();
}

bool QMAuctionCommand::WinPopupClosed() const {
  AuctionDialogInterface* dialog = frame_.Views().auction;
  return dialog == nullptr || dialog->IsReturnPressed();
}

// [Bidding]

void QMAuctionCommand::StartBidding(int opening_bid) {
  if (Advisor* advisor = frame_.GetAdvisor()) {
    advisor->ClearMessages();
    advisor->PlaceAtRest();
  }
  wait_state_ = kWaitBidding;
  bidding_shown_ = true;
  opening_answer_ = opening_bid;
  if (AuctionDialogInterface* dialog = frame_.Views().auction) dialog->StartBidding(opening_bid);
  frame_.WriteLogLine(kLogAuctionOpened, GetCurrentPlayer(), {GetDistrict(), opening_bid});
  EnableInterventionKeys(false);
}

void QMAuctionCommand::EnableInterventionKeys(bool enabled) const {
  GameWindow* window = frame_.GetWindow();
  if (window != nullptr && window->GetInterventionRequestManager()) {
    window->GetInterventionRequestManager()->SetEnabled(enabled);
  }
}

bool QMAuctionCommand::StepRunner() {
  if (runner_done_) return true;
  const bool first = poll_.first;
  runner_done_ = PollRunner(*frame_.GetController(), static_cast<AuctionCommand&>(*this), poll_, *this);
  // The runner stays where the policy made it until it is done.
  if (first) runner_ = frame_.GetController()->GetComputerPolicy().FindAuction(*this);
  if (runner_done_) runner_ = nullptr;
  // A press the runner did not take in its step is not kept for later.
  wished_bids_ = 0;
  if (runner_done_) {
    if (wait_state_ == kWaitBidding) {
      ShowCountdown(kCountdownDone.key, kCountdownDone.portrait);
      EndBidding();
    } else if (wait_state_ != kWaitWinPopup) {
      wait_state_ = kWaitFinished;
    }
  }
  return runner_done_;
}

void QMAuctionCommand::UpdateBidding() {
  if (StepRunner()) return;
  const uint32_t silence = runner_ != nullptr ? runner_->silence_ms() : 0;
  if (silence <= kCountdownAfterMs) return;
  for (const CountdownStep& step : kCountdown) {
    if (silence <= step.up_to_ms) {
      ShowCountdown(step.key, step.portrait);
      return;
    }
  }
}

void QMAuctionCommand::ShowCountdown(const char* key, int portrait) {
  Advisor* advisor = frame_.GetAdvisor();
  // Laid out again only when the count moves on.
  if (advisor == nullptr || (key == countdown_key_ && advisor->IsShown())) return;
  countdown_key_ = key;
  advisor->ClearMessages();
  advisor->AddMessage(key);
  advisor->SetPortrait(portrait);
  advisor->Show();
}

void QMAuctionCommand::EndBidding() {
  const GameViews& views = frame_.Views();
  if (views.auction != nullptr) views.auction->End();
  frame_.ShowLowerNotice();
  EnableInterventionKeys(true);
  if (views.generic_dialog != nullptr && views.generic_dialog->GetListener() == this) {
    views.generic_dialog->SetListener(nullptr);
  }
  if (views.auction != nullptr) views.auction->ShowWinner(Winner(), GetDistrict());
  wait_state_ = kWaitWinPopup;
}

// [End]

void QMAuctionCommand::PlayEffect() {
  GameWindow* window = frame_.GetWindow();
  BoardViewInterface* board = frame_.GetBoard();
  if (!effect_ || window == nullptr || board == nullptr || GetDistrict() == nullptr) return;
  const CityCell cell = board->GetDistrictAnchorCell(GetDistrict()->GetId());
  const TVec2 point = board->DistrictCellToScreen(cell.x, cell.y);
  effect_->GetDrawParams().matrix.row[2] = TVec3(point, 1.0f);
  effect_->SetVisible(true);
  effect_->Play(kEffectFunction);
  window->AddOverlaySprite(effect_);
  effect_shown_ = true;
}

bool QMAuctionCommand::Finish() {
  if (!finish_tidied_) {
    finish_tidied_ = true;
    frame_.RestoreInterventionButtons(GetCurrentPlayer());
    Player* winner = Winner();
    if (BoardViewInterface* board = frame_.GetBoard(); board != nullptr && winner != nullptr) {
      board->PlayPlayerMoverAnimation(winner->GetIndex(), BoardViewInterface::kMoverHappy);
    }
    // The results are the runner's: the window's highest bid may be an
    // earlier auction's when this one was given up.
    const GameViews& views = frame_.Views();
    if (views.auction != nullptr) {
      views.auction->SetListener(nullptr);
      views.auction->Close();
    }
    listening_ = false;
    if (Advisor* advisor = frame_.GetAdvisor()) {
      advisor->SetPortrait(Advisor::kPortraitAdvisor);
      advisor->ClearMessages();
    }
    if (views.district_card != nullptr) views.district_card->Hide();
  }
  if (!effect_shown_) return true;
  // The effect plays on the engine's clock; the game waits for it no longer
  // than it lasts in game time, so a screen whose clock stands still does
  // not hold the game.
  if (effect_ && !HasFinishedPlaying(*effect_) && effect_waited_ms_ < kEffectLongestMs) {
    effect_waited_ms_ += frame_.GetController()->GetLastDelta();
    return false;
  }
  effect_->SetVisible(false);
  if (GameWindow* window = frame_.GetWindow()) window->RemoveOverlaySprite(effect_);
  effect_shown_ = false;
  return true;
}

Player* QMAuctionCommand::Winner() const { return runner_done_ ? frame_.FindPlayer(GetWinner()) : nullptr; }

int QMAuctionCommand::LimitOf(const Player& bidder) const {
  return GetMode() == kAuctionBankruptcy ? bidder.GetMoney() : bidder.GetWorth();
}

// [Listeners and seat]

bool QMAuctionCommand::OnBid(int slot, int amount) {
  if (shown_bid_ >= 0) {
    // The runner's own bid, shown in the window.
    if (amount != shown_bid_) {
      Log(kLogWarning, "Auction window bids %d where the auction recorded %d", amount, shown_bid_);
    }
    OnBidAccepted();
    return true;
  }
  const Player* bidder = frame_.FindPlayer(slot);
  if (bidder == nullptr) {
    Log(kLogTrace, "Auction bid for slot %d without a player refused", slot);
    return false;
  }
  if (LimitOf(*bidder) < amount) {
    frame_.ShowLowerNotice(PresenterFrame::Text("negbal.auction", ShownName(*bidder)));
    return false;
  }
  // The runner places it at its next step, and it is shown then. The
  // window shows the book's next bid, updated as each bid is placed.
  wished_bids_ |= 1u << slot;
  wished_amounts_[slot] = runner_ != nullptr ? runner_->book().NextBid() : amount;
  return false;
}

void QMAuctionCommand::SayBidTooLate(const Player& bidder, int next_bid) const {
  frame_.ShowLowerNotice(
      PresenterFrame::Text("negbal.auctionlate", ShownName(bidder), TString(FormatMoney(next_bid).c_str())));
  if (AuctionDialogInterface* dialog = frame_.Views().auction) dialog->UpdateNextBidText();
}

void QMAuctionCommand::OnBidAccepted() {
  countdown_key_ = nullptr;
  if (Advisor* advisor = frame_.GetAdvisor()) {
    advisor->SetPortrait(Advisor::kPortraitAdvisor);
    advisor->ClearMessages();
    advisor->PlaceAtRest();
  }
}

void QMAuctionCommand::OnDialogResult(int button) {
  if (wait_state_ != kWaitConfirm) return;
  AuctionDialogInterface* dialog = frame_.Views().auction;
  if (button == 0) {
    StartBidding(dialog != nullptr ? dialog->GetTypedAmount() : kSmallestOpening);
  } else {
    wait_state_ = kWaitBidPopup;
    if (dialog != nullptr) dialog->OpenBidPopup();
  }
}

int QMAuctionCommand::OpeningBid(const AuctionCommand&, Player&) { return opening_answer_; }

bool QMAuctionCommand::WantsToBid(const AuctionCommand&, Player& bidder, int next_bid, int) {
  const int seat = bidder.GetIndex();
  if (seat < 0 || seat >= 4) return false;
  const uint32_t bit = 1u << seat;
  const bool wished = (wished_bids_ & bit) != 0;
  wished_bids_ &= ~bit;
  if (!wished) return false;
  // A press bids what the window showed: the runner asks the humans before
  // anyone else bids in the frame, so the price has risen only when another
  // human's press of the same moment came first, and the player has not
  // agreed to the new one.
  if (wished_amounts_[seat] == next_bid) return true;
  SayBidTooLate(bidder, next_bid);
  return false;
}

bool QMAuctionCommand::MayStartBidding(const AuctionCommand&, int opening_bid) {
  // A computer opener's bid is its own: the humans' bid pop-up ("Your
  // opening bid") is not theirs to start, and the window shows the bid.
  StartBidding(opening_bid);
  return true;
}

void QMAuctionCommand::OnBidPlaced(const AuctionCommand&, const Player& bidder, int amount) {
  AuctionDialogInterface* dialog = frame_.Views().auction;
  if (dialog == nullptr) {
    OnBidAccepted();
    return;
  }
  shown_bid_ = amount;
  dialog->Bid(bidder.GetIndex());
  shown_bid_ = -1;
}
