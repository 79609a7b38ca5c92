// A game with seat 0 human on the game screen: the shipped layout and
// in-game windows, three computer players, 16 ms frames. A player at the
// screen (HumanPlayerDriver) gives the answers the simulator's random seat
// draws, with the same seed, by clicking the windows and pressing the
// auction's seat key; the game's command history and its record at the end
// (less the log lines, the clocks and the achievements) are then the
// simulator's for `--policies random,ai,ai,ai --max-turns T`, replaying the
// screen's clock (the outcomes whose odds depend on game time then fall the
// same in the longer screen game). The game log has a line for every change
// of a district's owner, and read as a player reads it (LogAccount) it
// tells every change the game made and nothing that did not happen. The screen asks what the simulator's game asks:
// the questions of the seat's turns (all but the auction's and the deal's)
// come in the same order in both games, each with the same answers, those
// the screen's windows offer (its shown answer controls, the taxi button on
// the seat's panel) and those the rules leave the seat in the simulator's
// command (seat_questions.h); a question without a choice too, but for a
// space's notice with a single press, which may show on one side only.
//
// Each seed's game is played to its end, each seed a test of its own so
// that CTest's shares run them side by side; the sanitized build cuts them
// after 20 turns for time. To look at another game, KESTRANE_HUMANPLAY_SEED
// plays that seed in place of each test's (run one with --gtest_filter) and
// prints the account of its log (LogAccount); KESTRANE_HUMANPLAY_TURNS caps
// the turns (0: the whole game);
// KESTRANE_HUMANPLAY_DUMP=<path> writes both histories to <path>.screen and
// <path>.simulated, the player's answers to <path>.actions and the
// questions of both games to <path>.screen-questions and
// <path>.simulated-questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/audio_mixer.h"
#include "engine/platform/fake_audio_device.h"
#include "game/ai/random_choice_policy.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/tests/humanplay/human_player_driver.h"
#include "game/presentation/tests/humanplay/log_account.h"
#include "game/presentation/tests/humanplay/owner_changes.h"
#include "game/presentation/tests/humanplay/screen_record.h"
#include "game/presentation/tests/humanplay/seat_questions.h"
#include "game/presentation/tests/humanplay/silent_build_panel.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/command.h"
#include "game/rules/game_command.h"
#include "gen_src/GameModelData.pb.h"

namespace {

class HumanSeatGameTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // The pop-ups' entity pictures (their buttons are hit on their pixels)
    // and the token icons.
    for (const char* folder : {"menu", "game_static"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
  }

  static SimulationSetup Setup(uint32_t seed, int max_turns) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats = {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer};
    setup.max_turns = max_turns;
    setup.keep_history = true;
    setup.keep_final_model = true;
    return setup;
  }

  // The commands the game waits for, with their phases.
  static std::string Waiting(const QMGameController& controller) {
    std::string text;
    for (const Command* command : controller.GetPendingCommands()) {
      text += std::string(typeid(*command).name()) + " '" + command->ToString() + "' phase " +
              std::to_string(command->GetPhase()) + "; ";
    }
    return text;
  }

  // Outlives the screen, which may still name it as it closes.
  SilentBuildPanels build_panels_;
};

// A seed's game and the windows its human seat answers on in it.
struct SeedCase {
  uint32_t seed;
  std::vector<const char*> answers;
};

void PrintTo(const SeedCase& game, std::ostream* out) { *out << "seed " << game.seed; }

class HumanSeatSeedTest : public HumanSeatGameTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(HumanSeatSeedTest, ARandomPlayerClicksTheSimulatorsGame) {
  // The simulator gets the same cap.
  const char* seed_text = std::getenv("KESTRANE_HUMANPLAY_SEED");
  const char* turns_text = std::getenv("KESTRANE_HUMANPLAY_TURNS");
  SimulationSetup setup = Setup(seed_text ? static_cast<uint32_t>(std::atoi(seed_text)) : GetParam().seed,
                                turns_text ? std::atoi(turns_text) : kSanitizedBuild ? 20 : 0);
  // A capped game: the screen plays as many commands as the simulator's
  // game to the cap.
  size_t capped_commands = 0;
  if (setup.max_turns > 0) {
    const SimulationResult unreplayed = RunSimulatedGame(setup);
    ASSERT_NE(unreplayed.end, SimulationResult::End::kHung);
    capped_commands = unreplayed.history.size();
  }

