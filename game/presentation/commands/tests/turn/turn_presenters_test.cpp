// The presenters of space choices, chance cards, jail, tax, taxi and the
// bookkeeping steps, stepped frame by frame on the shipped game screen with
// recording views and panels (random seats stand for humans).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "entity/time_context.h"
#include "game/base/popup_buttons.h"
#include "game/presentation/commands/qm_bookkeeping_commands.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_draw_chance_command.h"
#include "game/presentation/commands/qm_jail_commands.h"
#include "game/presentation/commands/qm_space_choice_command.h"
#include "game/presentation/commands/qm_tax_and_taxi_commands.h"
#include "game/presentation/commands/qm_turn_commands.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/card_registry.h"
#include "game/rules/district.h"
#include "game/rules/district_choice_command.h"
#include "gen_src/GameModelData.pb.h"
#include "game/rules/money_text.h"
#include "game/view_interfaces/tests/support/recording_turn_views.h"

namespace {

class TurnPanel : public PlayerView2Interface {
 public:
  int32_t GetCash() const override { return 0; }
  void SetCash(int32_t) override {}
  bool TakeTaxiPressed() override {
    const bool pressed = taxi;
    taxi = false;
    return pressed;
  }
  void ShowPrisonIcon(bool shown) override { prison = shown; }
  TImage* GetMoverImage() const override { return mover; }
  bool ShowTaxiButton() override {
    taxi_button = holds_taxi;
    return holds_taxi;
  }
  void HideTaxiButton() override { taxi_button = false; }
  // A press as the screen takes it: the flag set, the button hidden.
  void PressTaxi() {
    taxi = true;
    taxi_button = false;
  }
  void SetSelected(bool on) override { selected = on; }
  void HideDice() override { dice_hidden = true; }
  TImage* mover = nullptr;
  bool taxi = false;
  bool prison = false;
  bool holds_taxi = false;
  bool taxi_button = false;
  bool selected = false;
  bool dice_hidden = false;
};

class TurnPresenterTest : public PresenterTest {
 protected:
  void Open(std::vector<SeatKind> seats) {
    OpenGame(std::move(seats));
    turn_views_.FillIn(screen_->GetViews());
    std::vector<PlayerView2Interface*> panels;
    for (TurnPanel& panel : panels_) panels.push_back(&panel);
    screen_->SetPlayerPanels(panels);
  }
  std::vector<int> LineIds() const {
    std::vector<int> ids;
    for (const std::string& line : views_.history.lines) ids.push_back(std::stoi(line));
    return ids;
  }
  void Own(int district_id, int seat) {
    District* district = model_->GetDistrictById(district_id);
    district->SetOwner(P(seat));
    P(seat)->AddDistrict(district);
  }
  unsigned Achievements(int seat) const { return P(seat)->GetData()->achievements(); }
  // The first card of the type is the deck's next.
  void PutOnTopOfTheDeck(int card_type) {
    GameModelData* data = model_->GetData();
    const int id = model_->FindCardOfType(card_type, 0)->GetId();
    for (int index = 0; index < data->chance_card_deck_size(); ++index) {
      if (data->chance_card_deck(index) == id) data->set_chance_card_index(index);
    }
  }
  // Frames of the entity layer's clock (which the trade-unit sequence
  // follows) and of the command, until it is done.
  int RunOnTheEntityClock(Command* command) {
    int frames = 0;
    for (; !command->IsDone() && frames < 1000; ++frames) {
      time_.Advance(16);
      KVTimeContext::Instance()->Tick();
      StepFrame(command);
    }
    return frames;
  }

  RecordingTurnViews turn_views_{&log_};
  TurnPanel panels_[4];
};

// [Space choice]

TEST_F(TurnPresenterTest, SpaceChoiceTakesOnlyACandidateAndKeepsALaterCancel) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  QMSpaceChoiceCommand command(controller_, 1u << 5, 1u << (38 - 32), 0);
  StepFrame(&command);
  EXPECT_FALSE(command.OnSpaceClicked(6));
  EXPECT_FALSE(command.OnSpaceClicked(40));
  EXPECT_TRUE(command.OnSpaceClicked(38));
  screen_->GetButtonBuffer()->Push(kPopupSelectDistrictCancel, 0);
  RunToDone(&command);
  EXPECT_EQ(command.GetChosen(), std::vector<int>({38}));
  EXPECT_FALSE(command.GetCancelled());
  EXPECT_TRUE(screen_->HasButton(kPopupSelectDistrictCancel)) << "the cancel stays for whoever reads it";
}

