// The presenters of moves, landings, turns, payments, rent and district
// choices, stepped frame by frame on the shipped game screen with
// recording views and panels (random seats stand for humans: they have no
// computer player): what each logs, shows and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "entity/time_context.h"
#include "game/base/popup_buttons.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_district_transaction_command.h"
#include "game/presentation/commands/qm_landing_command.h"
#include "game/presentation/commands/qm_money_transaction_command.h"
#include "game/presentation/commands/qm_move_command.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_turn_commands.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/money_animation_emitter.h"
#include "game/presentation/spinner_animation.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/district_color_group.h"
#include "game/rules/money_text.h"
#include "game/view_interfaces/choice_view_interfaces.h"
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

class FlowMortgageView : public MortgageViewInterface {
 public:
  void Show() override { result = 1; }
  void Hide() override {}
  int GetResult() const override { return result; }
  void SetPlayerMoney(int32_t) override {}
  void SetValue(int32_t) override {}
  int result = 0;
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

TEST_F(FlowPresenterTest, APlayerWhoStartsTheTurnInJailGetsTheJailTurnLine) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  controller_->SetTurnFlow(true);
  for (bool jailed : {false, true}) {
    views_.history.lines.clear();
    P(0)->GetData()->set_in_jail(jailed);
    P(1)->GetData()->set_in_jail(jailed);
    QMSwitchNextPlayerCommand command(controller_);
    RunToDone(&command);
    EXPECT_EQ(LineIds(), std::vector<int>({2, jailed ? 1 : 0})) << jailed;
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
    int from, to, final_position, flags;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {38, 1, -1, 0, {12}},                    // 39, 0, 1
      {37, 0, -1, 0, {32}},                    // ends on Go
      {36, 0, 5, 0, {12}},                     // the first of two legs stops on Go: passes it
      {1, 38, -1, kMoveFlagBackward, {}},      // backwards over Go: nothing
      {5, 5, -1, 0, {}},                       // no step
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    PlaceCurrent(c.from);
    QMMoveCommand command(controller_);
    command.Init(kMoveByDice, c.to, c.final_position, c.flags);
    EXPECT_LT(RunToDone(&command), 1000) << c.from;
    EXPECT_EQ(LineIds(), c.lines) << c.from << " to " << c.to;
    EXPECT_EQ(command.GetWalkPosition(), c.to);
  }
}

// A card's advance is logged once, naming where the card sends the token,
// also when the way passes Go: its first leg stops there (for the wage),
// which is neither an advance to Go nor a landing there.
TEST_F(FlowPresenterTest, ACardsAdvanceNamesWhereItGoesOnce) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  struct Leg {
    int to, final_position, flags;
  };
  struct Case {
    const char* card;
    int from;
    std::vector<Leg> legs;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"Go", 7, {{0, 0, kMoveFlagFirstLeg}}, {54, 32}},
      {"congestion charge", 7, {{20, 20, kMoveFlagFirstLeg}}, {78}},
      {"congestion charge past Go", 36, {{0, 20, kMoveFlagFirstLeg}, {20, 20, 0}}, {78, 12}},
      {"Middleton past Go", 36, {{0, 24, kMoveFlagFirstLeg}, {24, 24, 0}}, {52, 12}},
      {"Diamond Hills", 22, {{39, 39, kMoveFlagFirstLeg}}, {53}},
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    PlaceCurrent(c.from);
    for (const Leg& leg : c.legs) {
      QMMoveCommand command(controller_);
      command.Init(kMoveByCardAdvance, leg.to, leg.final_position, leg.flags);
      EXPECT_LT(RunToDone(&command), 1000) << c.card;
    }
    EXPECT_EQ(LineIds(), c.lines) << c.card;
  }
}

// A board whose jail space has two cells, the visitors' and the jail's,
// as the real board's: it keeps the last cell each token was put on.
class JailCellBoard : public RecordingMoverBoard {
 public:
  static inline JailCellBoard* last = nullptr;
  static std::unique_ptr<BoardViewInterface> Make(GameModel* model, std::shared_ptr<TickController>) {
    auto board = std::make_unique<JailCellBoard>(model);
    last = board.get();
    return board;
  }
  explicit JailCellBoard(GameModel* model) : model_(model) {}
  TVec2 GetMoverCell(int player, int position) const override {
    const bool jailed = position == 10 && model_->GetPlayer(player)->GetData()->in_jail();
    return TVec2(static_cast<float>(position), jailed ? 1.0f : 0.0f);
  }
  void SetMoverCell(int player, const TVec2& cell) override { cells[player] = cell; }
  std::map<int, TVec2> cells;

