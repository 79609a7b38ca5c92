// The headless driver: factories, policy-answered questions, checkpoints
// and a whole game played twice from one seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/foundation/tests/temp_folder.h"
#include "flow_fixture.h"
#include "game/rules/district.h"
#include "game/rules/model_commands.h"

namespace {

namespace fs = std::filesystem;

// A state that posts one command from a test hook and records it when done.
void PostOnce(TestController& controller, std::function<Command*(KestraneController*)> post) {
  // The hook goes to each state the controller creates, whatever its number. Both lambdas copy
  // post by value because the controller keeps them after this function has returned.
  controller.on_create = [post](int, ScriptState& state) {
    state.on_update = [post](ScriptState& s) {
      // The step is the guard against a second post: updates may come again while the command is
      // pending, and after it is done, and they must find a step other than 0.
      if (s.GetStep() != 0) return;
      s.SetStep(1);
      // The listener is the state itself, so when the command finishes, ScriptState::OnCommandDone
      // stores it in last_done.
      post(s.GetController())->SetListener(&s);
    };
  };
}

// The answer is queued before the game starts. One frame is then enough for the whole round: S0's
// update posts the question, the policy answers it from its queue, and the state hears that the
// command is done.
TEST(HeadlessControllerTest, ScriptedAnswersReachTheStateThroughTheQueue) {
  ScriptedChoicePolicy policy;
  policy.QueueBuyChoice(kBuySendToAuction);
  TestController controller(&policy);
  controller.SetModel(MakeFlowGame(2), false);
  PostOnce(controller, [](KestraneController* c) { return c->PostBuyChoiceCommand(); });
  controller.Start();
  controller.StepFrame();
  // The downcast holds because TestController::CreateState makes nothing but ScriptStates. The
  // state is still on the stack since its hooks do not pop it.
  auto* state = static_cast<ScriptState*>(controller.GetStateMachine()->Top());
  // Only the pointer's presence may be checked here. The command it names is gone by now, so it
  // must not be dereferenced.
  ASSERT_NE(state->last_done, nullptr);
  // The command is disposed after the call; the state read its result there.
  EXPECT_EQ(policy.GetQuestions(), std::vector<std::string>{"BUY_CHOICE_COMMAND"});
  // Zero here shows that the answer came from the queued choice and not from the policy's default;
  // the next line shows that the queued choice was used up.
  EXPECT_EQ(policy.GetUnscriptedCount(), 0);
  EXPECT_EQ(policy.CountQueued(), 0);
}

// Answers the turn action after a number of polls, recording what it saw.
class SlowPolicy : public ScriptedChoicePolicy {
 public:
  using ScriptedChoicePolicy::Answer;
  // This override alone would hide the base class's overloads for the other questions, hence the
  // using declaration above. The poll is recorded before the decision, so the poll that finally
  // answers is in the record too.
  bool Answer(DefaultChoiceCommand& command, ChoicePoll& poll) override {
    seen.push_back({poll.first, poll.computer, poll.elapsed_ms});
    // The count lives in the poll, which has to be the same object from frame to frame. With
    // polls_needed at 3, steps 1 and 2 return false and leave the question open, and step 3 sets
    // the result.
    if (++poll.step < polls_needed) return false;
    command.SetResult(kActionDone);
    return true;
  }
  struct Seen {
    bool first, computer;
    uint32_t elapsed;
  };
  std::vector<Seen> seen;
  int polls_needed = 3;
};

TEST(HeadlessControllerTest, PolicyIsPolledEveryFrameWithTheFramesTime) {
  SlowPolicy policy;
  TestController controller(&policy);
  // Player 0 is the computer player and also the one whose turn it is in a new game, so every poll
  // should carry the computer flag.
  controller.SetModel(MakeFlowGame(2, {true, false}), false);
  int result = 0;
  controller.on_create = [&result](int, ScriptState& state) {
    state.on_update = [](ScriptState& s) {
      if (s.GetStep() != 0) return;
      s.SetStep(1);
      s.GetController()->PostDefaultChoiceCommand(kActionDone | kActionDeal)->SetListener(&s);
    };
    // The result has to be read inside this hook, while the command still exists. The cast is
    // sound because the state listens to this one command only.
    state.on_done = [&result](ScriptState& s) {
      result = static_cast<DefaultChoiceCommand*>(s.last_done)->GetResult();
    };
  };
  controller.Start();
  // The first of three frames. Each polls the question once, so after two of them the command is
  // still pending and result is still 0; the third poll answers it.
  controller.StepFrame();
  controller.StepFrame();
  EXPECT_TRUE(controller.HasPendingCommands());
  EXPECT_EQ(result, 0);
  controller.StepFrame();
  EXPECT_EQ(result, kActionDone);
  // Exactly three entries rule out both a second poll within a frame and a further poll after the
  // answer.
  ASSERT_EQ(policy.seen.size(), 3u);
  EXPECT_TRUE(policy.seen[0].first);
  EXPECT_FALSE(policy.seen[1].first);
  for (const auto& seen : policy.seen) {
    EXPECT_TRUE(seen.computer) << "player 0 is a computer player";
    // The elapsed time is that of a single frame, not a total since the question was posted; a
    // running total would differ from the second poll on.
    EXPECT_EQ(seen.elapsed, HeadlessController::kFrameMs);
  }
}

// With no policy nothing can answer, so the question stays at the head of the queue. The frames
// still run to the requested number and the game counts as running, not stopped.
TEST(HeadlessControllerTest, WithoutAPolicyAQuestionWaits) {
  TestController controller;
  controller.SetModel(MakeFlowGame(2), false);
  PostOnce(controller, [](KestraneController* c) { return c->PostJailChoiceCommand(3); });
  controller.Start();
  EXPECT_EQ(controller.RunFrames(10), kRunRunning);
  EXPECT_TRUE(controller.HasPendingCommands());
  EXPECT_EQ(controller.GetFrameCount(), 10);
}

TEST(HeadlessControllerTest, ScriptedDefaultsAreCounted) {
  ScriptedChoicePolicy policy;
  HeadlessController controller(&policy);
  controller.SetModel(MakeFlowGame(2), false);
  controller.Start();  // refused or not, the queue is driven by hand below
  // The qualified call runs the base class's Start and bypasses the headless override, so the
  // queue accepts ProcessCommands without any game state taking part.
  controller.Controller::Start();
  auto* action = controller.PostDefaultChoiceCommand(kActionBankrupt | kActionDone);
  // Bit n of the mask offers district n, here 4 and 9. The kind matters to the default answer: a
  // steal gets a district, while the mortgage question below is cancelled.
  auto* district = controller.PostDistrictChoiceCommand((1u << 4) | (1u << 9), kChooseStealDistrict);
  auto* cancellable =
      controller.PostDistrictChoiceCommand(1u << 4, kChooseMortgageDistrict);
  auto* jail = controller.PostJailChoiceCommand(kJailPayBail | kJailThrowDice);
  auto* auction = controller.PostAuctionCommand(kAuctionDeclinedOrChosen, true,
                                                controller.GetModel()->GetDistrictById(1), 0);
  auto* building = controller.PostBuildingChoiceCommand(0x3F, kBuildNormal);
  // The selection is set after the posts but before the queue runs, so the building question finds
  // district 0 selected when its turn comes.
  controller.GetModel()->SetSelectedDistricts({0});
  // One call works through all six questions, because each default answers at the first poll and
  // lets the next command begin.
  controller.ProcessCommands();
  // The commands are disposed; what the defaults answered was seen by the
  // questions' record and the counter.
  (void)action, (void)district, (void)cancellable, (void)jail, (void)auction, (void)building;
  // Nothing was queued in the policy, so each of the six questions must fall back to a default and
  // be counted once.
  EXPECT_EQ(policy.GetUnscriptedCount(), 6);
  EXPECT_EQ(policy.GetQuestions().size(), 6u);
}

// The policy is called directly on commands that mostly live on the stack and are not posted.
// Their results therefore stay readable after the answer, which they would not in a running queue.
TEST(HeadlessControllerTest, DefaultAnswersByQuestion) {
  ScriptedChoicePolicy policy;
  HeadlessController controller(&policy);
  controller.SetModel(MakeFlowGame(2), false);
  ChoicePoll poll;

  // Ending the turn wins whenever it is offered. Only the second command, which lacks kActionDone,
  // is answered with bankruptcy, and the deal is chosen in neither.
  DefaultChoiceCommand action(&controller, kActionBankrupt | kActionDone | kActionDeal);
  policy.Answer(action, poll);
  EXPECT_EQ(action.GetResult(), kActionDone);
  DefaultChoiceCommand debtor(&controller, kActionBankrupt | kActionDeal);
  policy.Answer(debtor, poll);
  EXPECT_EQ(debtor.GetResult(), kActionBankrupt);

  // The mask has bits 4 and 9 set, and the default takes the lower one, so the chosen list is {4}.
  DistrictChoiceCommand steal(&controller, (1u << 9) | (1u << 4), kChooseStealDistrict);
  policy.Answer(steal, poll);
  EXPECT_EQ(steal.GetChosen(), std::vector<int>{4});
  // One candidate is on offer, yet the default declines to mortgage it and cancels.
  DistrictChoiceCommand mortgage(&controller, 1u << 4, kChooseMortgageDistrict);
  policy.Answer(mortgage, poll);
  EXPECT_TRUE(mortgage.GetCancelled());

  RentChoiceCommand rent(&controller, kRentPay | kRentDeal);
  policy.Answer(rent, poll);
  EXPECT_EQ(rent.GetResult(), kRentPay);

  AuctionCommand auction(&controller);
  policy.Answer(auction, poll);
  EXPECT_TRUE(auction.GetNoSale());

  // The cart is filled first so that the check for an empty one means something: refusing the deal
  // must also clear what was proposed.
  controller.GetModel()->GetTransactionCart().AddMoneyDealItem(10, 0, 1);
  DealCommand deal(&controller);
  policy.Answer(deal, poll);
  EXPECT_TRUE(deal.GetNoAgreement());
  EXPECT_TRUE(controller.GetModel()->GetTransactionCart().Empty());

  controller.GetModel()->SetSelectedDistricts({0});
  controller.GetModel()->GetPlayer(0)->GetData()->set_trade_unit_value(2);
  // The building question is made through its factory, which picks the command for the kind. The
  // queue is not run afterwards, so the returned pointer stays valid for the checks.
  auto* building = controller.PostBuildingChoiceCommand(0x3F, kBuildNormal);
  policy.Answer(*building, poll);
  EXPECT_TRUE(building->IsOpen()) << "begun and abandoned";

  // Buying: affordable districts are bought, others auctioned.
  District* district = controller.GetModel()->GetDistrictById(2);
  Player* player = controller.GetModel()->GetPlayer(0);
  // The buy question takes no district argument, so the player is placed on the district's space
  // to tell it which one is for sale.
  player->GetData()->set_board_position(static_cast<uint32_t>(district->GetPosition()));
  BuyChoiceCommand buy(&controller);
  policy.Answer(buy, poll);
  EXPECT_EQ(buy.GetResult(), kBuyDistrict);
  // One below the price is the nearest amount that cannot pay, which pins the limit between buying
  // and sending to auction.
  player->SetMoney(district->GetPrice() - 1);
  BuyChoiceCommand cannot(&controller);
  policy.Answer(cannot, poll);
  EXPECT_EQ(cannot.GetResult(), kBuySendToAuction);
}

// The controller is neither started nor given a policy, so posted commands only collect in the
// queue. That keeps every returned pointer valid and lets the final count cover all posts.
TEST(HeadlessControllerTest, EveryFactoryPostsItsCommandWithItsArguments) {
  HeadlessController controller;
  controller.SetModel(MakeFlowGame(2), false);
  KestraneController* c = &controller;
  District* district = controller.GetModel()->GetDistrictById(6);

  EXPECT_EQ(c->PostDiceRollCommand(2, 5)->GetDie2(), 5);
  EXPECT_EQ(c->PostPlainDiceRollCommand(6, 1)->GetDie1(), 6);
  EXPECT_NE(c->PostDrawChanceCommand(), nullptr);
  EXPECT_NE(c->PostSwitchNextPlayerCommand(), nullptr);
  EXPECT_EQ(c->PostDesactivatePlayersCommand(2)->GetPlayerMask(), 2u);
  EXPECT_NE(c->PostNewTurnCommand(), nullptr);
  EXPECT_NE(c->PostDetermineFirstPlayerCommand(), nullptr);
  MoveCommand* move = c->PostMoveCommand(kMoveByTaxi, 0, 7, 3);
  EXPECT_EQ(move->GetKind(), kMoveByTaxi);
  EXPECT_EQ(move->GetDestination(), 0);
  EXPECT_EQ(move->GetFinalPosition(), 7);
  EXPECT_EQ(move->GetFlags(), 3);
  // A final position of -1 means none was given, and the destination, 9, is used in its place. The
  // move above passes its own final position, 7, and keeps it.
  EXPECT_EQ(c->PostMoveCommand(kMoveByDice, 9, -1, 2)->GetFinalPosition(), 9);
  EXPECT_NE(c->PostLandingCommand(kSpaceChance), nullptr);
  EXPECT_EQ(c->PostChooseActionCommand({{"a", "b"}})->GetActions().at("a"), "b");
  AuctionCommand* auction = c->PostAuctionCommand(kAuctionBankruptcy, false, district, 10);
  EXPECT_EQ(auction->GetDistrict(), district);
  EXPECT_FALSE(auction->IsOpen());
  EXPECT_EQ(c->PostDistrictTransactionCommand(1, 0, 1, 6)->GetKind(), 1);
  EXPECT_EQ(c->PostCardTransactionCommand(0, 1, -1, 3)->GetCardId(), 3);
  EXPECT_EQ(c->PostMoneyTransactionCommand(kPayRent, 0, 1, 250)->GetAmount(), 250);
  TradeUnitCommand* units = c->PostTradeUnitCommand(true, 3);
  EXPECT_TRUE(units->IsRecordOnly());
  EXPECT_EQ(units->GetTradeUnits(), 3);
  EXPECT_EQ(c->PostSwapBuildingCommand(1, 2, district)->GetNewPiece(), 2);
  EXPECT_EQ(c->PostAddBuildingCommand(4, district)->GetDistrict(), district);
  EXPECT_EQ(c->PostRemoveBuildingCommand(8)->GetPiece(), 8);
  EXPECT_NE(c->PostCollectWageCommand(), nullptr);
  EXPECT_EQ(c->PostIndustryTaxCommand(3)->GetOffered(), 3);
  EXPECT_EQ(c->PostTaxiCommand(kTaxiOnChance)->GetKind(), kTaxiOnChance);
  EXPECT_EQ(c->PostJailCommand(kJailStay)->GetKind(), kJailStay);
  EXPECT_EQ(c->PostJailChoiceCommand(7)->GetOffered(), 7);
  EXPECT_EQ(c->PostBuyChoiceCommand()->GetResult(), kBuyNoAnswer);
  EXPECT_EQ(c->PostDefaultChoiceCommand(1024)->GetOffered(), 1024);
  EXPECT_EQ(c->PostDistrictChoiceCommand(6, kChooseAuctionDistrict)->GetCandidateMask(), 6u);
  EXPECT_EQ(c->PostSpaceChoiceCommand(1, 2, 0)->GetCandidatesHigh(), 2u);
  // Each kind must yield a command that reports its own kind and starts with every offered type
  // allowed, so both masks read 0x30.
  for (int kind = 0; kind < kBuildingChoiceKindCount; ++kind) {
    BuildingChoiceCommand* choice = c->PostBuildingChoiceCommand(0x30, kind);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetKind(), kind);
    EXPECT_EQ(choice->GetOfferedTypes(), 0x30u);
    EXPECT_EQ(choice->GetAllowedTypes(), 0x30u);
  }
  // Kind 6 is one past the last valid kind. The factory must return null and leave the queue as
  // long as it was, so callers have to check the pointer before using it.
  const size_t before = controller.GetPendingCommands().size();
  EXPECT_EQ(c->PostBuildingChoiceCommand(0x30, 6), nullptr);
  EXPECT_EQ(controller.GetPendingCommands().size(), before);
  EXPECT_EQ(c->PostRentChoiceCommand(5)->GetOffered(), 5);
  EXPECT_EQ(c->PostSetSelectedDistrictCommand({1, 2})->GetDistrictIds().size(), 2u);
  EXPECT_EQ(c->PostSetSelectedSpaceCommand({30})->GetPositions(), std::vector<int>{30});
  EXPECT_EQ(c->PostSetCurrentPlayerCommand(kCurrentPlayerIntervener, 1)->GetReason(),
            kCurrentPlayerIntervener);
  EXPECT_TRUE(c->PostAddRailroadCommand(3, true)->IsFree());
  EXPECT_TRUE(c->PostDealCommand(true)->IsEmergency());
  EXPECT_EQ(c->PostMortgageCommand(5, 600)->GetValue(), 600);
  EXPECT_NE(c->PostEndGameCommand(), nullptr);
  EXPECT_EQ(c->PostFeedbackCommand(kFeedbackNoRoom)->GetFeedbackId(), kFeedbackNoRoom);
  EXPECT_EQ(c->PostCheckpointCommand(GameModelData::CHECKPOINT_INITIAL)->GetCheckpoint(),
            GameModelData::CHECKPOINT_INITIAL);
  // 37 factories besides the building choice (one of them called twice),
  // and one building choice per kind.
  EXPECT_EQ(controller.GetPendingCommands().size(), 38u + 6u);
}