TEST_F(TurnPresenterTest, SpaceChoiceCancelledLeavesNoChoice) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  QMSpaceChoiceCommand command(controller_, 1u << 5, 0, 0);
  StepFrame(&command);
  screen_->GetButtonBuffer()->Push(kPopupSelectDistrictCancel, 0);
  RunToDone(&command, 5);
  EXPECT_TRUE(command.IsDone());
  EXPECT_TRUE(command.GetCancelled());
  EXPECT_TRUE(command.GetChosen().empty());
  EXPECT_FALSE(command.OnSpaceClicked(5)) << "the choice is over";
}

// [Chance]

TEST_F(TurnPresenterTest, ChanceFeedbackByCardAndSituation) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  QMDrawChanceCommand command(controller_);
  struct Case {
    int type;
    const char* key;
  };
  // Without districts or sewage plants.
  const Case bare[] = {{4, "feedback.chanceauction"},       {5, "feedback.chanceprison"},
                       {7, "feedback.chancefreebuild2"},    {15, nullptr},
                       {16, "feedback.chancetoxic2"},       {19, "feedback.chancerepossessed2"},
                       {14, "feedback.chanceearthquake2"},  {22, "feedback.chancesteal"},
                       {1, nullptr},                        {11, nullptr}};
  for (const Case& c : bare) {
    const char* key = command.FeedbackFor(c.type).key;
    EXPECT_STREQ(key ? key : "", c.key ? c.key : "") << c.type;
  }
  for (int id : {0, 1, 2}) Own(id, 0);
  const QMDrawChanceCommand::Feedback graffiti = command.FeedbackFor(15);
  EXPECT_STREQ(graffiti.key, "feedback.chancegraffiti");
  EXPECT_EQ(std::string(graffiti.first.CStr()), "3");
  EXPECT_EQ(std::string(graffiti.second.CStr()), FormatMoney(150));
  EXPECT_STREQ(command.FeedbackFor(19).key, "feedback.chancerepossessed1");
  EXPECT_EQ(command.FeedbackFor(7).key, nullptr) << "the pick that follows asks for the district";
}

// The free-house card takes every press while it shows: the district it
// asks for is asked once the board takes the pick, not under the card.
TEST_F(TurnPresenterTest, TheFreeHouseCardAsksForTheDistrictWhenTheBoardTakesThePick) {
  const auto label = [](TText* text) {
    return std::string(text != nullptr && text->IsShown() ? text->GetLabel().CStr() : "");
  };
  const std::string asked = PresenterFrame::Text("feedback.chancefreebuild1").CStr();
  Open({SeatKind::kRandom, SeatKind::kRandom});
  for (int id : {0, 1, 2}) Own(id, 0);
  PutOnTopOfTheDeck(kCardFreeBuild);
  QMDrawChanceCommand chance(controller_);
  StepFrame(&chance);
  ASSERT_EQ(chance.GetCard()->GetType(), kCardFreeBuild);
  EXPECT_EQ(label(screen_->GetLowerText()).find(asked), std::string::npos) << "under the card";
  views_.chance.clicked = true;
  RunToDone(&chance, 5);
  QMDistrictChoiceCommand choice(controller_, 0x7, kChooseFreeBuildDistrict);
  StepFrame(&choice);
  EXPECT_NE(label(screen_->GetLowerText()).find(asked), std::string::npos) << "once the board takes the pick";
  EXPECT_EQ(label(screen_->GetUpperText()), "") << "said once";
  choice.OnDistrictHovered(1);
  choice.OnDistrictLeft(1);
  EXPECT_NE(label(screen_->GetLowerText()).find(asked), std::string::npos) << "after a hover";
}

// A card that asks for a district says so in the lower banner; the choice
// it asks for keeps those words there in place of its own upper banner, and
// brings them back after a district's hover: the instruction shows once.
TEST_F(TurnPresenterTest, TheCardsInstructionShowsOnceInTheChoiceItAsksFor) {
  const auto label = [](TText* text) {
    return std::string(text != nullptr && text->IsShown() ? text->GetLabel().CStr() : "");
  };
  struct Case {
    int card_type;
    int kind;
  };
  const Case cases[] = {{kCardAuction, kChooseAuctionDistrict},
                        {kCardOvercrowding, kChoosePlanningPermissionDistrict},
                        {kCardInheritance, kChooseInheritanceDistrict},
                        {kCardSteal, kChooseStealDistrict},
                        {kCardRepossessed, kChooseRepossessedDistrict}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card_type);
    Open({SeatKind::kRandom, SeatKind::kRandom});
    Own(2, 0);  // a district for the bank to repossess
    PutOnTopOfTheDeck(c.card_type);
    {
      QMDrawChanceCommand chance(controller_);
      StepFrame(&chance);
      ASSERT_EQ(chance.GetCard()->GetType(), c.card_type);
      const std::string asked = label(screen_->GetLowerText());
      ASSERT_NE(asked, "");
      views_.chance.clicked = true;
      RunToDone(&chance, 5);
      QMDistrictChoiceCommand choice(controller_, 1u << 4, c.kind);
      StepFrame(&choice);
      EXPECT_EQ(label(screen_->GetUpperText()), "");
      EXPECT_EQ(label(screen_->GetLowerText()), asked);
      choice.OnDistrictHovered(4);
      choice.OnDistrictLeft(4);
      EXPECT_EQ(label(screen_->GetLowerText()), asked);
    }
    TearDown();
    SetUp();
  }
}