 private:
  GameModel* model_;
};

// Sent to jail, the token ends on the jail cell, also when it stood on
// the jail space as a visitor (a third double thrown there) and has no
// space to cross.
TEST_F(FlowPresenterTest, AMoveToJailEndsOnTheJailCell) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  BoardViewInterface::SetFactory(&JailCellBoard::Make);
  screen_->CreateBoardView();
  ASSERT_NE(JailCellBoard::last, nullptr);
  for (int from : {30, 10}) {
    JailCellBoard::last->cells.clear();
    PlaceCurrent(from);
    P(0)->GetData()->set_in_jail(true);
    QMMoveCommand command(controller_);
    command.Init(kMoveToJail, 10, -1, kMoveFlagFirstLeg);
    RunToDone(&command, 1000);
    EXPECT_TRUE(command.IsDone()) << from;
    const TVec2 jail_cell = JailCellBoard::last->GetMoverCell(0, 10);
    ASSERT_EQ(JailCellBoard::last->cells.count(0), 1u) << "from " << from << ": the token was never put down";
    EXPECT_EQ(JailCellBoard::last->cells[0].x, jail_cell.x) << from;
    EXPECT_EQ(JailCellBoard::last->cells[0].y, jail_cell.y) << from;
  }
}

TEST_F(FlowPresenterTest, LandingKindsWriteTheirLines) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  // Going to jail is told by the jail, once no taxi has taken the player.
  const std::vector<int> lines[] = {{}, {21}, {35}, {33}, {29}, {}, {24, 26}, {28}, {30}};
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

// A landing while the spinner still turns (the pass-Go one of the walk)
// waits for it to end before starting its own.
TEST_F(FlowPresenterTest, ALandingWaitsForABusySpinner) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  SpinnerAnimation& spinner = screen_->GetSpinnerAnimation();
  // A district's spinner shows nothing and ends at its next tick.
  spinner.Start(0, TVec2(0, 0));
  ASSERT_NE(spinner.GetState(), SpinnerAnimation::kIdle);
  QMLandingCommand command(controller_, kSpaceFreeParking);
  StepFrame(&command);
  StepFrame(&command);
  EXPECT_FALSE(command.IsDone());
  EXPECT_EQ(spinner.GetKind(), 0) << "the busy spinner is left to end";
  EXPECT_NE(spinner.GetListener(), &command);
  spinner.Tick();
  ASSERT_EQ(spinner.GetState(), SpinnerAnimation::kIdle);
  StepFrame(&command);
  EXPECT_EQ(spinner.GetKind(), kSpaceFreeParking);
  EXPECT_EQ(spinner.GetListener(), &command);
  EXPECT_FALSE(command.IsDone()) << "its own spinner runs";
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
  // Each card's payment names who pays, who receives and how much.
  const Case cases[] = {
      {kPayCongestionCard, 0, -1, "51 p0 p-1 500"}, {kPayEasyMoneyCard, 1, 0, "42 p0 p1 500"},
      {kPayFreeBuildCard, -1, 0, "49 p0 500 p-1"},  {kPayGraffitiCard, 0, -1, "44 p0 500"},
      {kPayRepossessedCard, 0, -1, "41 p0 500 p-1"}, {kPayRepossessedCard, -1, 0, "41 p-1 500 p0"},
      {kPayToxicWasteCard, 0, -1, "47 p0 500"},     {kPayBudgetDayCard, 1, 0, "48 p1 500 p0"},
      {kPayBudgetDayCard, -1, 0, "48 p-1 500 p0"},  {kPayInheritanceCard, 0, -1, "48 p0 500 p-1"},
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    QMMoneyTransactionCommand command(controller_);
    command.Init(c.kind, c.payer, c.payee, 500);
    StepFrame(&command);
    EXPECT_EQ(views_.history.lines.empty() ? "" : views_.history.lines.front(), c.line) << c.kind;
  }
}

