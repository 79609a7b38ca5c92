#pragma once
// QMAuctionCommand: the auction of one district in the auction window. The
// bidding itself is the computer players' AuctionRunner, run through the
// controller's ComputerChoicePolicy frame after frame exactly as in the
// simulator; this presenter is the runner's seat for the humans (their
// opening bid from the bid pop-up, their bids from the window's slots and
// keys) and shows what the runner does: every recorded bid in the window,
// the advisor's countdown from the third silent second on, the winner's
// pop-up and the purchase effect over the district.
//
// Wait states: 2 the human opener's bid pop-up, 1 its spending
// confirmation, 3 a computer opener choosing its bid, 4 bidding,
// 5 the win pop-up, 6 finished (returned, or nothing to auction).
#include <cstdint>
#include <memory>

#include "game/ai/human_seat.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/auction_command.h"
#include "game/rules/choice_policy.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"

class AuctionRunner;
class QMGameController;
class TAnimatedSprite;

class QMAuctionCommand : public AuctionCommand,
                         public AuctionDialogListener,
                         public GenericDialogListener,
                         public PassiveSeat {
 public:
  enum WaitState : int {
    kWaitNone = 0,
    kWaitConfirm = 1,
    kWaitBidPopup = 2,
    kWaitStart = 3,
    kWaitBidding = 4,
    kWaitWinPopup = 5,
    kWaitFinished = 6,
  };
  static constexpr const char* kEffectAnimation = "characters/BuyingFX/buyingfx";
  static constexpr const char* kEffectFunction = "DoAnim";
  // The effect's length (about a second) with some slack, in game ms.
  static constexpr uint32_t kEffectLongestMs = 1500;
  // The opening bid a human cannot go below.
  static constexpr int kSmallestOpening = 10;
  // The countdown's texts start after this much silence.
  static constexpr uint32_t kCountdownAfterMs = 3000;
  static constexpr int kLogAuctionOpened = 16;
  static constexpr int kLogAuctionWon = 17;

  explicit QMAuctionCommand(QMGameController* controller);
  ~QMAuctionCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override { return UpdateEither(true); }
  bool EndHuman() override { return Finish(); }
  bool BeginAI() override;
  bool UpdateAI() override { return UpdateEither(false); }
  bool EndAI() override { return Finish(); }

  // AuctionDialogListener: a human's bid from the window is checked against
  // the bidder's means and handed to the runner at its next step, for the
  // amount the window showed (a computer's bid in between makes it lapse);
  // a bid the runner recorded is let through.
  bool OnBid(int slot, int amount) override;
  // GenericDialogListener: the opening bid's spending confirmation.
  void OnDialogResult(int button) override;

  // HumanSeat.
  int OpeningBid(const AuctionCommand& auction, Player& opener) override;
  bool WantsToBid(const AuctionCommand& auction, Player& bidder, int next_bid, int limit) override;
  bool MayStartBidding(const AuctionCommand& auction, int opening_bid) override;
  void OnBidPlaced(const AuctionCommand& auction, const Player& bidder, int amount) override;

  int GetWaitState() const { return wait_state_; }
  const std::shared_ptr<TAnimatedSprite>& GetEffectSprite() const { return effect_; }

 private:
  // The Update phase of either opener.
  bool UpdateEither(bool human_opener);
  // Both openers: the window, its listener, the card.
  void Open(bool human_opener);
  // The human opener's pop-up: Start (with the spending confirmation) or
  // Return.
  void TakeOpenerButton();
  // No human can press the pop-ups' buttons: no window, or the game's first
  // player is a computer player.
  bool NobodyToPress() const;
  bool WinPopupClosed() const;
  // The window's bidding from the opening bid; the log line; no intervention
  // keys meanwhile.
  void StartBidding(int opening_bid);
  // No intervention keys while the bidding runs.
  void EnableInterventionKeys(bool enabled) const;
  // One frame of the runner; true once it has written the result.
  bool StepRunner();
  // The bidding frame: the runner, then the countdown or the end.
  void UpdateBidding();
  void ShowCountdown(const char* key, int portrait);
  void EndBidding();
  // The advisor back where it stands after a bid.
  void OnBidAccepted();
  // A press refused because another bid came first: said with the price
  // now, which the window shows.
  void SayBidTooLate(const Player& bidder, int next_bid) const;
  void PlayEffect();
  bool Finish();
  // The bidder's limit: worth for a declined district, cash otherwise.
  int LimitOf(const Player& bidder) const;
  Player* Winner() const;

  PresenterFrame frame_;
  ChoicePoll poll_;
  int wait_state_ = kWaitNone;
  bool runner_done_ = false;
  // The policy's runner of this auction while it runs (not owned).
  const AuctionRunner* runner_ = nullptr;
  // The human opener's answer for the runner: kBidNotYet until chosen.
  int opening_answer_;
  // Seats whose human pressed to bid since the runner's last step, and the
  // next bid of the book (the one the window shows) when each pressed.
  uint32_t wished_bids_ = 0;
  int wished_amounts_[4] = {};
  // The amount of the runner's bid being shown in the window, else -1.
  int shown_bid_ = -1;
  bool bidding_shown_ = false;
  // The countdown text the advisor shows (null: none).
  const char* countdown_key_ = nullptr;
  bool listening_ = false;
  std::shared_ptr<TAnimatedSprite> effect_;
  bool effect_shown_ = false;
  uint32_t effect_waited_ms_ = 0;
  bool finish_tidied_ = false;
};
