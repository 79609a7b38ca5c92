// The first press after a roll, end to end: the program's own start-up and
// main routine over the project's assets, the game in save slot 1 resumed
// by "Continue" at the human seat's turn, and every move and press sent
// through the X server's test extension, as a user's mouse gives them. The
// seat rolls with the action bar's button; the throw lands on a district
// nobody owns, and one press on the buy pop-up's Buy, after a glide to it,
// must buy it. The seat's turn waits for nothing else on the way: a pop-up
// other than the buy pop-up fails the test by its time.
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/windows/window_manager.h"
#include "entity/button_2d.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/buy_view.h"
#include "src/game_main.h"
#include "src/tests/end/steady_press.h"

namespace {

using namespace steady_press;

struct FirstPressRun {
  std::vector<std::string> steps;
  std::string failure;
  int buy_look = -1;
};
FirstPressRun* g_first_press = nullptr;

// The seat at the screen: each stage waits for what it presses to show and
// stand still, then moves the pointer there in steps and presses, all
// through the X server.
class FirstPressPlayer : public ScreenSeat {
 public:
  explicit FirstPressPlayer(TPlatform* platform) : ScreenSeat(platform, &g_first_press->failure) {}

 protected:
  bool Play(TWindowManager& window_manager, Clock::time_point now) override {
    TWindowManager* manager = &window_manager;
    switch (stage_) {
      case kMenu:
        if (!PressWhenSteady(WindowCentre(ShownChild(manager, "btn.continue")), "continue")) return true;
        stage_ = kRoll;
        return true;
      case kRoll: {
        auto* roll = Pending<QMDiceRollCommand>();
        const bool waits = roll != nullptr && roll->GetStep() == QMDiceRollCommand::kWaitForClick;
        if (!PressWhenSteady(waits ? WindowCentre(ShownChild(manager, "Btn_ActionBar_DiceRoll")) : kNowhere,
                             "roll on the action bar")) {
          return true;
        }
        stage_ = kBuy;
        return true;
      }
      case kBuy: {
        auto* buy = Pending<QMBuyChoiceCommand>();
        TPoint point = kNowhere;
        if (buy != nullptr && buy->GetWaitState() == QMBuyChoiceCommand::kWaitingForButton) point = BuyButtonCentre();
        // The pointer on it, the button shows its hover look.
        if (presser_.Glided() && BuyButton() != nullptr) g_first_press->buy_look = BuyButton()->GetButtonState();
        if (!PressWhenSteady(point, "buy")) return true;
        pressed_at_ = now;
        stage_ = kBought;
        return true;
      }
      case kBought:
        if (SeatOwns() > 0) {
          g_first_press->steps.push_back("bought");
          return Stop(std::string());
        }
        if (now - pressed_at_ > std::chrono::seconds(5)) return Stop("the first press on Buy bought nothing");
        return true;
    }
    return true;
  }

 private:
  enum Stage { kMenu, kRoll, kBuy, kBought };

  static const Button2D* BuyButton() {
    GameWindow* screen = Screen();
    auto* view = screen ? dynamic_cast<BuyView*>(screen->GetViews().buy) : nullptr;
    return view ? view->GetBuyButton().get() : nullptr;
  }

  static TPoint BuyButtonCentre() { return ButtonCentre(BuyButton()); }

  // The districts the seat owns.
  static size_t SeatOwns() {
    KestraneGame* game = KestraneGame::Existing();
    GameModel* model = game && game->GetController() ? game->GetController()->GetModel() : nullptr;
    return model ? model->GetPlayer(0)->GetDistricts().size() : 0;
  }

  // A press once the point stands still, noted as the step.
  bool PressWhenSteady(TPoint frame_point, const char* what) {
    switch (presser_.PressWhenSteady(frame_point)) {
      case SteadyPresser::kWaiting:
        return false;
      case SteadyPresser::kFailed:
        Stop(presser_.GetFailure());
        return false;
      case SteadyPresser::kPressed:
        g_first_press->steps.push_back(what);
        return true;
    }
    return false;
  }
};

int FirstPressGameMain(TPlatform* platform, const TString& command_line) {
  std::unique_ptr<GameModel> game = SeatBeforeAnUnownedDistrict();
  return PlayInSlot(platform, command_line, *game, &g_first_press->failure, new FirstPressPlayer(platform));
}

// Every end-to-end test of this executable runs the main routine, in any
// order: the protocol buffers stay up between them.
[[maybe_unused]] const bool kFirstPressKeepsProtobuf = (SetGameMainShutsDownProtobuf(false), true);

TEST(FirstPressEndToEnd, AfterARollOnTheActionBarTheFirstPressOnBuyBuys) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  FirstPressRun run;
  g_first_press = &run;
  const bool ran = reference_frame::RunEngineOverAssets(KESTRANE_BUILD_ASSETS_DIR, &FirstPressGameMain);
  g_first_press = nullptr;
  ASSERT_TRUE(ran) << "no program folder";

  EXPECT_EQ(run.failure, "");
  const std::vector<std::string> steps = {"continue", "roll on the action bar", "buy", "bought"};
  EXPECT_EQ(run.steps, steps);
  EXPECT_EQ(run.buy_look, Button2D::kOver) << "the look of Buy under the pointer before the press";
}

}  // namespace