// Every player's card is named in the log; a card that sends the player to
// jail says so there (toxic waste without a sewage plant too).
// The card is named; the way to jail is told by the jail itself, once no
// taxi has taken the player elsewhere.
TEST_F(TurnPresenterTest, TheLogNamesTheCardAndItsWayToJail) {
  struct Case {
    const char* name;
    int card_type;
    bool plant;
    bool to_jail;
  };
  const Case cases[] = {
      {"toxic waste without a sewage plant", kCardToxicWaste, false, true},
      {"toxic waste with a sewage plant", kCardToxicWaste, true, false},
      {"go to jail", kCardGoToJail, false, true},
      {"easy money", kCardEasyMoney, false, false},
  };
  for (SeatKind seat : {SeatKind::kRandom, SeatKind::kComputer}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (seat == SeatKind::kComputer ? ", a computer" : ", a human"));
      Open({seat, SeatKind::kComputer});
      if (c.plant) {
        Own(11, 0);
        model_->GetDistrictById(11)->AddBuilding(model_->GetFreeBuilding(kSewagePlant));
      }
      PutOnTopOfTheDeck(c.card_type);
      QMDrawChanceCommand chance(controller_);
      StepFrame(&chance);
      ASSERT_EQ(chance.GetCard()->GetType(), c.card_type);
      EXPECT_EQ(views_.history.lines, std::vector<std::string>{"79 p0 " + std::to_string(c.card_type)});
      views_.chance.clicked = true;
      RunToDone(&chance, 200);
      if (c.to_jail) {
        QMJailCommand enter(controller_);
        enter.SetKind(kJailEnter);
        turn_views_.go_to_jail.clicked = true;
        RunToDone(&enter, 5);
        EXPECT_EQ(views_.history.lines.back(), "34 p0");
      }
      EXPECT_EQ(views_.history.lines.size(), c.to_jail ? 2u : 1u);
      screen_->CloseGame();
      views_.history.lines.clear();
    }
  }
}

// The lower line speaks to the player who drew the card: a computer's card
// asks the watching player to choose nothing.
TEST_F(TurnPresenterTest, AComputersCardSaysNothingToThePlayer) {
  for (SeatKind seat : {SeatKind::kRandom, SeatKind::kComputer}) {
    SCOPED_TRACE(seat == SeatKind::kComputer ? "computer" : "human");
    Open({seat, SeatKind::kComputer});
    PutOnTopOfTheDeck(kCardEarthquake);
    QMDrawChanceCommand chance(controller_);
    StepFrame(&chance);
    ASSERT_EQ(chance.GetCard()->GetType(), kCardEarthquake);
    TText* lower = screen_->GetLowerText();
    const std::string shown = lower != nullptr && lower->IsShown() ? lower->GetLabel().CStr() : "";
    EXPECT_EQ(shown.find("Choose") != std::string::npos, seat == SeatKind::kRandom) << shown;
    views_.chance.clicked = true;
    RunToDone(&chance, 200);
    screen_->CloseGame();
  }
}

TEST_F(TurnPresenterTest, ChanceCardWaitsForTheClickOrAComputersThinkTime) {
  for (SeatKind seat : {SeatKind::kRandom, SeatKind::kComputer}) {
    SCOPED_TRACE(seat == SeatKind::kComputer ? "computer" : "human");
    Open({seat, SeatKind::kComputer});
    QMDrawChanceCommand command(controller_);
    StepFrame(&command);
    EXPECT_TRUE(views_.chance.shown);
    for (int i = 0; i < 100; ++i) StepFrame(&command);
    EXPECT_EQ(command.IsDone(), seat == SeatKind::kComputer) << "1000 ms of thinking are over";
    views_.chance.clicked = true;
    StepFrame(&command);
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone());
    EXPECT_FALSE(views_.chance.shown);
    TearDown();
    SetUp();
  }
}

// [Jail]

