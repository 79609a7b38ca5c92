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
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "entity/button_2d.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/buy_view.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "src/game_main.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FirstPressRun {
  std::vector<std::string> steps;
  std::string failure;
  std::string slot_error;
  int buy_look = -1;
};
FirstPressRun* g_first_press = nullptr;

// Slot 1 holds a game of the human seat and a computer player at the
// seat's turn start; the saved seed's first throw lands on a district
// nobody owns, short of Go.
bool WriteSlotGame() {
  SimulationSetup setup;
  setup.seed = 7;
  setup.seats = {SeatKind::kRandom, SeatKind::kComputer};
  std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
  GameModelData* data = model->GetData();
  data->set_use_advisor(false);
  data->set_current_player_id(0);
  data->set_checkpoint(GameModelData::CHECKPOINT_TURN_START);
  data->clear_random_state();
  // The seed throws a four: from the second space to the sixth.
  PlayerData* seat = model->GetPlayer(0)->GetData();
  seat->set_board_position(2);
  seat->set_last_board_position(2);
  return GameModel::Save(UserFilePath(SaveSlotFileName(1)), model.get(), &g_first_press->slot_error);
}

TWindow* ShownChild(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  TWindow* window = top ? top->FindChild(name, -1) : nullptr;
  return window && window->IsShownUpToModal() ? window : nullptr;
}

Command* PendingOf(const std::function<bool(Command*)>& kind) {
  KestraneGame* game = KestraneGame::Existing();
  QMGameController* controller = game ? game->GetController() : nullptr;
  if (controller == nullptr) return nullptr;
  for (Command* command : controller->GetPendingCommands()) {
    if (kind(command)) return command;
  }
  return nullptr;
}

// The seat at the screen: each stage waits for what it presses to show and
// stand still, then moves the pointer there in steps and presses, all
// through the X server.
class FirstPressPlayer : public TTask {
 public:
  explicit FirstPressPlayer(TPlatform* platform) : platform_(platform), started_(Clock::now()) {}

