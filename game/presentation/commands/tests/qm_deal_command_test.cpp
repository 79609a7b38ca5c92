// The deal on screen: the simulator's negotiation with the humans' answers
// given on the deal screen, the partner, the advisor's rating, the log
// lines and the results; cancellation and disposal mid-deal.
#include "game/presentation/commands/qm_deal_command.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "game/ai/ai.h"
#include "game/ai/deal_runner.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/commands/tests/recording_deal_screen.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/transaction_cart.h"

namespace {

class DealPresenterTest : public PresenterTest {
 protected:
  void Open(std::vector<SeatKind> seats) {
    OpenGame(std::move(seats));
    screen_->GetViews().deal = &screen_deal_;
    // The humans' advisors, which rate their offers.
    for (int seat = 0; seat < model_->GetPlayerCount(); ++seat) {
      if (ComputerPlayerOf(P(seat)) == nullptr) P(seat)->CreateAdvisor();
    }
  }
  std::unique_ptr<QMDealCommand> Deal() { return std::make_unique<QMDealCommand>(controller_); }
  bool Logged(const std::string& call) const { return std::find(log_.begin(), log_.end(), call) != log_.end(); }
  bool InHistory(const std::string& line) const {
    const std::vector<std::string> history = History();
    return std::find(history.begin(), history.end(), line) != history.end();
  }
  void Own(int seat, int district_id) {
    District* district = model_->GetDistrictById(district_id);
    district->SetOwner(P(seat));
    P(seat)->AddDistrict(district);
  }
  // Frames until the runner has an answer from the computer (the wait
  // state leaves the one given).
  void StepWhile(QMDealCommand& deal, int wait_state, int limit = 500) {
    for (int frame = 0; frame < limit && deal.GetWaitState() == wait_state && !deal.IsDone(); ++frame) {
      StepFrame(&deal);
    }
  }
  int AdvisorMessages() const { return screen_->GetAdvisor()->GetMessageCount(); }