TEST_F(TurnPresenterTest, JailChoiceReadsTheFlagsInOrderAndShowsTheCardButtonOnlyWithACard) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  P(0)->GetData()->set_turns_in_jail(1);
  struct Case {
    int offered;
    int pressed;
    int answer;
    std::vector<int> lines;
  };
  const Case cases[] = {
      // The bail is told by its payment.
      {kJailPayBail | kJailThrowDice, kJailPayBail, kJailPayBail, {}},
      {kJailPayBail | kJailThrowDice, kJailThrowDice, kJailThrowDice, {}},
      {kJailPayBail | kJailThrowDice | kJailUseCard, kJailPayBail | kJailUseCard, kJailUseCard, {10}},
  };
  for (const Case& c : cases) {
    views_.history.lines.clear();
    log_.clear();
    QMJailChoiceCommand command(controller_, c.offered);
    StepFrame(&command);
    EXPECT_TRUE(Called("jail mode 0 card " + std::to_string((c.offered & kJailUseCard) != 0) + " turns 2"));
    StepFrame(&command);
    EXPECT_FALSE(command.IsDone());
    turn_views_.jail.pressed = c.pressed;
    RunToDone(&command, 5);
    EXPECT_EQ(command.GetResult(), c.answer);
    EXPECT_EQ(LineIds(), c.lines);
  }
}

TEST_F(TurnPresenterTest, JailKindsThirdAttemptAndTaxiWhileVisiting) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  // The roll's line has told the failed attempt, the third with its bail:
  // counting it adds none.
  for (int turns : {1, 2}) {
    views_.history.lines.clear();
    P(0)->GetData()->set_turns_in_jail(static_cast<uint32_t>(turns));
    QMJailCommand stay(controller_);
    stay.SetKind(kJailStay);
    RunToDone(&stay, 5);
    EXPECT_EQ(LineIds(), std::vector<int>()) << turns;
  }
  panels_[0].holds_taxi = true;
  QMJailCommand visit(controller_);
  visit.SetKind(kJailVisit);
  StepFrame(&visit);
  EXPECT_TRUE(turn_views_.just_visiting.shown);
  EXPECT_TRUE(panels_[0].taxi_button) << "the visit offers the taxi";
  StepFrame(&visit);
  EXPECT_FALSE(visit.IsDone());
  panels_[0].PressTaxi();
  RunToDone(&visit, 5);
  EXPECT_TRUE(visit.GetTaxiTaken());
  EXPECT_FALSE(turn_views_.just_visiting.shown);
  EXPECT_FALSE(panels_[0].taxi_button);

  // With no offer before it (a third double), entering shows "Go to jail!"
  // and waits for its press.
  QMJailCommand enter(controller_);
  enter.SetKind(kJailEnter);
  StepFrame(&enter);
  EXPECT_TRUE(turn_views_.go_to_jail.shown);
  EXPECT_FALSE(enter.IsDone());
  turn_views_.go_to_jail.clicked = true;
  RunToDone(&enter, 5);
  EXPECT_TRUE(panels_[0].prison);
  QMJailCommand leave(controller_);
  leave.SetKind(kJailLeave);
  RunToDone(&leave, 5);
  EXPECT_FALSE(panels_[0].prison);
}

// Landing on "Go to jail" offers the ride on the notice, then enters jail:
// one press on the notice declines the ride and is the entry's press too,
// with a taxi card or without.
TEST_F(TurnPresenterTest, OnePressOnGoToJailDeclinesTheRideAndEntersJail) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  for (bool holds_taxi : {false, true}) {
    SCOPED_TRACE(holds_taxi);
    panels_[0].holds_taxi = holds_taxi;
    QMTaxiCommand offer(controller_);
    offer.SetKind(kTaxiOnGoToJail);
    StepFrame(&offer);
    ASSERT_TRUE(turn_views_.go_to_jail.shown);
    turn_views_.go_to_jail.clicked = true;
    RunToDone(&offer, 5);
    ASSERT_TRUE(offer.IsDone());
    EXPECT_FALSE(offer.GetTaken());
    QMJailCommand enter(controller_);
    enter.SetKind(kJailEnter);
    EXPECT_LE(RunToDone(&enter, 5), 3) << "no second press";
    EXPECT_TRUE(enter.IsDone());
    EXPECT_FALSE(turn_views_.go_to_jail.shown);
  }
}

TEST_F(TurnPresenterTest, AComputersJailCommandEndsInItsFirstUpdateWithoutAPopup) {
  Open({SeatKind::kComputer, SeatKind::kComputer});
  for (int kind : {kJailVisit, kJailEnter}) {
    log_.clear();
    QMJailCommand command(controller_);
    command.SetKind(kind);
    StepFrame(&command);
    StepFrame(&command);
    StepFrame(&command);
    EXPECT_TRUE(command.IsDone()) << kind;
    EXPECT_TRUE(Called("jail end"));
    EXPECT_FALSE(Called("visiting show") || Called("gotojail show")) << kind;
  }
}

// [Industry tax and taxi]

