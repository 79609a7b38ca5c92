// The presenters of moves, landings, turns, payments, rent and district
// choices, stepped frame by frame on the shipped game screen with
// recording views and panels (random seats stand for humans: they have no
// computer player): what each logs, shows and answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_landing_command.h"
#include "game/presentation/commands/qm_money_transaction_command.h"
#include "game/presentation/commands/qm_move_command.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_turn_commands.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/base/popup_buttons.h"
#include "game/rules/district.h"
#include "gen_src/DistrictData.pb.h"

namespace {

class FlowPanel : public PlayerView2Interface {
 public:
  int32_t GetCash() const override { return 0; }
  void SetCash(int32_t) override {}
  void SetSelected(bool on) override { selected = on; }
  bool TakeTaxiPressed() override {
    const bool pressed = taxi;
    taxi = false;
    return pressed;
  }
  bool ShowTaxiButton() override {
    taxi_button = true;
    return true;
  }
  void HideTaxiButton() override { taxi_button = false; }
  bool selected = false;
  bool taxi = false;
  bool taxi_button = false;
};

class FlowPresenterTest : public PresenterTest {
 protected:
  void Open(std::vector<SeatKind> seats) {
    OpenGame(std::move(seats));
    std::vector<PlayerView2Interface*> panels;
    for (FlowPanel& panel : panels_) panels.push_back(&panel);
    screen_->SetPlayerPanels(panels);
  }
  // The log lines' ids, in order.
  std::vector<int> LineIds() const {
    std::vector<int> ids;
    for (const std::string& line : views_.history.lines) ids.push_back(std::stoi(line));
    return ids;
  }
  // Puts the current player (seat 0) on the board; a move takes it on.
  void PlaceCurrent(int position) { P(0)->GetData()->set_board_position(static_cast<uint32_t>(position)); }

  FlowPanel panels_[4];
};

TEST_F(FlowPresenterTest, TurnSwitchShowsTheTurnOnlyOnceTurnsHaveStarted) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  for (bool started : {false, true}) {
    views_.history.lines.clear();
    controller_->SetTurnFlow(started);
    QMSwitchNextPlayerCommand command(controller_);
    RunToDone(&command);
    const int current = model_->GetCurrentPlayerId();
    EXPECT_EQ(LineIds(), started ? std::vector<int>({2, 0}) : std::vector<int>()) << started;
    EXPECT_EQ(panels_[current].selected, started);
  }
}

TEST_F(FlowPresenterTest, ComputerTurnSwitchHoldsTheGameFor1500Ms) {
  Open({SeatKind::kComputer, SeatKind::kComputer});
  controller_->SetTurnFlow(true);
  QMSwitchNextPlayerCommand command(controller_);
  // 16 ms frames: the wait ends in the frame that reaches 1500 ms.
  const int frames = RunToDone(&command);
  EXPECT_EQ(frames, (1500 + 15) / 16);
}

TEST_F(FlowPresenterTest, ForwardWalkOverGoStepsThroughGoAndLogsPassing) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  struct Case {
    int from, to, flags;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {38, 1, 0, {12}},                        // 39, 0, 1
      {37, 0, 0, {32}},                        // ends on Go
      {1, 38, kMoveFlagBackward, {}},          // backwards over Go: nothing
      {5, 5, 0, {}},                           // no step
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    PlaceCurrent(c.from);
    QMMoveCommand command(controller_);
    command.Init(kMoveByDice, c.to, -1, c.flags);
    EXPECT_LT(RunToDone(&command), 1000) << c.from;
    EXPECT_EQ(LineIds(), c.lines) << c.from << " to " << c.to;
    EXPECT_EQ(command.GetWalkPosition(), c.to);
  }
}

TEST_F(FlowPresenterTest, LandingKindsWriteTheirLines) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  const std::vector<int> lines[] = {{}, {21}, {35}, {33, 34}, {29}, {}, {24, 26}, {28}, {30}};
  for (int kind = 0; kind <= 8; ++kind) {
    views_.history.lines.clear();
    QMLandingCommand command(controller_, kind);
    StepFrame(&command);
    EXPECT_EQ(LineIds(), lines[kind]) << kind;
  }
  // Go shows no spinner and lands in its first frame; a kind out of range
  // shows nothing.
  for (int kind : {5, 9, -1}) {
    QMLandingCommand command(controller_, kind);
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone()) << kind;
  }
}