  RecordingDealScreen screen_deal_{&log_};
};

TEST_F(DealPresenterTest, ThePartnerFollowsFromTheSituation) {
  const struct {
    const char* name;
    std::vector<SeatKind> seats;
    std::function<void()> set_up;
    int partner;
  } cases[] = {
      {"two players", {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer},
       [this] { P(2)->GetData()->set_active(false); }, 1},
      {"rent to clear", {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer},
       [this] {
         Own(2, 5);
         P(0)->GetData()->set_board_position(static_cast<uint32_t>(model_->GetDistrictById(5)->GetPosition()));
         model_->SetRentDue(300);
       },
       2},
      {"computer's district request", {SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer},
       [this] {
         Own(2, 9);
         ComputerPlayerOf(P(0))->RequestNormalDeal(model_->GetDistrictById(9));
       },
       2},
      {"computer's rent deal", {SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer},
       [this] {
         Own(1, 9);
         ComputerPlayerOf(P(0))->RequestClearRentDeal(model_->GetDistrictById(9));
       },
       1},
      {"computer's emergency", {SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer},
       [this] { ComputerPlayerOf(P(0))->RequestEmergencyDeal(P(2)); }, 2},
  };
  for (const auto& c : cases) {
    Open(c.seats);
    c.set_up();
    auto deal = Deal();
    StepFrame(deal.get());
    ASSERT_NE(deal->GetPartner(), nullptr) << c.name;
    EXPECT_EQ(deal->GetPartner()->GetIndex(), c.partner) << c.name;
    EXPECT_TRUE(Logged("deal players 0 " + std::to_string(c.partner))) << c.name;
    deal.reset();
    screen_->CloseGame();
    log_.clear();
  }
}

TEST_F(DealPresenterTest, AmongThreePlayersTheHumanPicksThePartnerOrCancels) {
  Open({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer});
  auto deal = Deal();
  for (int frame = 0; frame < 10; ++frame) StepFrame(deal.get());
  EXPECT_EQ(deal->GetWaitState(), QMDealCommand::kWaitPartner);
  EXPECT_EQ(deal->GetPartner(), nullptr);
  // A click on the player's own panel picks nobody.
  SeatPanel own(0), other(2);
  deal->OnPlayerPanelClicked(&own);
  StepFrame(deal.get());
  EXPECT_EQ(deal->GetPartner(), nullptr);
  deal->OnPlayerPanelClicked(&other);
  StepFrame(deal.get());
  ASSERT_EQ(deal->GetPartner(), P(2));
  EXPECT_TRUE(Logged("deal start -1 -1")) << "opened for the human, cash unlimited";

  // The pick's cancel ends the deal at the next frame, without a result.
  auto cancelled = Deal();
  StepFrame(cancelled.get());
  ASSERT_EQ(cancelled->GetWaitState(), QMDealCommand::kWaitPartner);
  ASSERT_NE(screen_->GetButtonBuffer(), nullptr);
  screen_->GetButtonBuffer()->Push(QMDealCommand::kSelectCancelButton, 0);
  StepFrame(cancelled.get());
  EXPECT_TRUE(cancelled->IsDone());
  EXPECT_TRUE(cancelled->GetNoAgreement());
  EXPECT_FALSE(Logged("deal result refused"));
}

TEST_F(DealPresenterTest, AHumansOfferGoesToTheComputerAndTheAdvisorRatesItUntilSent) {
  Open({SeatKind::kRandom, SeatKind::kComputer});
  P(0)->SetMoney(5000);
  auto deal = Deal();
  StepFrame(deal.get());
  ASSERT_EQ(deal->GetPartner(), P(1));
  // Opened for the human, the advisor leaves its resting place over the
  // left side's cash buttons for the place above that side.
  const TRect place = screen_->GetAdvisor()->GetRect();
  EXPECT_EQ((TPoint{place.left, place.top}), Advisor::kPlaceLeft);
  // A gift: the advisor rates what the human is about to send.
  Own(0, 9);
  model_->TransferCard(-1, 1, 0);
  screen_deal_.left.SetMoney(3000);
  screen_deal_.left.AddDistrict(model_->GetDistrictById(9));
  screen_deal_.left.AddCard(model_->GetCardById(1));
  deal->OnOfferChanged();
  ASSERT_EQ(AdvisorMessages(), 1);
  ASSERT_TRUE(deal->OnOffer());
  StepFrame(deal.get());
  EXPECT_TRUE(InHistory("64 p0 p1"));
  EXPECT_EQ(deal->GetWaitState(), QMDealCommand::kWaitAnswer);
  deal->OnOfferChanged();
  EXPECT_EQ(AdvisorMessages(), 0) << "an offer sent to a computer is not rated";

  StepWhile(*deal, QMDealCommand::kWaitAnswer);
  ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitResult);
  EXPECT_TRUE(Logged("deal result accepted")) << "a gift is taken";
  // The log says the deal was made and what each side handed over.
  EXPECT_TRUE(InHistory("65 p1 p0"));
  EXPECT_TRUE(InHistory("68 p0 p1 d9")) << "the district the human gave, by name";
  EXPECT_TRUE(InHistory("69 p0 p1 3000")) << "the money the human gave";
  EXPECT_TRUE(InHistory("70 p0 p1 " + std::to_string(model_->GetCardById(1)->GetType()))) << "the card it gave";
  const std::vector<std::string> history = History();
  const auto district_line = [](const std::string& line) { return line.rfind("68 ", 0) == 0; };
  EXPECT_EQ(std::count_if(history.begin(), history.end(), district_line), 1) << "the partner gave no district";
  EXPECT_FALSE(deal->GetNoAgreement());
  EXPECT_FALSE(model_->GetTransactionCart().Empty());
  StepFrame(deal.get());
  EXPECT_FALSE(deal->IsDone()) << "the result page waits for its OK";
  screen_deal_.PressOk();
  StepFrame(deal.get());
  EXPECT_TRUE(deal->IsDone());
  deal.reset();
  EXPECT_EQ(screen_deal_.listener, nullptr);
}