TEST_F(TurnPresenterTest, IndustryTaxPayReplacesATaxiOfTheSameFrame) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  for (bool industry : {false, true}) {
    SCOPED_TRACE(industry ? "with industry" : "without industry");
    log_.clear();
    views_.history.lines.clear();
    if (industry) {
      Own(2, 0);
      model_->GetDistrictById(2)->AddBuilding(model_->GetFreeBuilding(kIndustrial));
    }
    QMIndustryTaxCommand command(controller_, kTaxPay);
    StepFrame(&command);
    EXPECT_TRUE(Called(industry ? "tax show 1 0" : "tax show 0 0")) << "the view is told whether there is industry";
    panels_[0].taxi = true;
    turn_views_.industry_tax.result = kTaxPay;
    RunToDone(&command, 5);
    EXPECT_EQ(command.GetResult(), kTaxPay);
    // The payment tells what is paid; without industry nothing is, and the
    // landing has said so.
    EXPECT_TRUE(LineIds().empty());
    EXPECT_TRUE(Called("tax hide"));
  }

  views_.history.lines.clear();
  QMIndustryTaxCommand dodged(controller_, kTaxPay | kTaxDodgeCard);
  StepFrame(&dodged);
  turn_views_.industry_tax.result = kTaxDodgeCard;
  RunToDone(&dodged, 5);
  EXPECT_EQ(dodged.GetResult(), kTaxDodgeCard);
  EXPECT_EQ(LineIds(), std::vector<int>({27}));
}

// A ride called and then cancelled asks again: each offer shows the taxi
// button of its own, which the press before it hid.
TEST_F(TurnPresenterTest, EveryTaxiOfferShowsItsButton) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  panels_[0].holds_taxi = true;
  for (int kind : {kTaxiOnChance, kTaxiOnGoToJail, kTaxiOnChance}) {
    SCOPED_TRACE(kind);
    QMTaxiCommand taxi(controller_);
    taxi.SetKind(kind);
    StepFrame(&taxi);
    EXPECT_TRUE(panels_[0].taxi_button);
    panels_[0].PressTaxi();
    RunToDone(&taxi, 5);
    EXPECT_TRUE(taxi.GetTaken());
    EXPECT_FALSE(panels_[0].taxi_button);
  }
  // Without a taxi card there is no button to show.
  panels_[0].holds_taxi = false;
  QMTaxiCommand go(controller_);
  go.SetKind(kTaxiOnGo);
  StepFrame(&go);
  EXPECT_FALSE(panels_[0].taxi_button);
}

TEST_F(TurnPresenterTest, TaxiWaitsOnTheNoticeOfItsKind) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  QMTaxiCommand go(controller_);
  go.SetKind(kTaxiOnGo);
  StepFrame(&go);
  StepFrame(&go);
  EXPECT_TRUE(turn_views_.go.shown);
  EXPECT_FALSE(go.IsDone());
  turn_views_.go.clicked = true;
  RunToDone(&go, 5);
  EXPECT_FALSE(go.GetTaken());
  EXPECT_FALSE(turn_views_.go.shown);
  // A kind without a notice counts as clicked.
  QMTaxiCommand odd(controller_);
  odd.SetKind(1);
  RunToDone(&odd, 5);
  EXPECT_TRUE(odd.IsDone());
}

