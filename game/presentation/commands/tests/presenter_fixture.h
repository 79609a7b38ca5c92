#pragma once
// The presenters' fixture: the shipped game screen over a simulator game
// (its controller attached, the game not started, so that only the
// commands a test makes run), with recording fakes in every view. A test
// steps a command as the controller does, one 16 ms frame at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/presentation/views/tests/support/recording_views.h"
#include "game/rules/command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

class PresenterTest : public GameScreenTest {
 protected:
  // seats: the game's seats (computer or human).
  void OpenGame(std::vector<SeatKind> seats) {
    controller_ = SetGame(SimulatorGame(std::move(seats)));
    model_ = controller_->GetModel();
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    views_.FillIn(screen_->GetViews());
    model_->SetCurrentPlayerId(0);
  }
  // One frame of the controller's clock (elapsed ms; the game is not
  // running, so only the clock moves), then a step of the command; its
  // phase.
  int StepFrame(Command* command, uint32_t elapsed_ms = 16) {
    controller_->Update(elapsed_ms);
    return Command::Step(command);
  }
  // Frames until the command is done (at most limit); the frames stepped.
  int RunToDone(Command* command, int limit = 10000) {
    int frames = 0;
    while (!command->IsDone() && frames < limit) {
      StepFrame(command);
      ++frames;
    }
    return frames;
  }
  Player* P(int seat) const { return model_->GetPlayer(seat); }
  std::vector<std::string> History() const {
    const auto& entries = model_->GetData()->history_entry();
    return {entries.begin(), entries.end()};
  }

  ViewLog log_;
  RecordingViews views_{&log_};
  QMGameController* controller_ = nullptr;
  GameModel* model_ = nullptr;
  GameWindow* screen_ = nullptr;
};
