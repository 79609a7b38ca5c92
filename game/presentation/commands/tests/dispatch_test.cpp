// Which phases run for whom, and presenters disposed in the middle of a
// phase (the game quit or restarted) letting go of what they bound.
#include <functional>
#include <memory>

#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/commands/qm_determine_first_player_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/district.h"

namespace {

using MakePresenter = std::function<std::unique_ptr<Command>(QMGameController*)>;

struct PresenterCase {
  const char* name;
  MakePresenter make;
  bool computer_phases;
};

std::vector<PresenterCase> Presenters() {
  return {
      {"dice", [](QMGameController* c) { return std::make_unique<QMDiceRollCommand>(c, 2, 5); }, false},
      {"turn action",
       [](QMGameController* c) {
         return std::make_unique<QMDefaultChoiceCommand>(c, kActionDiceRoll | kActionDone | kActionIntervention);
       },
       true},
      {"buy", [](QMGameController* c) { return std::make_unique<QMBuyChoiceCommand>(c); }, true},
      {"first player", [](QMGameController* c) { return std::make_unique<QMDetermineFirstPlayerCommand>(c); },
       false},
  };
}

TEST_F(PresenterTest, ComputerPhasesRunOnlyForComputerPlayersOfPresentersThatHaveThem) {
  for (SeatKind seat : {SeatKind::kRandom, SeatKind::kComputer}) {
    OpenGame({seat, SeatKind::kComputer});
    for (const PresenterCase& c : Presenters()) {
      SCOPED_TRACE(c.name);
      std::unique_ptr<Command> presenter = c.make(controller_);
      EXPECT_EQ(presenter->HasAIPhases(), c.computer_phases);
      log_.clear();
      StepFrame(presenter.get());
      // Only the human phases set the action bar, show the pop-up or the
      // panels.
      const bool shown = !Calls("bar ").empty() || !Calls("buy show").empty() || !Calls("panel").empty();
      EXPECT_EQ(shown, seat == SeatKind::kRandom || !c.computer_phases);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(PresenterTest, PresentersDisposedMidPhaseLetGoOfTheirBindings) {
  OpenGame({SeatKind::kRandom, SeatKind::kComputer});
  // Too poor for the district stood on: a purchase asks for confirmation.
  P(0)->SetMoney(1);
  P(0)->GetData()->set_board_position(static_cast<uint32_t>(model_->GetDistrictById(5)->GetPosition()));
  for (int frames = 1; frames <= 3; ++frames) {
    for (const PresenterCase& c : Presenters()) {
      SCOPED_TRACE(c.name);
      std::unique_ptr<Command> presenter = c.make(controller_);
      for (int i = 0; i < frames; ++i) StepFrame(presenter.get());
      screen_->GetButtonBuffer()->Push(QMBuyChoiceCommand::kBuyButton, 0);
      StepFrame(presenter.get());
      presenter.reset();
      EXPECT_EQ(views_.generic_dialog.listener, nullptr);
    }
  }
  // A buy asking for confirmation when its screen closes: nothing of the
  // closed screen is touched.
  auto buy = std::make_unique<QMBuyChoiceCommand>(controller_);
  StepFrame(buy.get());
  screen_->GetButtonBuffer()->Push(QMBuyChoiceCommand::kBuyButton, 0);
  StepFrame(buy.get());
  ASSERT_EQ(buy->GetWaitState(), QMBuyChoiceCommand::kConfirming);
  screen_->CloseGame();
  log_.clear();
  buy.reset();
  EXPECT_TRUE(log_.empty());
}

}  // namespace
