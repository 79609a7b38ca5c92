// The advisor's words that speak of a moment leave it when the moment
// passes, on the shipped game screen: "roll the dice" once the dice are
// thrown, the rent's choices once the rent is settled, "click the panel"
// once the partner is picked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/base/local_text.h"
#include "game/base/popup_buttons.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/commands/tests/recording_deal_screen.h"
#include "game/rules/choice_commands.h"
#include "game/rules/district.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class AdvisorMomentsTest : public PresenterTest {
 protected:
  // Compares whole localized texts, not keys, so two keys with the same wording would count as the
  // same message.
  bool Says(const char* key) const {
    const Advisor* advisor = screen_->GetAdvisor();
    for (int i = 0; i < advisor->GetMessageCount(); ++i) {
      if (advisor->GetMessageText(i) == LocalText(key)) return true;
    }
    return false;
  }
  // Lent to the screen as a raw pointer in the deal case. As a member of the fixture it outlives
  // the command, which is a local of the test body.
  RecordingDealScreen screen_deal_{&log_};
};

TEST_F(AdvisorMomentsTest, TheWordsOfAMomentLeaveWithIt) {
  struct Case {
    const char* key;
    std::vector<SeatKind> seats;
    // Runs the game up to the moment; answers the command that ends it.
    std::function<std::unique_ptr<Command>()> reach;
    std::function<void(Command*)> end;
  };
  // The lambdas capture this and read controller_, model_ and screen_ only when called, so they
  // work on the game that OpenGame has just made for their case.
  const Case cases[] = {
      {"quickhint.yourturn",
       {SeatKind::kRandom, SeatKind::kComputer},
       [this] {
         // No turn switch runs in this test, so the hint it would offer is shown by hand before
         // the roll begins.
         screen_->GetHintManager().Get(HintSlot::kYourTurn).TryShow();
         auto roll = std::make_unique<QMDiceRollCommand>(controller_, 2, 5);
         StepFrame(roll.get());
         return std::unique_ptr<Command>(std::move(roll));
       },
       [this](Command* roll) {
         // The press is set before the frames run, so the waiting roll finds it and can finish.
         views_.action_bar.pressed = kActionDiceRoll;
         RunToDone(roll);
       }},
      {"quickhint.owneddistrict",
       {SeatKind::kRandom, SeatKind::kRandom},
       [this] {
         District* district = model_->GetDistrictById(3);
         district->SetOwner(P(1));
         // Player 0 stands on a district owned by player 1, which is what makes rent due.
         P(0)->GetData()->set_board_position(static_cast<uint32_t>(district->GetPosition()));
         auto rent = std::make_unique<QMRentChoiceCommand>(controller_, kRentPay);
         StepFrame(rent.get());
         return std::unique_ptr<Command>(std::move(rent));
       },
       [this](Command* rent) {
         screen_->GetButtonBuffer()->Push(kPopupRentPay, 0);
         RunToDone(rent);
       }},
      {"quickhint.dealselectplayer",
       {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer},
       [this] {
         // Replaced before the command is made, so the deal opens on the recording screen.
         screen_->GetViews().deal = &screen_deal_;
         P(0)->CreateAdvisor();
         auto deal = std::make_unique<QMDealCommand>(controller_);
         for (int frame = 0; frame < 10; ++frame) StepFrame(deal.get());
         return std::unique_ptr<Command>(std::move(deal));
       },
       [this](Command* deal) {
         SeatPanel partner(2);
         static_cast<QMDealCommand*>(deal)->OnPlayerPanelClicked(&partner);
         StepFrame(deal);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    OpenGame(c.seats);
    std::unique_ptr<Command> command = c.reach();
    EXPECT_TRUE(Says(c.key)) << "offered at the moment";
    c.end(command.get());
    EXPECT_FALSE(Says(c.key)) << "gone once it passed";
    // Destroyed while the screen and controller it was made with still exist; TearDown comes
    // after.
    command.reset();
    TearDown();
    // Each case gets a fresh fixture by hand. The SetUp after the last case leaves one for the
    // TearDown that the test framework itself runs at the end.
    SetUp();
  }
}

}  // namespace
