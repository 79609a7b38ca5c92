#pragma once
// Shared by the end-to-end tests that play the game's screen through the X
// server's test extension: what shows on the open screen, the commands the
// game waits on, and presses given as a user's mouse gives them.
#include <chrono>
#include <memory>
#include <string>

#include "engine/foundation/platform.h"
#include "engine/foundation/rect.h"
#include "engine/foundation/task.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "entity/button_2d.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/save_files.h"
#include "game/rules/command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "src/game_main.h"

namespace steady_press {

using Clock = std::chrono::steady_clock;
inline constexpr TPoint kNowhere{-1, -1};

// The named window of the top screen when it is shown, else null.
inline TWindow* ShownChild(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  TWindow* window = top ? top->FindChild(name, -1) : nullptr;
  return window && window->IsShownUpToModal() ? window : nullptr;
}

// The middle of the window, kNowhere without one.
inline TPoint WindowCentre(const TWindow* window) {
  if (window == nullptr) return kNowhere;
  const TRect rect = window->GetScreenRect();
  return TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The middle of the button's picture while it takes presses, else
// kNowhere.
inline TPoint ButtonCentre(const Button2D* button) {
  if (!button || !button->IsVisible() || !button->IsListening()) return kNowhere;
  const int32_t state = button->GetButtonState();
  if (state < Button2D::kUp || state >= Button2D::kDisabled) return kNowhere;
  const std::shared_ptr<StaticEntity2D>& image = button->GetImage(state);
  if (!image || !image->IsVisible()) return kNowhere;
  const TVec2 corner = image->GetScreenPosition();
  return TPoint{static_cast<int32_t>(corner.x) + image->GetWidth() / 2,
                static_cast<int32_t>(corner.y) + image->GetHeight() / 2};
}

// A game of the human seat and a computer player at the seat's turn
// start; the saved seed's first throw, a four, takes the seat from the
// second space to the sixth, a district nobody owns, short of Go.
inline std::unique_ptr<GameModel> SeatBeforeAnUnownedDistrict() {
  SimulationSetup setup;
  setup.seed = 7;
  setup.seats = {SeatKind::kRandom, SeatKind::kComputer};
  std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
  GameModelData* data = model->GetData();
  data->set_use_advisor(false);
  data->set_current_player_id(0);
  data->set_checkpoint(GameModelData::CHECKPOINT_TURN_START);
  data->clear_random_state();
  PlayerData* seat = model->GetPlayer(0)->GetData();
  seat->set_board_position(2);
  seat->set_last_board_position(2);
  return model;
}

// The game screen on top, or null.
inline GameWindow* Screen() {
  TWindowManager* manager = TPlatform::Instance()->GetWindowManager();
  TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  return top ? dynamic_cast<GameWindow*>(top->FindChild("KestraneGameWindow", -1)) : nullptr;
}

// The first command the game waits on that is of the kind, or null.
template <typename T>
T* Pending() {
  KestraneGame* game = KestraneGame::Existing();
  QMGameController* controller = game ? game->GetController() : nullptr;
  if (controller == nullptr) return nullptr;
  for (Command* command : controller->GetPendingCommands()) {
    if (auto* found = dynamic_cast<T*>(command)) return found;
  }
  return nullptr;
}

// The point of the 800 x 600 picture where the window shows it.
inline TPoint Shown(TPoint frame) {
  const DxRect shown = reference_frame::PresentRect();
  return TPoint{shown.left + frame.x * shown.Width() / reference_frame::kFrameWidth,
                shown.top + frame.y * shown.Height() / reference_frame::kFrameHeight};
}

// Presses on points of the picture. Once a point has stood still for a
// while: a glide there in eight moves from where the pointer was, then,
// once the moves have been seen, a press and a release.
class SteadyPresser {
 public:
  enum Result { kWaiting, kPressed, kFailed };

  Result PressWhenSteady(TPoint frame_point) {
    const auto now = Clock::now();
    if (glided_) {
      if (now - glided_at_ < std::chrono::milliseconds(200)) return kWaiting;
      glided_ = false;
      if (!PressSystemButton(true) || !PressSystemButton(false)) return Fail("the X server took no press");
      return kPressed;
    }
    if (frame_point.x < 0 || frame_point.x != steady_point_.x || frame_point.y != steady_point_.y) {
      steady_point_ = frame_point;
      steady_since_ = now;
      return kWaiting;
    }
    if (now - steady_since_ < std::chrono::milliseconds(400)) return kWaiting;
    const TPoint to = Shown(frame_point);
    for (int step = 1; step <= 8; ++step) {
      const int x = pointer_.x + (to.x - pointer_.x) * step / 8;
      const int y = pointer_.y + (to.y - pointer_.y) * step / 8;
      if (!MoveSystemPointer(x, y)) return Fail("the X server took no move");
    }
    pointer_ = to;
    steady_point_ = kNowhere;
    glided_ = true;
    glided_at_ = now;
    return kWaiting;
  }

  // The pointer stands on the point, the press still to come.
  bool Glided() const { return glided_; }
  const std::string& GetFailure() const { return failure_; }

 private:
  Result Fail(const char* failure) {
    failure_ = failure;
    return kFailed;
  }

  TPoint pointer_{400, 300};
  TPoint steady_point_ = kNowhere;
  Clock::time_point steady_since_;
  bool glided_ = false;
  Clock::time_point glided_at_;
  std::string failure_;
};

// A seat at the screen, run as one of the program's tasks: it keeps the
// window's focus, gives up after two minutes, and ends the program with
// its failure (empty for none).
class ScreenSeat : public TTask {
 public:
  ScreenSeat(TPlatform* platform, std::string* failure)
      : platform_(platform), failure_(failure), started_(Clock::now()) {}

  bool DoTask() final {
    TWindowManager* manager = platform_->GetWindowManager();
    if (!manager) return true;
    if (Clock::now() - started_ > std::chrono::seconds(120)) return Stop("gave up at stage " + std::to_string(stage_));
    if (manager->IsInactive()) {
      if (passes_++ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    return Play(*manager, Clock::now());
  }

 protected:
  // One pass at the screen; false once the seat stops.
  virtual bool Play(TWindowManager& manager, Clock::time_point now) = 0;

  bool Stop(const std::string& failure) {
    *failure_ = failure;
    platform_->PostQuitMessage(0);
    return false;
  }

  int stage_ = 0;
  SteadyPresser presser_;
  Clock::time_point pressed_at_;

 private:
  TPlatform* platform_;
  std::string* failure_;
  Clock::time_point started_;
  int passes_ = 0;
};

// The game's main routine with the seat as a task, once save slot 1 holds
// the game ("Continue" resumes it).
inline int PlayInSlot(TPlatform* platform, const TString& command_line, GameModel& game, std::string* failure,
                      ScreenSeat* seat) {
  std::string error;
  if (!GameModel::Save(UserFilePath(SaveSlotFileName(1)), &game, &error)) {
    delete seat;
    *failure = "slot 1 not written: " + error;
    return 1;
  }
  platform->AddTask(seat);
  return GameMain(platform, command_line);
}

}  // namespace steady_press