// The space a card sent the player to says it again only to ask about a
// taxi: after the Go card or the go-to-jail card, its notice shows beside
// the taxi button or not at all; reached otherwise, it shows.
TEST_F(TurnPresenterTest, ASpacesNoticeDoesNotRepeatTheCard) {
  struct Case {
    const char* name;
    int card_type;  // -1: no card before
    int kind;
    bool holds_taxi;
    bool notice;
  };
  const Case cases[] = {
      {"the Go card", kCardGo, kTaxiOnGo, false, false},
      {"the Go card with a taxi to offer", kCardGo, kTaxiOnGo, true, true},
      {"the go-to-jail card", kCardGoToJail, kTaxiOnGoToJail, false, false},
      {"Go reached by the dice", -1, kTaxiOnGo, false, true},
      {"the go-to-jail space", -1, kTaxiOnGoToJail, false, true},
      {"another card, then Go", kCardGoBack, kTaxiOnGo, false, true},
      {"toxic waste without a sewage plant", kCardToxicWaste, kTaxiOnGoToJail, false, false},
      {"toxic waste without a sewage plant, with a taxi to offer", kCardToxicWaste, kTaxiOnGoToJail, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({SeatKind::kRandom, SeatKind::kRandom});
    // The recording notices outlive the game: none left up by a case before.
    turn_views_.go.shown = turn_views_.go_to_jail.shown = false;
    if (c.card_type >= 0) {
      PutOnTopOfTheDeck(c.card_type);
      QMDrawChanceCommand chance(controller_);
      StepFrame(&chance);
      ASSERT_EQ(chance.GetCard()->GetType(), c.card_type);
      views_.chance.clicked = true;
      RunToDone(&chance, 5);
    }
    panels_[0].holds_taxi = c.holds_taxi;
    QMTaxiCommand taxi(controller_);
    taxi.SetKind(c.kind);
    StepFrame(&taxi);
    const bool shown = c.kind == kTaxiOnGo ? turn_views_.go.shown : turn_views_.go_to_jail.shown;
    EXPECT_EQ(shown, c.notice);
    EXPECT_EQ(taxi.IsDone(), !c.notice) << "nothing to click, nothing to wait for";
    if (c.kind == kTaxiOnGoToJail && c.card_type >= 0 && !c.holds_taxi) {
      // Nor does the jail entry that follows the card say it again.
      QMJailCommand enter(controller_);
      enter.SetKind(kJailEnter);
      RunToDone(&enter, 5);
      EXPECT_TRUE(enter.IsDone());
      EXPECT_FALSE(turn_views_.go_to_jail.shown);
    }
    screen_->CloseGame();
  }
}

// Before the draw a chance space has only the ride to offer: with a taxi card
// its panel asks (draw or ride), without one nothing shows and nothing waits.
TEST_F(TurnPresenterTest, ChanceTaxiOfferAsksOnlyAHolderOfATaxiCard) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  for (bool holds_taxi : {false, true}) {
    SCOPED_TRACE(holds_taxi);
    panels_[0].holds_taxi = holds_taxi;
    QMTaxiCommand taxi(controller_);
    taxi.SetKind(kTaxiOnChance);
    RunToDone(&taxi, 5);
    EXPECT_EQ(taxi.IsDone(), !holds_taxi);
    EXPECT_EQ(views_.chance.shown, holds_taxi);
    EXPECT_EQ(views_.chance.notice, holds_taxi) << "the panel that asks, not an empty card";
    views_.chance.clicked = true;
    RunToDone(&taxi, 5);
    EXPECT_TRUE(taxi.IsDone());
    EXPECT_FALSE(taxi.GetTaken());
    EXPECT_FALSE(views_.chance.shown);
    views_.chance.clicked = false;
  }
}

// [Bookkeeping]

TEST_F(TurnPresenterTest, FeedbackStaysTwoSecondsAndAComputerSeesNone) {
  Open({SeatKind::kRandom, SeatKind::kComputer});
  Own(1, 1);
  P(0)->GetData()->set_board_position(static_cast<uint32_t>(model_->GetDistrictById(1)->GetPosition()));
  QMFeedbackCommand command(controller_);
  command.SetFeedbackId(kFeedbackNoRentMortgaged);
  EXPECT_NEAR(RunToDone(&command), 2000 / 16, 3);
  EXPECT_EQ(views_.history.lines, std::vector<std::string>({"20 p0 p1 d1"}));

  // Toxic waste's want of a sewage plant: the card's line has said it.
  QMFeedbackCommand told(controller_);
  told.SetFeedbackId(kFeedbackNoSewageOwned);
  EXPECT_LE(RunToDone(&told), 3);
  ASSERT_NE(screen_->GetUpperText(), nullptr);
  EXPECT_EQ(std::string(screen_->GetUpperText()->GetLabel().CStr()).find("sewage"), std::string::npos);

  model_->SetCurrentPlayerId(1);
  QMFeedbackCommand computer(controller_);
  computer.SetFeedbackId(kFeedbackNoRoom);
  EXPECT_LE(RunToDone(&computer), 3);
  // A computer sees no notice, but its landing on a mortgaged district is in
  // the log as a human's is.
  views_.history.lines.clear();
  Own(5, 0);
  P(1)->GetData()->set_board_position(static_cast<uint32_t>(model_->GetDistrictById(5)->GetPosition()));
  QMFeedbackCommand mortgaged(controller_);
  mortgaged.SetFeedbackId(kFeedbackNoRentMortgaged);
  EXPECT_LE(RunToDone(&mortgaged), 3);
  EXPECT_EQ(views_.history.lines, std::vector<std::string>({"20 p1 p0 d5"}));
  QMFeedbackCommand outside(controller_);
  outside.SetFeedbackId(kFeedbackCount);
  model_->SetCurrentPlayerId(0);
  EXPECT_LE(RunToDone(&outside), 3);
}