// The banner is written at the moment of posting, since the queue is not run here. It depends on
// the current player: player 0 is human and writes none, player 1 writes one for the first roll
// and none for the plain roll.
TEST(HeadlessControllerTest, DiceRollOfAComputerPlayerWritesItsTurnBanner) {
  HeadlessController controller;
  controller.SetModel(MakeFlowGame(2, {false, true}), false);
  controller.PostDiceRollCommand(1, 2);
  const FakeComputerPlayer* computer = FakeOf(controller.GetModel()->GetPlayer(1));
  EXPECT_EQ(computer->banners, 0) << "a human's roll";
  controller.GetModel()->SetCurrentPlayerId(1);
  controller.PostDiceRollCommand(1, 2);
  controller.PostPlainDiceRollCommand(1, 2);
  EXPECT_EQ(computer->banners, 1) << "only the presented roll";
}

TEST(HeadlessControllerTest, CheckpointSavesTheRunningGameWhenGivenAPath) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  const std::string path = (dir / "~SAVE").string();

  HeadlessController controller;
  controller.SetModel(MakeFlowGame(2), false);
  // The base Start is called directly, so the queue can be driven by hand and the checkpoints
  // posted here are the only commands in it.
  controller.Controller::Start();
  controller.PostCheckpointCommand(GameModelData::CHECKPOINT_INITIAL);
  controller.ProcessCommands();
  EXPECT_FALSE(fs::exists(path)) << "no path, no save";

  controller.SetCheckpointSavePath(path);
  controller.PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START);
  controller.ProcessCommands();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".txt"));
  // A second controller reads the file back. Finding CHECKPOINT_TURN_START in it shows that the
  // command stored the checkpoint in the model before saving, not after.
  HeadlessController reader;
  ASSERT_TRUE(reader.OpenGame(path, false));
  EXPECT_EQ(reader.GetModel()->GetData()->checkpoint(), GameModelData::CHECKPOINT_TURN_START);
}

