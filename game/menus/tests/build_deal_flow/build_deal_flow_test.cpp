// A human seat's whole game by input events on the shipped game screen with
// the real board, the real build panels and the real deal screen, against
// three computer players: the seat builds by clicking a type's row, moving
// the mouse to a district cell and clicking to drop, then Buy; it offers
// deals by each side's add buttons, the picker, the cash counters and
// Offer, and accepts or refuses the computers' offers (HumanPlayerDriver
// answers the rest). Every answer is written down as given; played back
// at once by a ScriptedChoicePolicy and a scripted HumanSeat in the
// headless controller, the same game must follow: the same commands and,
// less the log lines, the clocks and the achievements, the same record.
//
// The screen's game stops at the seat's first turn action after a number
// of turns (fewer in the sanitized build); the playback holds at that
// question unanswered (or both run to the game's end, when the screen's
// game ended first). The trade-unit wheel's odds read the game's time,
// which the screen's animations and clicks lengthen: the seed's game is one
// whose spins in these turns come out alike in both; another seed's game
// may part at a spin. KESTRANE_BUILDDEAL_SEED and KESTRANE_BUILDDEAL_TURNS
// choose another game; KESTRANE_BUILDDEAL_DUMP=<path> writes both games'
// commands to <path>.screen and <path>.played, their records to
// <path>.screen.record and <path>.played.record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "game/ai/computer_choice_policy.h"
#include "game/board/board_view.h"
#include "game/menus/tests/build_deal_flow/answer_book.h"
#include "game/menus/tests/build_deal_flow/build_deal_driver.h"
#include "game/menus/tests/support/real_board.h"
#include "game/presentation/tests/humanplay/human_player_driver.h"
#include "game/presentation/tests/humanplay/screen_record.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/headless_controller.h"
#include "gen_src/GameModelData.pb.h"

namespace {

int CountTurns(const std::vector<std::string>& history) {
  return static_cast<int>(std::count(history.begin(), history.end(), std::string("NEW_TURN_COMMAND")));
}

class BuildDealFlowTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    UseRealBoard();
  }
};