  const TempFolder saves(SaveFolderBase());
  GameWindow* screen = PlayLongGame(MakeSimulatedGame(setup), saves);
  ASSERT_NE(screen, nullptr);
  QMGameController* controller = KestraneGame::Instance()->GetController();
  GameViews& views = screen->GetViews();
  // Builds go through silent stand-ins in place of the real panels: the
  // policy fills the cart and the stand-in reports the buy or the cancel.
  // The panels' own placement by the mouse is tested with the panels.
  views.build_normal = &build_panels_.normal;
  views.build_special = &build_panels_.special;
  views.build_hazard = &build_panels_.hazard;
  views.earthquake = &build_panels_.earthquake;
  views.planning_permission = &build_panels_.planning_permission;

  // The random seat's own generator, seeded as the simulator seeds it.
  RandomChoicePolicy random(setup.seed * 2654435761u + 12345u);
  HumanPlayerDriver player(manager_, screen, controller, &random, 0);
  // A game that records nothing for this long waits for an answer the
  // player could not give.
  constexpr int kIdleLimit = 6000;
  int idle = 0;
  size_t recorded = 0;
  OwnerChanges owners;
  owners.Observe(*controller->GetModel());
  LogAccount account(*controller);
  while (controller->GetRunState() == kRunRunning && idle < kIdleLimit && player.GetFault().empty() &&
         (setup.max_turns == 0 || controller->GetHistory().size() < capped_commands)) {
    player.BeforeFrame();
    PlayFrame();
    player.AfterFrame();
    owners.Observe(*controller->GetModel());
    idle = controller->GetHistory().size() == recorded ? idle + 1 : 0;
    recorded = controller->GetHistory().size();
  }
  EXPECT_EQ(player.GetFault(), "") << "after " << player.GetActions().size() << " answers";
  EXPECT_LT(idle, kIdleLimit) << "the game stood still with " << Waiting(*controller) << "; the player's last answer: "
                              << (player.GetActions().empty() ? "none" : player.GetActions().back())
                              << "; achievement shown " << screen->GetBoundWindow("achievement_popup")->IsShown()
                              << ", advisor shown " << screen->GetAdvisor()->IsShown() << ", game time "
                              << controller->GetModel()->GetData()->game_timer();
  // The log tells every change of owner, and read as a player reads it,
  // every change the game made and nothing else.
  EXPECT_GT(owners.Count(), 0u);
  for (const std::string& fault : owners.Unlogged(*controller->GetModel())) ADD_FAILURE() << "not logged: " << fault;
  if (controller->GetRunState() == kRunStopped) account.Finish();
  account.Detach();
  for (const std::string& fault : account.Faults()) ADD_FAILURE() << "the log: " << fault;
  if (seed_text != nullptr) {
    std::printf("log account: %zu commands, %zu lines, %zu comparisons, %zu faults\n", account.CommandsSeen(),
                account.LinesRead(), account.Comparisons(), account.Faults().size());
  }
  // The windows the seat answered on in the whole game.
  if (setup.max_turns == 0 && seed_text == nullptr) {
    for (const char* answer : GetParam().answers) {
      EXPECT_TRUE(std::any_of(player.GetActions().begin(), player.GetActions().end(),
                              [answer](const std::string& action) { return action.find(answer) != std::string::npos; }))
          << answer;
    }
  }
  // What the player did, printed when the test fails.
  struct PrintActions {
    const HumanPlayerDriver& player;
    ~PrintActions() {
      if (!::testing::Test::HasFailure()) return;
      for (const std::string& action : player.GetActions()) std::printf("  %s\n", action.c_str());
    }
  } print_actions{player};