// The advisor's word says what the table is to the human: composing, a
// demand for nothing is cheap, a gift generous, an even swap fair;
// answering, the same tables are good or poor for the human receiving them.
// A side that gives nothing makes no fair table, whatever its items are
// worth to the computers.
TEST_F(DealPresenterTest, TheAdvisorsRatingSaysWhatTheOfferIsToThePartner) {
  constexpr int kNoCard = -1;
  constexpr int kTaxDodgeCardId = 3;  // by registry id
  const struct {
    const char* name;
    int32_t human_gives;
    int32_t partner_gives;
    int human_card;
    int partner_card;
    const char* sending;
    const char* receiving;
  } cases[] = {
      {"$10K for nothing", 0, 10, kNoCard, kNoCard, "This offer is cheap; expect a refusal.",
       "This offer is good for you."},
      {"$2M for nothing", 0, 2000, kNoCard, kNoCard, "This offer is cheap; expect a refusal.",
       "This offer is good for you."},
      {"a card for nothing", 0, 0, kNoCard, kTaxDodgeCardId, "This offer is cheap; expect a refusal.",
       "This offer is good for you."},
      {"a gift of $3M", 3000, 0, kNoCard, kNoCard, "This offer is generous to your partner.",
       "This offer asks too much of you."},
      {"a gift of a card", 0, 0, kTaxDodgeCardId, kNoCard, "This offer is generous to your partner.",
       "This offer asks too much of you."},
      {"$1M for $1M", 1000, 1000, kNoCard, kNoCard, "This offer looks fair.", "This offer looks fair."},
  };
  for (const bool answering : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (answering ? ", answering" : ", composing"));
      const int human = answering ? 1 : 0;
      Open(answering ? std::vector<SeatKind>{SeatKind::kComputer, SeatKind::kRandom}
                     : std::vector<SeatKind>{SeatKind::kRandom, SeatKind::kComputer});
      P(0)->SetMoney(40000);
      P(1)->SetMoney(40000);
      auto deal = Deal();
      if (answering) {
        Own(1, 9);
        ComputerPlayerOf(P(0))->RequestNormalDeal(model_->GetDistrictById(9));
        StepWhile(*deal, QMDealCommand::kWaitOffer);
        ASSERT_EQ(deal->GetAnsweringSide(), P(human));
        screen_deal_.left = DealOffer(P(0));
        screen_deal_.right = DealOffer(P(1));
      } else {
        StepFrame(deal.get());
        ASSERT_EQ(deal->GetPartner(), P(1));
      }
      DealOffer& humans_side = human == 0 ? screen_deal_.left : screen_deal_.right;
      DealOffer& partners_side = human == 0 ? screen_deal_.right : screen_deal_.left;
      humans_side.SetMoney(c.human_gives);
      partners_side.SetMoney(c.partner_gives);
      for (const auto& [side, card] : {std::pair{&humans_side, c.human_card}, std::pair{&partners_side, c.partner_card}}) {
        if (card == kNoCard) continue;
        model_->TransferCard(-1, card, side->GetPlayer()->GetIndex());
        side->AddCard(model_->GetCardById(card));
      }
      deal->OnOfferChanged();
      ASSERT_EQ(AdvisorMessages(), 1);
      EXPECT_EQ(std::string(screen_->GetAdvisor()->GetMessageText(0).CStr()), answering ? c.receiving : c.sending);
      deal.reset();
      screen_->CloseGame();
      log_.clear();
    }
  }
}