TEST_F(BuildDealFlowTest, TheClickedGameIsTheScriptedGame) {
  const char* seed_text = std::getenv("KESTRANE_BUILDDEAL_SEED");
  const char* turns_text = std::getenv("KESTRANE_BUILDDEAL_TURNS");
  SimulationSetup setup;
  setup.seed = seed_text ? static_cast<uint32_t>(std::atoi(seed_text)) : 1;
  setup.seats = {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer};
  const int turns = turns_text ? std::atoi(turns_text) : kSanitizedBuild ? 16 : 32;

  // [The screen's game]
  const TempFolder saves(SaveFolderBase());
  GameWindow* screen = PlayLongGame(MakeSimulatedGame(setup), saves);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(dynamic_cast<BoardView*>(screen->GetBoard()), nullptr) << "the screen made the real board";
  QMGameController* controller = KestraneGame::Instance()->GetController();

  RecordingPolicy seat(setup.seed * 2654435761u + 12345u);
  BuildDealDriver hands(manager_, screen, controller, &seat, 0);
  HumanPlayerDriver player(manager_, screen, controller, &seat, 0);
  player.LeaveTo([&hands](Command* command) { return hands.Takes(command); });
  constexpr int kIdleLimit = 6000;
  int idle = 0;
  size_t recorded = 0;
  while (controller->GetRunState() == kRunRunning && idle < kIdleLimit && player.GetFault().empty() &&
         hands.GetFault().empty()) {
    if (CountTurns(controller->GetHistory()) >= turns) seat.HoldNextAction();
    hands.BeforeFrame();
    player.BeforeFrame();
    // Stopped before the frame that would carry the held answer out.
    if (seat.IsHeld()) break;
    PlayFrame();
    player.AfterFrame();
    idle = controller->GetHistory().size() == recorded ? idle + 1 : 0;
    recorded = controller->GetHistory().size();
  }
  struct PrintActions {
    const HumanPlayerDriver& player;
    const BuildDealDriver& hands;
    ~PrintActions() {
      if (!::testing::Test::HasFailure()) return;
      for (const std::string& action : player.GetActions()) std::printf("  player %s\n", action.c_str());
      for (const std::string& action : hands.GetActions()) std::printf("  hands %s\n", action.c_str());
    }
  } print_actions{player, hands};
  ASSERT_EQ(player.GetFault(), "");
  ASSERT_EQ(hands.GetFault(), "");
  ASSERT_LT(idle, kIdleLimit) << "the game stood still";
  ASSERT_TRUE(seat.IsHeld() || controller->GetRunState() == kRunStopped)
      << "the game stood still after " << CountTurns(controller->GetHistory()) << " turns";
  // The seat built on the panel and offered on the deal screen.
  EXPECT_GT(hands.CountBuys(), 0);
  // Offers with items picked on both sides and cash set by the counters.
  for (const char* step : {"btn_offer_", "ico_pop_card_", "left", "right", "btn_UpDown_Deal_"}) {
    EXPECT_TRUE(std::any_of(hands.GetActions().begin(), hands.GetActions().end(),
                            [step](const std::string& action) { return action.find(step) != std::string::npos; }))
        << "no offer step " << step;
  }
  EXPECT_TRUE(std::any_of(player.GetActions().begin(), player.GetActions().end(),
                          [](const std::string& action) {
                            return action.find("btn_accept_") != std::string::npos ||
                                   action.find("btn_refuse_") != std::string::npos;
                          }))
      << "no computer's offer was answered";

  // [The playback]
  ComputerChoicePolicy computers(&seat.Replay(), &seat.ReplaySeat());
  HeadlessController headless(&computers);
  headless.SetModel(MakeSimulatedGame(setup), false);
  headless.Start();
  constexpr int kPlaybackFrames = 400000;
  while (headless.GetRunState() == kRunRunning && !seat.Replay().reached && headless.GetFrameCount() < kPlaybackFrames) {
    headless.StepFrame();
  }
  // Held at the question the screen's game stopped on, or both ended.
  ASSERT_EQ(seat.Replay().reached, seat.IsHeld()) << "the playback did not stop where the screen's game did";
  EXPECT_EQ(headless.GetRunState(), controller->GetRunState());
  EXPECT_EQ(seat.Replay().CountQueued(), 0) << "answers left unasked";
  EXPECT_EQ(seat.Replay().GetUnscriptedCount(), 0) << "questions the screen's seat was not asked";
  EXPECT_EQ(seat.ReplaySeat().CountQueued(), 0) << "auction and deal answers left unasked";
  EXPECT_EQ(seat.ReplaySeat().GetUnscriptedCount(), 0);
  const std::vector<std::string>& clicked = controller->GetHistory();
  const std::vector<std::string>& played = headless.GetHistory();
  if (const char* dump = std::getenv("KESTRANE_BUILDDEAL_DUMP")) {
    std::ofstream clicked_out(std::string(dump) + ".screen"), played_out(std::string(dump) + ".played");
    for (const std::string& line : clicked) clicked_out << line << "\n";
    for (const std::string& line : played) played_out << line << "\n";
    std::ofstream(std::string(dump) + ".screen.record") << WithoutScreenMarks(*controller->GetModel()->GetData()).DebugString();
    std::ofstream(std::string(dump) + ".played.record") << WithoutScreenMarks(*headless.GetModel()->GetData()).DebugString();
  }
  const auto parted = std::mismatch(clicked.begin(), clicked.end(), played.begin(), played.end());
  ASSERT_TRUE(parted.first == clicked.end() && parted.second == played.end())
      << "parted at " << (parted.first - clicked.begin()) << ": "
      << (parted.first != clicked.end() ? *parted.first : "(end)") << " / "
      << (parted.second != played.end() ? *parted.second : "(end)");
  EXPECT_EQ(WithoutScreenMarks(*controller->GetModel()->GetData()).ShortDebugString(),
            WithoutScreenMarks(*headless.GetModel()->GetData()).ShortDebugString());
}

}  // namespace