TEST_F(TurnPresenterTest, MortgageAndRemovalLines) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  Own(2, 0);
  QMMortgageCommand mortgage(controller_);
  mortgage.Init(2, 700);
  RunToDone(&mortgage, 5);
  QMMortgageCommand missing(controller_);
  missing.Init(kDistrictCount, 700);
  RunToDone(&missing, 5);
  EXPECT_EQ(views_.history.lines, std::vector<std::string>({"58 p0 d2 700"}));

  views_.history.lines.clear();
  model_->SetSelectedDistricts({2});
  Building* school = model_->GetFreeBuilding(kSchool);
  Building* power = model_->GetFreeBuilding(kPowerStation);
  for (Building* piece : {school, power}) {
    QMRemoveBuildingCommand remove(controller_);
    remove.SetPiece(piece->GetId());
    RunToDone(&remove, 5);
  }
  const int cost = Building::GetHazardRemovalFactor(kPowerStation) * 500;
  EXPECT_EQ(views_.history.lines, std::vector<std::string>({"63 p0 14 d2 " + std::to_string(cost)}))
      << "only the own hazard writes a line";
  views_.history.lines.clear();
  model_->SetCurrentPlayerId(1);
  QMRemoveBuildingCommand quake(controller_);
  quake.SetPiece(school->GetId());
  RunToDone(&quake, 5);
  EXPECT_EQ(views_.history.lines, std::vector<std::string>({"45 p1 10 p0 d2"}));
}