// Money offered for a rent the human owes is no gift: the partner forgoes
// the rent, which the advisor weighs against the money.
TEST_F(DealPresenterTest, TheAdvisorWeighsTheRentTheOfferSettles) {
  Open({SeatKind::kRandom, SeatKind::kComputer});
  P(0)->SetMoney(40000);
  P(1)->SetMoney(40000);
  auto deal = Deal();
  StepFrame(deal.get());
  ASSERT_EQ(deal->GetPartner(), P(1));
  // As the screen lays out the rent to negotiate on the human's side.
  screen_deal_.left.SetAdjustment(2000);
  screen_deal_.left.SetMoney(10);
  deal->OnOfferChanged();
  ASSERT_EQ(AdvisorMessages(), 1);
  EXPECT_EQ(std::string(screen_->GetAdvisor()->GetMessageText(0).CStr()), "This offer is cheap; expect a refusal.");
}

// A deal opened in place of a rent, whoever pays and whoever owns: the
// screen says before any answer which rent the deal settles; an accepted
// deal logs the rent as settled, for what it was; a refused one logs
// nothing of it (the rent is then paid), nor does a deal without a rent.
TEST_F(DealPresenterTest, ADealThatSettlesARentSaysSoAndLogsItWhenAccepted) {
  enum class Answer { kComputer, kAccept, kRefuse };
  const struct {
    const char* name;
    std::vector<SeatKind> seats;  // seat 0 pays, seat 1 owns
    bool rent_due;
    Answer owner;
    bool settled;
  } cases[] = {
      {"a computer pays a human, who accepts", {SeatKind::kComputer, SeatKind::kRandom}, true, Answer::kAccept, true},
      {"a computer pays a human, who refuses", {SeatKind::kComputer, SeatKind::kRandom}, true, Answer::kRefuse, false},
      {"a computer pays a computer", {SeatKind::kComputer, SeatKind::kComputer}, true, Answer::kComputer, true},
      {"a human pays a computer", {SeatKind::kRandom, SeatKind::kComputer}, true, Answer::kComputer, true},
      {"a human pays a human, who accepts", {SeatKind::kRandom, SeatKind::kRandom}, true, Answer::kAccept, true},
      {"no rent due", {SeatKind::kRandom, SeatKind::kComputer}, false, Answer::kComputer, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.seats);
    P(0)->SetMoney(40000);
    P(1)->SetMoney(40000);
    Own(1, 5);
    Own(0, 9);
    District* landed = model_->GetDistrictById(5);
    P(0)->GetData()->set_board_position(static_cast<uint32_t>(landed->GetPosition()));
    const int32_t rent = landed->GetRent(true, true);
    ASSERT_GT(rent, 0);
    if (c.rent_due) model_->SetRentDue(rent);
    AI* payer = ComputerPlayerOf(P(0));
    if (payer != nullptr) payer->RequestClearRentDeal(landed);
    auto deal = Deal();
    StepFrame(deal.get());
    EXPECT_EQ(Logged("deal settles rent 0 1 " + std::to_string(rent)), c.rent_due);
    if (payer != nullptr) {
      StepWhile(*deal, QMDealCommand::kWaitOffer);
    } else {
      screen_deal_.left.SetMoney(5000);
      ASSERT_TRUE(deal->OnOffer());
      StepFrame(deal.get());
    }
    ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitAnswer);
    if (c.owner == Answer::kAccept) deal->OnAccept();
    if (c.owner == Answer::kRefuse) deal->OnRefuse();
    StepWhile(*deal, QMDealCommand::kWaitAnswer);
    ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitResult);
    EXPECT_EQ(deal->GetNoAgreement(), c.owner == Answer::kRefuse);
    const std::vector<std::string> history = History();
    const auto settled_rent = [](const std::string& line) { return line.rfind("71 ", 0) == 0; };
    EXPECT_EQ(std::count_if(history.begin(), history.end(), settled_rent), c.settled ? 1 : 0);
    EXPECT_EQ(InHistory("71 p0 p1 " + std::to_string(rent) + " d5"), c.settled);
    deal.reset();
    screen_->CloseGame();
    log_.clear();
  }
}