// A payment's line says what the payee received, and a payer short of
// money owes the rest, in a line of its own; a debtor's payment to his
// creditor says what it hands over, and when the debt is gone. A purchase
// is told by the purchase.
TEST_F(FlowPresenterTest, PaymentLinesSayWhatWasPaidAndWhatIsOwed) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  struct Case {
    const char* name;
    int kind, payer, payee, asked;
    int32_t payer_money, claim;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a wage with a stadium", kPayWage, -1, 0, 3000, 0, 0, {"13 p0 3000"}},
      {"the wage of a taxi ride back over Go", kPayWage, -1, 1, 2000, 0, 0, {"13 p1 2000"}},
      {"rent paid", kPayRent, 0, 1, 1200, 5000, 0, {"18 p0 1200 p1"}},
      {"rent short of money", kPayRent, 0, 1, 1200, 80, 0, {"18 p0 80 p1", "72 p0 1120 p1"}},
      {"industry tax", kPayIndustryTax, 0, -1, 2000, 5000, 0, {"25 p0 2000"}},
      {"bail short of money", kPayJailBail, 0, -1, 500, 430, 0, {"8 p0 430", "72 p0 70 p-1"}},
      {"part of a debt", kPayCreditor, 0, 1, 500, -200, 700, {"80 p0 500 p1"}},
      {"the rest of a debt", kPayCreditor, 0, 1, 200, 0, 200, {"80 p0 200 p1", "73 p0"}},
      {"what a bankrupt has left", kPayBankruptLeftover, 0, 1, 700, 700, 0, {"81 p0 700 p1"}},
      {"graffiti short of money", kPayGraffitiCard, 0, -1, 150, 100, 0, {"44 p0 100", "72 p0 50 p-1"}},
      {"a purchase", kPayPrice, 0, -1, 600, 5000, 0, {}},
      // The repayment's own line named the whole sum: the debt is part of it.
      {"a mortgage repaid short of money", kPayMortgage, 0, -1, 8000, 3820, 0, {"83 p0 4180 p-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views_.history.lines.clear();
    if (c.payer >= 0) {
      P(c.payer)->SetMoney(c.payer_money);
      P(c.payer)->GetData()->set_creditor_claim(c.claim);
      P(c.payer)->GetData()->set_creditor_id(c.claim > 0 ? c.payee : -1);
    }
    QMMoneyTransactionCommand command(controller_);
    command.Init(c.kind, c.payer, c.payee, c.asked);
    StepFrame(&command);
    EXPECT_EQ(views_.history.lines, c.lines);
  }
}

// A panel that shows cash as the game's panel does: a refresh shows the
// player's money, and the notes set what it shows on the way.
class CashPanel : public PlayerView2Interface {
 public:
  void SetPlayer(int, Player* player) override { player_ = player; }
  int32_t GetCash() const override { return player_->GetMoney(); }
  void SetCash(int32_t amount) override {
    shown = amount;
    counted.push_back(amount);
  }
  void Refresh() override { shown = player_->GetMoney(); }
  TPoint GetMoneyAnchor() const override { return TPoint{100 * player_->GetIndex(), 0}; }
  int32_t shown = 0;
  // What the notes set, in order.
  std::vector<int32_t> counted;

 private:
  Player* player_ = nullptr;
};

// Each payment ends with every panel showing its player's money, the
// payer's counting down to it and the payee's up, as the notes leave the
// one and reach the other.
TEST_F(FlowPresenterTest, APaymentsNotesCountThePanelsToThePlayersMoney) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  CashPanel cash[2];
  screen_->SetPlayerPanels({&cash[0], &cash[1]});
  for (int seat = 0; seat < 2; ++seat) cash[seat].SetPlayer(seat, P(seat));
  struct Case {
    int kind, payer, payee, amount;
  };
  const Case cases[] = {
      {kPayRent, 0, 1, 730}, {kPayRent, 1, 0, 5},   {kPayIndustryTax, 0, -1, 200},
      {kPayWage, -1, 1, 2000}, {kPayCreditor, 1, 0, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " from " + std::to_string(c.payer) + " to " +
                 std::to_string(c.payee) + " of " + std::to_string(c.amount));
    int32_t before[2];
    for (int seat = 0; seat < 2; ++seat) {
      cash[seat].Refresh();
      cash[seat].counted.clear();
      before[seat] = P(seat)->GetMoney();
    }
    QMMoneyTransactionCommand command(controller_);
    command.Init(c.kind, c.payer, c.payee, c.amount);
    MoneyAnimationEmitter& notes = screen_->GetMoneyEmitter();
    for (int frame = 0; frame < 2000 && !(command.IsDone() && notes.GetState() == MoneyAnimationEmitter::kIdle);
         ++frame) {
      // The notes fly by the engine's clock.
      time_.Advance(16);
      KVTimeContext::Instance()->Tick();
      if (!command.IsDone()) StepFrame(&command);
      notes.Tick();
    }
    ASSERT_TRUE(command.IsDone());
    ASSERT_EQ(notes.GetState(), MoneyAnimationEmitter::kIdle);
    for (int seat = 0; seat < 2; ++seat) {
      EXPECT_EQ(cash[seat].shown, P(seat)->GetMoney()) << "seat " << seat << " shows the model's money";
      // The notes count from the old amount towards the new one.
      const int32_t low = std::min(before[seat], P(seat)->GetMoney());
      const int32_t high = std::max(before[seat], P(seat)->GetMoney());
      for (int32_t amount : cash[seat].counted) {
        EXPECT_TRUE(amount >= low && amount <= high) << "seat " << seat << " counted " << amount;
      }
    }
    // Notes of ten thousand or more reach the payee's own panel.
    if (c.payee >= 0 && c.amount >= MoneyAnimationEmitter::kSmallestNote) {
      EXPECT_FALSE(cash[c.payee].counted.empty()) << "the payee's panel counts the notes in";
    }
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

// Big rents earn the human who pays them an achievement; a computer none.
TEST_F(FlowPresenterTest, PayingABigRentEarnsAHumanItsAchievements) {
  struct Case {
    SeatKind seat;
    int units;
    bool skyscraper;
    unsigned achievements;
  };
  const unsigned big = 1u << QMRentChoiceCommand::kBigRentAchievement;
  const unsigned huge = 1u << QMRentChoiceCommand::kHugeRentAchievement;
  const Case cases[] = {
      {SeatKind::kRandom, 0, false, 0},
      {SeatKind::kRandom, 9, false, big},
      {SeatKind::kRandom, 9, true, big | huge},
      {SeatKind::kComputer, 9, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + (c.skyscraper ? " and a skyscraper" : ""));
    Open({c.seat, SeatKind::kRandom});
    // The dearest district, its whole group owned, built up to the units;
    // a skyscraper in the group doubles its rent.
    const int dearest = kDistrictCount - 1;
    District* district = model_->GetDistrictById(dearest);
    for (District* same : district->GetGroup()->GetDistricts()) {
      same->SetOwner(P(1));
      P(1)->AddDistrict(same);
      if (same != district && c.skyscraper) same->AddBuilding(model_->GetFreeBuilding(kSkyscraper));
    }
    for (int tour = 0; tour < c.units / 3; ++tour) district->AddBuilding(model_->GetFreeBuilding(kResidentialTour));
    const int rent = district->GetRent(true, true);
    ASSERT_EQ(rent >= QMRentChoiceCommand::kBigRent, c.units > 0) << rent;
    ASSERT_EQ(rent >= QMRentChoiceCommand::kHugeRent, c.skyscraper) << rent;
    PlaceCurrent(district->GetPosition());
    QMRentChoiceCommand command(controller_, kRentPay);
    if (c.seat == SeatKind::kRandom) screen_->GetButtonBuffer()->Push(kPopupRentPay, 0);
    RunToDone(&command, 100);
    ASSERT_TRUE(command.IsDone());
    if (c.seat == SeatKind::kRandom) {
      EXPECT_EQ(command.GetResult(), kRentPay);
    }
    EXPECT_EQ(P(0)->GetData()->achievements(), c.achievements);
    TearDown();
    SetUp();
  }
}

// A card's district line names who took it and, when the bank takes it
// back, whose it was.
TEST_F(FlowPresenterTest, ACardsDistrictLineNamesThePlayers) {
  Open({SeatKind::kRandom, SeatKind::kComputer});
  struct Case {
    int kind, giver, taker;
    std::string line;
  };
  const Case cases[] = {
      {kDistrictTheft, 1, 0, "39 p0 d4 p1"},
      {kDistrictRepossessed, 0, -1, "40 p0 d4"},
      {kDistrictGift, -1, 0, "38 p0 d4"},
      {kDistrictPurchase, -1, 0, ""},
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    QMDistrictTransactionCommand command(controller_);
    command.Init(c.kind, c.giver, c.taker, 4);
    RunToDone(&command, 5);
    EXPECT_EQ(views_.history.lines.empty() ? "" : views_.history.lines.front(), c.line) << c.kind;
    EXPECT_LE(views_.history.lines.size(), 1u) << c.kind;
  }
}

// Holding a district of every colour group earns a human the collector's
// achievement when the last group comes; a computer earns none.
TEST_F(FlowPresenterTest, TheLastColourGroupEarnsTheCollectorAchievement) {
  const unsigned collector = 1u << QMDistrictTransactionCommand::kCollectorAchievement;
  for (SeatKind seat : {SeatKind::kRandom, SeatKind::kComputer}) {
    Open({seat, SeatKind::kRandom});
    std::vector<int> one_per_group;
    std::set<int> groups;
    for (int id = 0; id < kDistrictCount; ++id) {
      if (groups.insert(model_->GetDistrictById(id)->GetColorGroup()).second) one_per_group.push_back(id);
    }
    ASSERT_EQ(one_per_group.size(), 8u);
    for (size_t i = 0; i < one_per_group.size(); ++i) {
      QMDistrictTransactionCommand buy(controller_);
      buy.Init(kDistrictPurchase, -1, 0, one_per_group[i]);
      RunToDone(&buy, 5);
      const bool every_group = i + 1 == one_per_group.size() && seat == SeatKind::kRandom;
      EXPECT_EQ(P(0)->GetData()->achievements() & collector, every_group ? collector : 0u) << i;
    }
    TearDown();
    SetUp();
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

// Cancelled, the mortgage view puts every banner back as the model has it.
TEST_F(FlowPresenterTest, MortgageCancelledPutsTheBannersBack) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  FlowMortgageView mortgage;
  screen_->GetViews().mortgage = &mortgage;
  for (int id : {2, 3}) {
    model_->GetDistrictById(id)->SetOwner(P(0));
    P(0)->AddDistrict(model_->GetDistrictById(id));
  }
  QMDistrictChoiceCommand command(controller_, (1u << 2) | (1u << 3), kChooseMortgageDistrict);
  StepFrame(&command);
  command.OnDistrictClicked(2);
  EXPECT_TRUE(Called("board mortgaged 2 1")) << "the banner goes down";
  log_.clear();
  mortgage.result = QMDistrictChoiceCommand::kMortgageCancelled;
  RunToDone(&command, 5);
  EXPECT_TRUE(command.IsDone());
  EXPECT_TRUE(command.GetChosen().empty());
  EXPECT_TRUE(Called("board mortgaged 2 0"));
  EXPECT_TRUE(Called("board mortgaged 3 0"));
  screen_->GetViews().mortgage = nullptr;
}

// A choice that clears a hazard (a planning permission's on a district
// with one, or the clear-hazard action's) asks first, naming the hazard and
// what clearing it costs; only "Yes" takes the district. A clearing beyond
// the player's cash is then confirmed as any such spending.
TEST_F(FlowPresenterTest, AChoiceThatClearsAHazardTakesTheDistrictOnlyOnYes) {
  struct Case {
    int kind;
    bool short_of_cash;
  };
  for (const Case& c : {Case{kChoosePlanningPermissionDistrict, false}, Case{kChooseRemoveHazardDistrict, false},
                        Case{kChooseRemoveHazardDistrict, true}}) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.short_of_cash);
    Open({SeatKind::kRandom, SeatKind::kRandom});
    District* district = model_->GetDistrictById(4);
    district->SetOwner(P(0));
    P(0)->AddDistrict(district);
    Building* prison = model_->GetFreeBuilding(kPrison);
    district->AddBuilding(prison);
    const int cost = prison->GetHazardRemovalFactor() * QMDistrictChoiceCommand::kHazardRemovalUnit;
    if (c.short_of_cash) P(0)->SetMoney(cost / 2);
    QMDistrictChoiceCommand command(controller_, 1u << 4, c.kind);
    StepFrame(&command);
    EXPECT_TRUE(command.OnDistrictClicked(4));
    TStringTable* strings = TPlatform::Instance()->GetStringTable();
    const TString expected = strings->GetString(
        "removehazardinfo2", strings->GetString(Building::GetTypeName(kPrison)), TString(FormatMoney(cost).c_str()));
    EXPECT_EQ(views_.generic_dialog.text, std::string(expected.CStr()));
    EXPECT_TRUE(command.GetChosen().empty()) << "asked first";
    command.OnDialogResult(1);
    StepFrame(&command);
    EXPECT_TRUE(command.GetChosen().empty()) << "No";
    EXPECT_FALSE(command.IsDone());
    if (c.short_of_cash) {
      command.OnDistrictClicked(4);
      command.OnDialogResult(0);
      StepFrame(&command);
      EXPECT_TRUE(command.GetChosen().empty()) << "the spending is asked about";
      const char* spending = cost <= P(0)->GetWorth() ? "negbal.money" : "negbal.worth";
      EXPECT_EQ(views_.generic_dialog.text, std::string(strings->GetString(spending).CStr()));
    }
    command.OnDialogResult(0);
    StepFrame(&command);
    EXPECT_EQ(command.GetChosen(), std::vector<int>({4}));
    EXPECT_TRUE(command.IsDone());
    TearDown();
    SetUp();
  }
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