  // The simulator's game, on the screen's clock.
  const std::vector<std::string>& history = controller->GetHistory();
  setup.replayed_clock = controller->GetHistoryClock();
  std::vector<SeatQuestion> asked;
  setup.on_random_question = [&asked](const GameCommand& command) {
    if (std::optional<SeatQuestion> question = RulesQuestion(command)) asked.push_back(*question);
  };
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_NE(simulated.end, SimulationResult::End::kHung);
  // The screen asks the seat the questions the rules ask, with the answers
  // the rules leave it.
  EXPECT_EQ(QuestionsParting(player.GetQuestions(), asked, setup.max_turns > 0), "");
  if (const char* dump = std::getenv("KESTRANE_HUMANPLAY_DUMP")) {
    std::ofstream screen_out(std::string(dump) + ".screen"), simulated_out(std::string(dump) + ".simulated");
    for (const std::string& line : history) screen_out << line << "\n";
    for (const std::string& line : simulated.history) simulated_out << line << "\n";
    std::ofstream actions_out(std::string(dump) + ".actions");
    for (const std::string& line : player.GetActions()) actions_out << line << "\n";
    std::ofstream shown_out(std::string(dump) + ".screen-questions");
    for (const SeatQuestion& question : player.GetQuestions()) shown_out << DescribeQuestion(question) << "\n";
    std::ofstream asked_out(std::string(dump) + ".simulated-questions");
    for (const SeatQuestion& question : asked) asked_out << DescribeQuestion(question) << "\n";
  }
  if (setup.max_turns > 0) {
    // Capped: the screen stopped once it had as many commands.
    ASSERT_GE(history.size(), simulated.history.size());
    const std::vector<std::string> head(history.begin(),
                                        history.begin() + static_cast<std::ptrdiff_t>(simulated.history.size()));
    ASSERT_EQ(HistoryParting(head, simulated.history), "");
    if (history.size() != simulated.history.size()) return;
  } else {
    ASSERT_EQ(HistoryParting(history, simulated.history), "");
    EXPECT_EQ(controller->GetRunState(), kRunStopped);
  }
  // The same commands applied: the same game.
  GameModelData expected;
  ASSERT_TRUE(expected.ParseFromString(simulated.final_model));
  EXPECT_EQ(WithoutScreenMarks(*controller->GetModel()->GetData()).ShortDebugString(),
            WithoutScreenMarks(expected).ShortDebugString());
}

// Each game to its end. Between them the seat answers every window it has:
// the throw, the buy and rent pop-ups, the auction's seat key, the deal
// screen, the mortgage view, the jail view (the double, the bail, the card),
// the tax view (pay, the dodge card) and the earthquake card's district
// choice, which it may cancel. In seed 30 the seat is asked to bid in the
// frame its start opens a computer's auction.
INSTANTIATE_TEST_SUITE_P(
    Seeds, HumanSeatSeedTest,
    ::testing::Values(SeedCase{1,
                               {"Btn_ActionBar_DiceRoll", "OnBuyPopupButton", "OnRentPopupButton", "with the seat key",
                                "btn_offer_left", "Btn_mortgage_accept"}},
                      SeedCase{2, {"Btn_injail_paybail", "Btn_negativebalance_deal"}},
                      SeedCase{5, {"Btn_negativebalance_deal", "OnRentPopupButtonDeal"}},
                      SeedCase{7, {"Btn_injail_paybail", "Btn_industrytax_pay", "justvisitingdialog"}},
                      SeedCase{9, {"Btn_injail_double", "Btn_industrytax_pay"}},
                      SeedCase{10, {"cancel the district choice of kind 13"}},
                      SeedCase{30, {"click btn_start", "with the seat key"}},
                      SeedCase{232, {"Btn_industrytax_dodge"}},
                      SeedCase{483, {"Btn_injail_double", "Btn_injail_usecard", "Btn_industrytax_pay"}}),
    [](const ::testing::TestParamInfo<SeedCase>& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
