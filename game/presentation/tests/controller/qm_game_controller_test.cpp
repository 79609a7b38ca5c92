// The screen's controller: every factory posts the command the headless
// controller posts (until a presenter of its own shows it), with the sound
// of its step; a game between computer players runs through it exactly as
// it runs in the simulator; checkpoints write the quick-save file.
#include "game/presentation/qm_game_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/tests/support/sound_bank_fixture.h"
#include "game/presentation/commands/qm_build_hazard_command.h"
#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/commands/qm_build_special_command.h"
#include "game/presentation/commands/qm_planning_commands.h"
#include "game/presentation/save_files.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/headless_controller.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"

namespace {

// A game of two computer players, not started: the factories only read it.
std::unique_ptr<GameModel> TwoComputerGame() {
  SimulationSetup setup;
  setup.seed = 11;
  return MakeSimulatedGame(setup);
}

using Factory = std::function<Command*(KestraneController&)>;

struct FactoryCase {
  const char* name;
  Factory post;
  int sound;  // -1: none
};

// The 38 factories in their order, with the sound each plays.
std::vector<FactoryCase> FactoryCases() {
  return {
      {"dice roll", [](KestraneController& c) { return c.PostDiceRollCommand(3, 4); }, -1},
      {"plain dice roll", [](KestraneController& c) { return c.PostPlainDiceRollCommand(6, 6); }, -1},
      {"draw chance", [](KestraneController& c) { return c.PostDrawChanceCommand(); }, 42},
      {"switch player", [](KestraneController& c) { return c.PostSwitchNextPlayerCommand(); }, -1},
      {"desactivate", [](KestraneController& c) { return c.PostDesactivatePlayersCommand(2); }, -1},
      {"new turn", [](KestraneController& c) { return c.PostNewTurnCommand(); }, -1},
      {"first player", [](KestraneController& c) { return c.PostDetermineFirstPlayerCommand(); }, -1},
      {"move", [](KestraneController& c) { return c.PostMoveCommand(1, 12, 15, 2); }, -1},
      {"landing", [](KestraneController& c) { return c.PostLandingCommand(3); }, -1},
      {"choose action",
       [](KestraneController& c) { return c.PostChooseActionCommand({{"a", "1"}, {"b", "2"}}); }, -1},
      {"auction",
       [](KestraneController& c) {
         return c.PostAuctionCommand(1, true, c.GetModel()->GetDistrictById(4), 700);
       },
       3},
      {"district transaction",
       [](KestraneController& c) { return c.PostDistrictTransactionCommand(0, -1, 1, 5); }, -1},
      {"card transaction", [](KestraneController& c) { return c.PostCardTransactionCommand(0, -1, 0, 2); },
       -1},
      {"payment to the bank",
       [](KestraneController& c) { return c.PostMoneyTransactionCommand(0, 0, -1, 1500); }, 68},
      {"payment to a player",
       [](KestraneController& c) { return c.PostMoneyTransactionCommand(0, 0, 1, 1500); }, 56},
      {"payment from the bank",
       [](KestraneController& c) { return c.PostMoneyTransactionCommand(0, -1, 1, 2000); }, 56},
      {"trade units", [](KestraneController& c) { return c.PostTradeUnitCommand(true, 3); }, -1},
      {"swap building",
       [](KestraneController& c) {
         return c.PostSwapBuildingCommand(1, 2, c.GetModel()->GetDistrictById(3));
       },
       -1},
      {"add building",
       [](KestraneController& c) { return c.PostAddBuildingCommand(7, c.GetModel()->GetDistrictById(3)); },
       -1},
      {"remove building", [](KestraneController& c) { return c.PostRemoveBuildingCommand(7); }, -1},
      {"wage", [](KestraneController& c) { return c.PostCollectWageCommand(); }, -1},
      {"industry tax", [](KestraneController& c) { return c.PostIndustryTaxCommand(3); }, -1},
      {"taxi", [](KestraneController& c) { return c.PostTaxiCommand(1); }, -1},
      {"jail", [](KestraneController& c) { return c.PostJailCommand(2); }, -1},
      {"jail choice", [](KestraneController& c) { return c.PostJailChoiceCommand(7); }, -1},
      {"buy choice", [](KestraneController& c) { return c.PostBuyChoiceCommand(); }, -1},
      {"default choice", [](KestraneController& c) { return c.PostDefaultChoiceCommand(64 | 1024); }, -1},
      {"district choice", [](KestraneController& c) { return c.PostDistrictChoiceCommand(0x30, 2); }, -1},
      {"space choice", [](KestraneController& c) { return c.PostSpaceChoiceCommand(0x11, 0x2, 1); }, -1},
      {"free build", [](KestraneController& c) { return c.PostBuildingChoiceCommand(0x3f, 3); }, -1},
      {"earthquake", [](KestraneController& c) { return c.PostBuildingChoiceCommand(0x3f, 5); }, -1},
      {"rent choice", [](KestraneController& c) { return c.PostRentChoiceCommand(5); }, -1},
      {"selected districts",
       [](KestraneController& c) { return c.PostSetSelectedDistrictCommand({3, 17}); }, -1},
      {"selected spaces", [](KestraneController& c) { return c.PostSetSelectedSpaceCommand({5, 39}); }, -1},
      {"current player", [](KestraneController& c) { return c.PostSetCurrentPlayerCommand(1, 1); }, -1},
      {"railroad", [](KestraneController& c) { return c.PostAddRailroadCommand(6, true); }, -1},
      {"deal", [](KestraneController& c) { return c.PostDealCommand(true); }, -1},
      {"mortgage", [](KestraneController& c) { return c.PostMortgageCommand(9, 1); }, -1},
      {"end game", [](KestraneController& c) { return c.PostEndGameCommand(); }, -1},
      {"feedback", [](KestraneController& c) { return c.PostFeedbackCommand(4); }, -1},
      {"checkpoint", [](KestraneController& c) { return c.PostCheckpointCommand(2); }, -1},
  };
}

class QMGameControllerSoundTest : public SoundBankFixture {};

// Each factory queues its presenter, or the same class as the headless
// controller, with the same set-up, and plays its step's sound (and no
// other) as it does.
TEST_F(QMGameControllerSoundTest, EachFactoryPostsTheHeadlessCommandWithItsSound) {
  Bank();
  QMGameController screen;
  HeadlessController headless;
  screen.SetModel(TwoComputerGame(), false);
  headless.SetModel(TwoComputerGame(), false);
  for (const FactoryCase& c : FactoryCases()) {
    SCOPED_TRACE(c.name);
    const int streams = Streams();
    const int sounding = c.sound >= 0 ? Playing(c.sound) : 0;
    Command* posted = c.post(screen);
    Command* expected = c.post(headless);
    ASSERT_NE(posted, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(screen.GetPendingCommands().back(), posted);
    // A presenter (its class named QM...) where one shows the step, else
    // the headless controller's class.
    if (std::string(typeid(*posted).name()).find("QM") == std::string::npos) {
      EXPECT_EQ(typeid(*posted), typeid(*expected));
    }
    EXPECT_EQ(posted->ToString(), expected->ToString());
    EXPECT_EQ(posted->GetController(), &screen);
    EXPECT_EQ(Streams() - streams, c.sound >= 0 ? 1 : 0);
    if (c.sound >= 0) {
      EXPECT_EQ(Playing(c.sound) - sounding, 1);
    }
  }
  EXPECT_EQ(screen.GetPendingCommands().size(), FactoryCases().size());
}

// The arguments that the commands' texts do not show.
TEST(QMGameControllerTest, FactoriesPassTheirArguments) {
  QMGameController controller;
  controller.SetModel(TwoComputerGame(), false);
  auto* move = controller.PostMoveCommand(1, 12, 15, 2);
  EXPECT_EQ(move->GetKind(), 1);
  EXPECT_EQ(move->GetDestination(), 12);
  EXPECT_EQ(move->GetFinalPosition(), 15);
  EXPECT_EQ(move->GetFlags(), 2);
  District* district = controller.GetModel()->GetDistrictById(4);
  auto* auction = controller.PostAuctionCommand(1, true, district, 700);
  EXPECT_EQ(auction->GetMode(), 1);
  EXPECT_EQ(auction->GetDistrict(), district);
  EXPECT_EQ(auction->GetStartingValue(), 700);
  auto* choice = controller.PostDistrictChoiceCommand(0x30, 2);
  EXPECT_EQ(choice->GetCandidateMask(), 0x30u);
  EXPECT_EQ(choice->GetKind(), 2);
  EXPECT_EQ(controller.PostTradeUnitCommand(true, 3)->GetTradeUnits(), 3);
}

// The building choice's kind is the factory's; a kind outside 0..5 queues
// nothing.
TEST(QMGameControllerTest, BuildingChoicesOfKindsOutsideTheSixPostNothing) {
  QMGameController controller;
  controller.SetModel(TwoComputerGame(), false);
  for (int kind = 0; kind <= 5; ++kind) {
    BuildingChoiceCommand* command = controller.PostBuildingChoiceCommand(0x3f, kind);
    ASSERT_NE(command, nullptr) << kind;
    EXPECT_EQ(command->GetKind(), kind);
  }
  const size_t posted = controller.GetPendingCommands().size();
  for (int kind : {-1, 6, 1000}) {
    EXPECT_EQ(controller.PostBuildingChoiceCommand(0x3f, kind), nullptr) << kind;
  }
  EXPECT_EQ(controller.GetPendingCommands().size(), posted);
}

// The building choices of kinds 0 and 3 are the normal build, 1 the special
// build, 2 the planning permission, 4 the hazard and 5 the earthquake.
TEST(QMGameControllerTest, BuildingChoicesPostTheirBuildPresenters) {
  QMGameController controller;
  controller.SetModel(TwoComputerGame(), false);
  const std::type_index kinds[] = {typeid(QMBuildNormalCommand),         typeid(QMBuildSpecialCommand),
                                   typeid(QMPlanningPermissionCommand),  typeid(QMBuildNormalCommand),
                                   typeid(QMBuildHazardCommand),         typeid(QMEarthquakeCommand)};
  for (int kind = 0; kind < kBuildingChoiceKindCount; ++kind) {
    BuildingChoiceCommand* command = controller.PostBuildingChoiceCommand(0x3f, kind);
    EXPECT_EQ(std::type_index(typeid(*command)), kinds[kind]) << kind;
    EXPECT_EQ(command->GetOfferedTypes(), 0x3fu);
  }
}

// The dice of a computer player's turn begin with its banner in the debug
// log; the plain roll of the opening shows nothing, writes no banner and
// never waits.
TEST(QMGameControllerTest, TheDiceRollWritesAComputerPlayersBannerAndThePlainOneNothing) {
  QMGameController controller;
  controller.SetModel(TwoComputerGame(), false);
  controller.GetModel()->SetCurrentPlayerId(1);
  std::ostringstream log;
  SetDebugLogStream(&log);
  SetDebugLogLevelMask(kLogAI);
  Command* plain = controller.PostPlainDiceRollCommand(2, 5);
  EXPECT_EQ(log.str(), "");
  Command::Step(plain);
  EXPECT_TRUE(plain->IsDone());
  controller.PostDiceRollCommand(2, 5);
  ResetDebugLog();
  EXPECT_NE(log.str().find("*********** Player : P1 ***********"), std::string::npos) << log.str();
}

// Without a game (a load that failed) the controller refuses to start and
// stays stopped: nothing reaches for a model.
TEST(QMGameControllerTest, WithoutAGameItDoesNotStart) {
  QMGameController controller;
  controller.Start();
  EXPECT_EQ(controller.GetRunState(), kRunStopped);
  EXPECT_EQ(controller.Update(16), kRunStopped);
  EXPECT_FALSE(controller.OpenGame("/no/such/save", false));
  controller.Start();
  EXPECT_EQ(controller.GetRunState(), kRunStopped);
}

// One game, two faces: four computer players and one seed give the
// simulator's command history byte for byte (the presenters, showing
// nothing without a screen, still take frames of their own).
TEST(QMGameControllerTest, ComputerPlayersPlayTheSimulatorsGame) {
  SimulationSetup setup;
  setup.seed = 5;
  setup.seats.assign(4, SeatKind::kComputer);
  setup.keep_history = true;
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kEnded);

  QMGameController controller;
  controller.SetModel(MakeSimulatedGame(setup), false);
  controller.Start();
  uint64_t frames = 0;
  while (controller.Update(HeadlessController::kFrameMs) == kRunRunning && frames < 2 * simulated.frames) ++frames;
  EXPECT_EQ(controller.GetRunState(), kRunStopped);
  EXPECT_EQ(controller.GetHistory(), simulated.history);
}

// A checkpoint saves the running game to "~SAVE" in the user's folder, a
// file that opens as the game it saved; without a user folder it saves
// nothing and the game goes on.
TEST(QMGameControllerTest, ACheckpointWritesTheQuickSaveFile) {
  TempFolder folder;
  SetDataFolders(folder.Path().c_str(), "", "");
  QMGameController controller;
  controller.SetModel(TwoComputerGame(), false);
  EXPECT_EQ(controller.GetCheckpointSavePath(), folder.Path() + "/~SAVE");
  Command* checkpoint = controller.PostCheckpointCommand(2);
  Command::Step(checkpoint);
  EXPECT_TRUE(checkpoint->IsDone());
  std::unique_ptr<GameModel> saved = GameModel::Load(folder.Path() + "/~SAVE", false);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetPlayerCount(), 2);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/~SAVE.txt"));
  // The game screen removes the file when it opens and closes: its text
  // form goes with it.
  RemoveQuickSave();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/~SAVE"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/~SAVE.txt"));

  SetDataFolders("", "", "");
  EXPECT_EQ(controller.GetCheckpointSavePath(), "");
  Command* unsaved = controller.PostCheckpointCommand(2);
  Command::Step(unsaved);
  EXPECT_TRUE(unsaved->IsDone());
}

}  // namespace