TEST_F(FlowPresenterTest, PaymentLinesAndAWageThatDoesNotWait) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  // The notes of a wage still fly (nothing ticks them here) when it ends;
  // the payments after it wait for them, but write their lines at once.
  QMMoneyTransactionCommand wage(controller_);
  wage.Init(kPayWage, -1, 0, 2000);
  StepFrame(&wage);
  EXPECT_TRUE(wage.IsDone());
  struct Case {
    int kind, payer, payee;
    std::string line;
  };
  const Case cases[] = {
      {kPayCongestionCard, 0, 1, "51 p0 p1 500"}, {kPayEasyMoneyCard, 1, 0, "42 p0 p1"},
      {kPayFreeBuildCard, -1, 0, "49 p-1 500 p-1"}, {kPayGraffitiCard, 0, -1, "44 p0 500"},
      {kPayRepossessedCard, 0, -1, "41 p0"},      {kPayToxicWasteCard, 0, -1, "47 p0 500"},
      {kPayRent, 0, 1, ""},
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    QMMoneyTransactionCommand command(controller_);
    command.Init(c.kind, c.payer, c.payee, 500);
    StepFrame(&command);
    EXPECT_EQ(views_.history.lines.empty() ? "" : views_.history.lines.front(), c.line) << c.kind;
  }
}

TEST_F(FlowPresenterTest, RentButtonsInOneFrameAndTheRentAchievements) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  District* district = model_->GetDistrictById(3);
  district->SetOwner(P(1));
  PlaceCurrent(district->GetPosition());
  struct Case {
    bool taxi;
    std::vector<int> buttons;
    int answer;
  };
  const Case cases[] = {
      {true, {kPopupRentPay}, kRentTaxi},
      {false, {kPopupRentDeal, kPopupRentPay}, kRentPay},
      {false, {kPopupRentDodge, kPopupRentDeal}, kRentDeal},
      {false, {kPopupRentDodge}, kRentDodgeCard},
  };
  for (const Case& c : cases) {
    QMRentChoiceCommand command(controller_, 7);
    panels_[0].taxi = c.taxi;
    for (int id : c.buttons) screen_->GetButtonBuffer()->Push(id, 0);
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone());
    EXPECT_EQ(command.GetResult(), c.answer);
  }
}

TEST_F(FlowPresenterTest, DistrictChoiceClicksOnlyCandidatesAndCancelsWithoutAny) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  {
    QMDistrictChoiceCommand command(controller_, 1u << 4, kChooseStealDistrict);
    StepFrame(&command);
    EXPECT_FALSE(command.OnDistrictClicked(5));
    EXPECT_TRUE(command.OnDistrictClicked(4));
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone());
    EXPECT_EQ(command.GetChosen(), std::vector<int>({4}));
  }
  QMDistrictChoiceCommand none(controller_, 0, kChooseStealDistrict);
  StepFrame(&none);
  EXPECT_TRUE(none.IsDone());
  EXPECT_TRUE(none.GetCancelled());
}

TEST_F(FlowPresenterTest, MortgageToggledTwiceLeavesTheListEmpty) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  model_->GetDistrictById(2)->SetOwner(P(0));
  QMDistrictChoiceCommand command(controller_, 1u << 2, kChooseMortgageDistrict);
  StepFrame(&command);
  command.OnDistrictClicked(2);
  EXPECT_EQ(command.GetChosen(), std::vector<int>({2}));
  command.OnDistrictClicked(2);
  EXPECT_TRUE(command.GetChosen().empty());
  EXPECT_FALSE(command.IsDone());
}

// The walk offers no taxi: the landing's questions show the button when
// they offer one, and nothing else would take it off before the turn.
TEST_F(FlowPresenterTest, AMoveShowsNoTaxiButton) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  for (int kind : {kMoveByDice, kMoveByCardAdvance, kMoveToJail}) {
    PlaceCurrent(1);
    QMMoveCommand command(controller_);
    command.Init(kind, 5, 5, 0);
    RunToDone(&command, 1000);
    EXPECT_TRUE(command.IsDone()) << kind;
    EXPECT_FALSE(panels_[0].taxi_button) << kind;
  }
}

TEST_F(FlowPresenterTest, DisposedMidChoiceLeavesNoListener) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  auto command = std::make_unique<QMDistrictChoiceCommand>(controller_, 1u << 4, kChooseRemoveHazardDistrict);
  StepFrame(command.get());
  EXPECT_EQ(views_.generic_dialog.listener, command.get());
  command.reset();
  EXPECT_EQ(views_.generic_dialog.listener, nullptr);
}

}  // namespace