// The same seed and the same answers give the same game, command for
// command. The game states answer through the default policy.
TEST(HeadlessControllerTest, SameSeedPlaysTheSameGame) {
  // Policy, controller and model are all built anew inside the lambda, so two runs share nothing
  // but the seed.
  auto play = [](uint32_t seed) {
    ScriptedChoicePolicy policy;
    HeadlessController controller(&policy);
    controller.SetModel(MakeFlowGame(3, {}, seed), false);
    controller.Start();
    controller.RunFrames(100);
    std::vector<std::string> history = controller.GetHistory();
    // The frame and question counts are added to the history so that runs with equal commands but
    // different pacing or numbers of questions still compare as different.
    history.push_back("frames " + std::to_string(controller.GetFrameCount()));
    history.push_back("questions " + std::to_string(policy.GetQuestions().size()));
    return history;
  };
  const std::vector<std::string> first = play(99);
  // Without this check two games that stall at once would compare equal and prove nothing.
  EXPECT_GT(first.size(), 20u) << "the game got going";
  EXPECT_EQ(play(99), first);
}

// Each recorded command notes the game time of its post. A controller
// given another run's clock reads, before each post, the time of the entry
// about to be recorded, and notes that.
TEST(HeadlessControllerTest, TheHistoryClockIsEachPostsTimeOrTheReplayedOne) {
  ScriptedChoicePolicy policy;
  HeadlessController controller(&policy);
  controller.SetModel(MakeFlowGame(3, {}, 99), false);
  controller.Start();
  controller.RunFrames(100);
  const std::vector<uint32_t>& clock = controller.GetHistoryClock();
  ASSERT_EQ(clock.size(), controller.GetHistory().size());
  ASSERT_GT(clock.size(), 20u);
  // Equal neighbours are allowed, because several commands may be posted in the same frame.
  EXPECT_TRUE(std::is_sorted(clock.begin(), clock.end()));
  EXPECT_GT(clock.back(), clock.front()) << "the posts span frames";
  EXPECT_LE(clock.back(), controller.GetTotalTime());

  std::vector<uint32_t> replayed;
  // Only the first half of the recorded posts get a replayed time, so the second run goes past the
  // end of the list. Times start at 1000000 and rise by 7; a list of 20 would end at 1000133.
  for (size_t i = 0; i < clock.size() / 2; ++i) replayed.push_back(1000000 + 7 * static_cast<uint32_t>(i));
  ScriptedChoicePolicy replaying_policy;
  HeadlessController replaying(&replaying_policy);
  // The clock is handed over before the model and the start, so that the very first post already
  // reads a replayed time.
  replaying.SetReplayedClock(replayed);
  replaying.SetModel(MakeFlowGame(3, {}, 99), false);
  replaying.Start();
  replaying.RunFrames(100);
  const std::vector<uint32_t>& noted = replaying.GetHistoryClock();
  ASSERT_GT(noted.size(), replayed.size());
  // Only the common beginning is compared, since the posts after it have no replayed time of their
  // own.
  EXPECT_EQ(std::vector<uint32_t>(noted.begin(), noted.begin() + static_cast<std::ptrdiff_t>(replayed.size())),
            replayed);
  EXPECT_EQ(replaying.GetTotalTime(), replayed.back()) << "past the replayed game's end, its last time";
}

}  // namespace
