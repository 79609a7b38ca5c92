// The highest bidder's Bid, end to end: the program's own start-up and
// main routine over the project's assets, the game in save slot 1 resumed
// by "Continue" at the human seat's turn, every move and press sent through
// the X server's test extension. The seat rolls onto a district nobody
// owns, sends it to auction and opens the bidding at the pop-up's amount;
// the computer player has nothing to bid with, so the seat leads
// throughout. Its slot must then offer no Bid by either of its inputs: the
// button is not shown, so a press where it stands reaches nothing, and the
// seat's key, which the window takes whether the button shows or not, asks
// the auction for no bid: the seat would outbid itself.
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/windows/auction_dialog.h"
#include "game/windows/buy_view.h"
#include "src/tests/end/steady_press.h"

namespace {

using namespace steady_press;

// Hears every bid the auction window asks of the auction and passes it on.
class BidTap : public AuctionDialogListener {
 public:
  bool OnBid(int slot, int amount) override {
    asked_slots.push_back(slot);
    return inner != nullptr && inner->OnBid(slot, amount);
  }

  AuctionDialogListener* inner = nullptr;
  std::vector<int> asked_slots;
};

struct LeadRun {
  std::vector<std::string> steps;
  std::string failure;
  // The seat's Bid showed while it led.
  bool bid_offered_to_leader = false;
  // Between the auction window and the auction while the seat leads.
  BidTap tap;
  int highest_slot = -2;
  int highest_bid = -1;
};
LeadRun* g_lead = nullptr;

AuctionDialogInterface* AuctionWindow() {
  GameWindow* screen = Screen();
  return screen ? screen->GetViews().auction : nullptr;
}

class LeadingSeat : public ScreenSeat {
 public:
  explicit LeadingSeat(TPlatform* platform) : ScreenSeat(platform, &g_lead->failure) {}

 protected:
  bool Play(TWindowManager& window_manager, Clock::time_point now) override {
    TWindowManager* manager = &window_manager;
    auto* auction = Pending<QMAuctionCommand>();
    const int waits = auction != nullptr ? auction->GetWaitState() : QMAuctionCommand::kWaitNone;
    switch (stage_) {
      case kMenu:
        return Next(WindowCentre(ShownChild(manager, "btn.continue")), "continue", kRoll);
      case kRoll: {
        auto* roll = Pending<QMDiceRollCommand>();
        const bool ready = roll != nullptr && roll->GetStep() == QMDiceRollCommand::kWaitForClick;
        return Next(ready ? WindowCentre(ShownChild(manager, "Btn_ActionBar_DiceRoll")) : kNowhere, "roll",
                    kAuction);
      }
      case kAuction: {
        auto* buy = Pending<QMBuyChoiceCommand>();
        const bool ready = buy != nullptr && buy->GetWaitState() == QMBuyChoiceCommand::kWaitingForButton;
        return Next(ready ? AuctionButtonCentre() : kNowhere, "auction", kStart);
      }
      case kStart:
        return Next(waits == QMAuctionCommand::kWaitBidPopup ? WindowCentre(ShownChild(manager, "btn_start"))
                                                             : kNowhere,
                    "start", kLeading);
      case kLeading: {
        // Where the seat's Bid stands, shown or not.
        TModalWindow* top = manager->GetTopModal();
        TWindow* bid = top ? top->FindChild("btn_slot1", -1) : nullptr;
        const bool bidding = waits == QMAuctionCommand::kWaitBidding && bid != nullptr;
        if (bidding) TapBids();
        if (bidding && bid->IsShownUpToModal()) g_lead->bid_offered_to_leader = true;
        return Next(bidding ? WindowCentre(bid) : kNowhere, "bid while leading", kSeatKey);
      }
      case kSeatKey:
        // The seat's key (seat 0's "Q") reaches the window without the
        // button.
        if (!PressSystemLetter('q', true) || !PressSystemLetter('q', false)) {
          return Stop("the X server took no key");
        }
        g_lead->steps.push_back("key while leading");
        pressed_at_ = now;
        stage_ = kPressed;
        return true;
      case kPressed:
        // The press has had a second to bid.
        if (now - pressed_at_ < std::chrono::seconds(1)) return true;
        if (AuctionDialogInterface* window = AuctionWindow()) {
          g_lead->highest_slot = window->GetHighestBidderSlot();
          g_lead->highest_bid = window->GetHighestBid();
        }
        return Stop(std::string());
    }
    return true;
  }

 private:
  enum Stage { kMenu, kRoll, kAuction, kStart, kLeading, kSeatKey, kPressed };

  // Once: the tap goes between the window and the auction.
  static void TapBids() {
    auto* window = dynamic_cast<AuctionDialog*>(AuctionWindow());
    if (window == nullptr || window->GetListener() == &g_lead->tap) return;
    g_lead->tap.inner = window->GetListener();
    window->SetListener(&g_lead->tap);
  }

  // A press once the point stands still, noted as the step; then the stage.
  // False once the test stops.
  bool Next(TPoint frame_point, const char* what, int next) {
    switch (presser_.PressWhenSteady(frame_point)) {
      case SteadyPresser::kWaiting:
        return true;
      case SteadyPresser::kFailed:
        return Stop(presser_.GetFailure());
      case SteadyPresser::kPressed:
        g_lead->steps.push_back(what);
        stage_ = next;
        return true;
    }
    return true;
  }

  static TPoint AuctionButtonCentre() {
    GameWindow* screen = Screen();
    auto* view = screen ? dynamic_cast<BuyView*>(screen->GetViews().buy) : nullptr;
    return ButtonCentre(view ? view->GetAuctionButton().get() : nullptr);
  }
};

// The computer player holds nothing to bid with.
int LeadGameMain(TPlatform* platform, const TString& command_line) {
  std::unique_ptr<GameModel> game = SeatBeforeAnUnownedDistrict();
  game->GetPlayer(1)->SetMoney(0);
  return PlayInSlot(platform, command_line, *game, &g_lead->failure, new LeadingSeat(platform));
}

TEST(AuctionLeadEndToEnd, TheHighestBidderIsOfferedNoBidAndAPressThereBidsNothing) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  LeadRun run;
  g_lead = &run;
  const bool ran = reference_frame::RunEngineOverAssets(KESTRANE_BUILD_ASSETS_DIR, &LeadGameMain);
  g_lead = nullptr;
  ASSERT_TRUE(ran) << "no program folder";

  EXPECT_EQ(run.failure, "");
  const std::vector<std::string> steps = {"continue", "roll", "auction", "start", "bid while leading",
                                          "key while leading"};
  EXPECT_EQ(run.steps, steps);
  EXPECT_FALSE(run.bid_offered_to_leader) << "the seat's Bid showed while it held the highest bid";
  EXPECT_EQ(run.tap.asked_slots, std::vector<int>{}) << "the window asked for a bid while the seat led";
  EXPECT_EQ(run.highest_slot, 0);
  EXPECT_EQ(run.highest_bid, 10) << "the opening bid stands";
}

}  // namespace