  bool DoTask() override {
    TWindowManager* manager = platform_->GetWindowManager();
    if (!manager) return true;
    const auto now = Clock::now();
    if (now - started_ > std::chrono::seconds(120)) return Stop("gave up at stage " + std::to_string(stage_));
    if (manager->IsInactive()) {
      if (passes_++ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    switch (stage_) {
      case kMenu:
        if (!PressWhenSteady(WindowCentre(ShownChild(manager, "btn.continue")), "continue")) return true;
        stage_ = kRoll;
        return true;
      case kRoll: {
        auto* roll = dynamic_cast<QMDiceRollCommand*>(
            PendingOf([](Command* c) { return dynamic_cast<QMDiceRollCommand*>(c) != nullptr; }));
        const bool waits = roll != nullptr && roll->GetStep() == QMDiceRollCommand::kWaitForClick;
        if (!PressWhenSteady(waits ? WindowCentre(ShownChild(manager, "Btn_ActionBar_DiceRoll")) : kNowhere,
                             "roll on the action bar")) {
          return true;
        }
        stage_ = kBuy;
        return true;
      }
      case kBuy: {
        auto* buy = dynamic_cast<QMBuyChoiceCommand*>(
            PendingOf([](Command* c) { return dynamic_cast<QMBuyChoiceCommand*>(c) != nullptr; }));
        TPoint point = kNowhere;
        if (buy != nullptr && buy->GetWaitState() == QMBuyChoiceCommand::kWaitingForButton) point = BuyButtonCentre();
        // The pointer on it, the button shows its hover look.
        if (glided_ && BuyButton() != nullptr) g_first_press->buy_look = BuyButton()->GetButtonState();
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
  static constexpr TPoint kNowhere{-1, -1};

  bool Stop(const std::string& failure) {
    g_first_press->failure = failure;
    platform_->PostQuitMessage(0);
    return false;
  }

  static TPoint WindowCentre(const TWindow* window) {
    if (window == nullptr) return kNowhere;
    const TRect rect = window->GetScreenRect();
    return TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  static GameWindow* Screen() {
    TWindowManager* manager = TPlatform::Instance()->GetWindowManager();
    TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
    return top ? dynamic_cast<GameWindow*>(top->FindChild("KestraneGameWindow", -1)) : nullptr;
  }

  static const Button2D* BuyButton() {
    GameWindow* screen = Screen();
    auto* view = screen ? dynamic_cast<BuyView*>(screen->GetViews().buy) : nullptr;
    return view ? view->GetBuyButton().get() : nullptr;
  }

  static TPoint BuyButtonCentre() {
    const Button2D* button = BuyButton();
    if (!button || !button->IsVisible() || !button->IsListening()) return kNowhere;
    const int32_t state = button->GetButtonState();
    if (state < Button2D::kUp || state >= Button2D::kDisabled) return kNowhere;
    const std::shared_ptr<StaticEntity2D>& image = button->GetImage(state);
    if (!image || !image->IsVisible()) return kNowhere;
    const TVec2 corner = image->GetScreenPosition();
    return TPoint{static_cast<int32_t>(corner.x) + image->GetWidth() / 2,
                  static_cast<int32_t>(corner.y) + image->GetHeight() / 2};
  }

  // The districts the seat owns.
  static size_t SeatOwns() {
    KestraneGame* game = KestraneGame::Existing();
    GameModel* model = game && game->GetController() ? game->GetController()->GetModel() : nullptr;
    return model ? model->GetPlayer(0)->GetDistricts().size() : 0;
  }

  // The point of the 800 x 600 picture where the window shows it.
  static TPoint Shown(TPoint frame) {
    const DxRect shown = reference_frame::PresentRect();
    return TPoint{shown.left + frame.x * shown.Width() / reference_frame::kFrameWidth,
                  shown.top + frame.y * shown.Height() / reference_frame::kFrameHeight};
  }

  // Once the point has stood still for a while: a glide there in eight
  // moves from where the pointer was, then, once the moves have been seen,
  // a press and a release, as a user gives them. True once pressed.
  bool PressWhenSteady(TPoint frame_point, const char* what) {
    const auto now = Clock::now();
    if (glided_) {
      if (now - glided_at_ < std::chrono::milliseconds(200)) return false;
      glided_ = false;
      if (!PressSystemButton(true) || !PressSystemButton(false)) Stop("the X server took no press");
      g_first_press->steps.push_back(what);
      return true;
    }
    if (frame_point.x < 0 || frame_point.x != steady_point_.x || frame_point.y != steady_point_.y) {
      steady_point_ = frame_point;
      steady_since_ = now;
      return false;
    }
    if (now - steady_since_ < std::chrono::milliseconds(400)) return false;
    const TPoint to = Shown(frame_point);
    for (int step = 1; step <= 8; ++step) {
      const int x = pointer_.x + (to.x - pointer_.x) * step / 8;
      const int y = pointer_.y + (to.y - pointer_.y) * step / 8;
      if (!MoveSystemPointer(x, y)) Stop("the X server took no move");
    }
    pointer_ = to;
    steady_point_ = kNowhere;
    glided_ = true;
    glided_at_ = now;
    return false;
  }

  TPlatform* platform_;
  Clock::time_point started_;
  Stage stage_ = kMenu;
  int passes_ = 0;
  TPoint pointer_{400, 300};
  TPoint steady_point_ = kNowhere;
  Clock::time_point steady_since_;
  bool glided_ = false;
  Clock::time_point glided_at_;
  Clock::time_point pressed_at_;
};

int FirstPressGameMain(TPlatform* platform, const TString& command_line) {
  if (!WriteSlotGame()) {
    g_first_press->failure = "slot 1 not written: " + g_first_press->slot_error;
    return 1;
  }
  platform->AddTask(new FirstPressPlayer(platform));
  return GameMain(platform, command_line);
}

// Every end-to-end test of this executable runs the main routine, in any
// order: the protocol buffers stay up between them.
[[maybe_unused]] const bool kFirstPressKeepsProtobuf = (SetGameMainShutsDownProtobuf(false), true);

TEST(FirstPressEndToEnd, AfterARollOnTheActionBarTheFirstPressOnBuyBuys) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  std::filesystem::create_directory(program_folder);
  std::filesystem::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  FirstPressRun run;
  g_first_press = &run;
  reference_frame::RunEngine(program_folder, folder.Path() + "/data", &FirstPressGameMain);
  g_first_press = nullptr;

  EXPECT_EQ(run.failure, "");
  const std::vector<std::string> steps = {"continue", "roll on the action bar", "buy", "bought"};
  EXPECT_EQ(run.steps, steps);
  EXPECT_EQ(run.buy_look, Button2D::kOver) << "the look of Buy under the pointer before the press";
}

}  // namespace