TEST_F(DealPresenterTest, AComputersOfferIsShownAndTheHumanCountersOrRefuses) {
  for (bool counter : {true, false}) {
    Open({SeatKind::kComputer, SeatKind::kRandom});
    P(0)->SetMoney(40000);
    Own(1, 9);
    ComputerPlayerOf(P(0))->RequestNormalDeal(model_->GetDistrictById(9));
    auto deal = Deal();
    StepWhile(*deal, QMDealCommand::kWaitOffer);
    ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitAnswer);
    EXPECT_TRUE(Logged("deal offers"));
    EXPECT_TRUE(Logged("deal pass offer 2"));
    EXPECT_TRUE(InHistory("64 p0 p1"));
    // The human answering is rated.
    deal->OnOfferChanged();
    EXPECT_EQ(AdvisorMessages(), 1);
    if (counter) {
      screen_deal_.left.SetMoney(screen_deal_.left.GetMoney() + 1000);
      ASSERT_TRUE(deal->OnCounter());
      StepFrame(deal.get());
      EXPECT_TRUE(InHistory("66 p1 p0"));
      EXPECT_EQ(deal->GetOfferingSide(), P(1));
      StepWhile(*deal, QMDealCommand::kWaitAnswer);
      EXPECT_NE(deal->GetWaitState(), QMDealCommand::kWaitOffer);
    } else {
      deal->OnRefuse();
      StepFrame(deal.get());
      EXPECT_TRUE(Logged("deal result refused"));
      EXPECT_TRUE(deal->GetNoAgreement());
      EXPECT_TRUE(InHistory("67 p1 p0")) << "a human's refusal ends the deal too";
    }
    // The first player is a computer player: the result page closes itself.
    RunToDone(deal.get(), 2000);
    EXPECT_TRUE(deal->IsDone());
    deal.reset();
    screen_->CloseGame();
    log_.clear();
  }
}

// Two sides that keep countering: the runner gives the deal up at its cap,
// which the screen and the log say as such: the side whose counter-offer
// was cut off refused nothing.
TEST_F(DealPresenterTest, ADealGivenUpAfterRepeatedCountersIsLoggedAndShown) {
  Open({SeatKind::kRandom, SeatKind::kRandom});
  P(0)->SetMoney(40000);
  P(1)->SetMoney(40000);
  auto deal = Deal();
  StepFrame(deal.get());
  ASSERT_EQ(deal->GetPartner(), P(1));
  screen_deal_.left.SetMoney(1000);
  ASSERT_TRUE(deal->OnOffer());
  StepFrame(deal.get());
  for (int counter = 1; counter < DealRunner::kMaxExchanges; ++counter) {
    ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitAnswer) << counter;
    screen_deal_.right.SetMoney(counter * 10);
    ASSERT_TRUE(deal->OnCounter());
    StepFrame(deal.get());
  }
  ASSERT_EQ(deal->GetWaitState(), QMDealCommand::kWaitAnswer);
  const Player* cut_off = deal->GetAnsweringSide();
  ASSERT_TRUE(deal->OnCounter());
  StepFrame(deal.get());
  EXPECT_EQ(deal->GetWaitState(), QMDealCommand::kWaitResult);
  EXPECT_TRUE(deal->GetNoAgreement());
  EXPECT_TRUE(Logged("deal result exchanges spent"));
  EXPECT_FALSE(Logged("deal result refused"));
  EXPECT_TRUE(InHistory("77 p0 p1"));
  const std::string refusal = cut_off == P(0) ? "67 p0 p1" : "67 p1 p0";
  EXPECT_FALSE(InHistory(refusal)) << refusal;
  EXPECT_FALSE(deal->IsDone()) << "the result page waits for its OK";
}

TEST_F(DealPresenterTest, DisposedMidDealNoWindowKeepsIt) {
  Open({SeatKind::kRandom, SeatKind::kComputer});
  auto deal = Deal();
  StepFrame(deal.get());
  ASSERT_EQ(screen_deal_.listener, deal.get());
  ASSERT_EQ(views_.generic_dialog.listener, deal.get());
  deal.reset();
  EXPECT_EQ(screen_deal_.listener, nullptr);
  EXPECT_EQ(views_.generic_dialog.listener, nullptr);
}

}  // namespace