// A merge's line names the family and prices the added units at the
// district's unit cost of that family, or says a free-build card paid for
// them; three districts above rent level 7 earn a human the skyline
// achievement.
TEST_F(TurnPresenterTest, SwapBuildingLogsTheMergeAndCountsTheSkyline) {
  struct Case {
    const char* name;
    SeatKind seat;
    int old_type;
    int new_type;
    int high_districts_before;
    bool skyline;
    bool free;
  };
  const Case cases[] = {
      {"residential, third high district", SeatKind::kRandom, kResidential, kResidentialTour, 2, true, false},
      {"industrial, second high district", SeatKind::kRandom, kIndustrial, kIndustrialTour, 1, false, false},
      {"a computer's third high district", SeatKind::kComputer, kResidential, kResidentialTour, 2, false, false},
      // A free-build card's merge costs nothing: its line says so.
      {"a free merge", SeatKind::kRandom, kResidential, kResidentialTour, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({c.seat, SeatKind::kRandom});
    views_.history.lines.clear();
    // Districts 0 and 1 at nine units each as told, district 2 at seven
    // before the merge and nine after it.
    for (int id = 0; id < 3; ++id) {
      Own(id, 0);
      const int tours = id == 2 ? 2 : id < c.high_districts_before ? 3 : 0;
      for (int tour = 0; tour < tours; ++tour) {
        model_->GetDistrictById(id)->AddBuilding(model_->GetFreeBuilding(id == 2 ? kResidentialTour : kIndustrialTour));
      }
    }
    District* district = model_->GetDistrictById(2);
    Building* old_piece = model_->GetFreeBuilding(c.old_type);
    district->AddBuilding(old_piece);
    ASSERT_EQ(district->GetRentLevel(false), 7);
    Building* new_piece = model_->GetFreeBuilding(c.new_type);
    model_->SetSelectedDistricts({2});
    P(0)->GetData()->set_trade_united(true);
    // Three units to build, two of them taken by the merge.
    P(0)->GetData()->set_trade_unit_value(3);
    if (c.free) screen_->NoteFreePieces({new_piece->GetId()});
    QMSwapBuildingCommand swap(controller_);
    swap.Init(old_piece->GetId(), new_piece->GetId(), district);
    RunToDone(&swap, 5);
    ASSERT_TRUE(swap.IsDone());
    const std::string family = std::to_string(c.new_type / 3);
    const std::string line = c.free ? "36 p0 " + family + " d2 2"
                                    : "61 p0 " + family + " d2 2 " + std::to_string(district->GetCost(c.new_type / 3) * 2);
    EXPECT_EQ(views_.history.lines, std::vector<std::string>{line});
    EXPECT_EQ((Achievements(0) & (1u << QMSwapBuildingCommand::kSkylineAchievement)) != 0, c.skyline);
    EXPECT_TRUE(Called("bar level 2")) << "the build button shows what is left to build";
    TearDown();
    SetUp();
  }
}

// A new cycle of turns moves the glow to the current player, even with one
// player left; setting the current player directly clears every panel and
// selects the current one's only once turns have started and while two
// players are in.
TEST_F(TurnPresenterTest, NewTurnAndSetCurrentPlayerMoveTheGlow) {
  Open({SeatKind::kRandom, SeatKind::kRandom, SeatKind::kRandom});
  const auto reset_panels = [this] {
    for (TurnPanel& panel : panels_) {
      panel.selected = true;
      panel.dice_hidden = false;
    }
  };
  reset_panels();
  model_->SetCurrentPlayerId(1);
  P(0)->GetData()->set_active(false);
  P(2)->GetData()->set_active(false);
  QMNewTurnCommand new_turn(controller_);
  RunToDone(&new_turn, 5);
  EXPECT_TRUE(new_turn.IsDone());
  EXPECT_FALSE(panels_[0].selected);
  EXPECT_TRUE(panels_[1].selected);
  EXPECT_FALSE(panels_[2].selected);

  struct Case {
    const char* name;
    bool both_active;
    bool turns_started;
    bool cleared;
    bool current_selected;
  };
  const Case cases[] = {
      {"one player left", false, true, false, true},
      {"before the first turn", true, false, true, false},
      {"in the turns", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P(0)->GetData()->set_active(c.both_active);
    controller_->SetTurnFlow(c.turns_started);
    reset_panels();
    QMSetCurrentPlayerCommand set(controller_);
    set.Init(0, 1);
    RunToDone(&set, 5);
    EXPECT_TRUE(set.IsDone());
    EXPECT_EQ(panels_[0].selected, !c.cleared);
    EXPECT_EQ(panels_[0].dice_hidden, c.cleared);
    EXPECT_EQ(panels_[2].dice_hidden, c.cleared);
    EXPECT_EQ(panels_[1].selected, c.current_selected);
  }
}

TEST_F(TurnPresenterTest, TradeUnitRunsUntilItsSequenceEnds) {
  Open({SeatKind::kRandom, SeatKind::kComputer});
  QMTradeUnitCommand human(controller_);
  human.Init(false, 3);
  const int human_frames = RunOnTheEntityClock(&human);
  model_->SetCurrentPlayerId(1);
  TImage mover(false);
  panels_[1].mover = &mover;
  QMTradeUnitCommand computer(controller_);
  computer.Init(false, 3);
  const int computer_frames = RunOnTheEntityClock(&computer);
  EXPECT_TRUE(Called("tradeunit start 0 3"));
  EXPECT_EQ(turn_views_.trade_unit.panel_image, &mover);
  EXPECT_TRUE(Called("tradeunit start 1 3"));
  EXPECT_LT(computer_frames, human_frames);
  EXPECT_EQ(Calls("tradeunit stop").size(), 2u);
}

TEST_F(TurnPresenterTest, EndGameAchievementsForAHumanWinnerOnly) {
  struct Case {
    const char* name;
    uint32_t timer;
    int32_t money;
    bool quick;
    bool cash;
  };
  const Case cases[] = {
      {"at the limits", 1800000, 50000, true, true},
      {"just over", 1800001, 49999, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({SeatKind::kRandom, SeatKind::kComputer});
    model_->GetData()->set_game_timer(c.timer);
    P(0)->SetMoney(c.money);
    P(1)->GetData()->set_active(false);
    QMEndGameCommand command(controller_);
    // Stepped without a frame of the clock, which would add to the timer.
    Command::Step(&command);
    ASSERT_TRUE(command.IsDone());
    ASSERT_EQ(command.GetWinner(), P(0));
    const unsigned bits = Achievements(0);
    EXPECT_TRUE(bits & (1u << QMEndGameCommand::kWonElimination));
    EXPECT_EQ((bits & (1u << QMEndGameCommand::kWonQuickly)) != 0, c.quick);
    EXPECT_EQ((bits & (1u << QMEndGameCommand::kWonWithCash)) != 0, c.cash);
    TearDown();
    SetUp();
  }
  Open({SeatKind::kComputer, SeatKind::kRandom});
  P(1)->GetData()->set_active(false);
  QMEndGameCommand computer(controller_);
  RunToDone(&computer, 5);
  EXPECT_EQ(Achievements(0), 0u);
}

// A presenter dropped mid-phase (quit, restart, time up) takes down what it
// showed.
TEST_F(TurnPresenterTest, DisposedMidPhaseTakesItsViewsDown) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Command>()> make;
    const char* taken_down;
  };
  const Case cases[] = {
      {"chance", [this] { return std::make_unique<QMDrawChanceCommand>(controller_); }, "chance hide"},
      {"jail choice", [this] { return std::make_unique<QMJailChoiceCommand>(controller_, kJailPayBail); }, "jail end"},
      {"industry tax", [this] { return std::make_unique<QMIndustryTaxCommand>(controller_, kTaxPay); }, "tax hide"},
      {"taxi",
       [this] {
         auto taxi = std::make_unique<QMTaxiCommand>(controller_);
         taxi->SetKind(kTaxiOnFreeParking);
         return taxi;
       },
       "parking hide"},
      {"trade unit",
       [this] {
         auto trade = std::make_unique<QMTradeUnitCommand>(controller_);
         trade->Init(false, 2);
         return trade;
       },
       "tradeunit stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Command> command = c.make();
    StepFrame(command.get());
    ASSERT_FALSE(command->IsDone());
    log_.clear();
    command.reset();
    EXPECT_TRUE(Called(c.taken_down));
  }
}

}  // namespace
