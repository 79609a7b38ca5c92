// A whole game of four computer players on the game screen with the real
// board under the presenters, 16 ms a frame: the commands and the final
// game are the simulator's replaying the screen's clock (the outcomes whose
// odds depend on game time then fall the same in the longer screen game),
// and at every turn's start each active player's token stands
// on the cell the board gives for its position and each owned district's
// tag place shows its owner's tag (and token), as a tileset told only that
// owner shows it. The board and the presenters live in libraries that do
// not know each other; the front end's tests link both.
// KESTRANE_BOARDGAME_SEED plays that seed in place of the test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/fake_audio_device.h"
#include "game/ai/simulated_game.h"
#include "game/board/board_hud_controller.h"
#include "game/board/board_mover.h"
#include "game/board/board_view.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"
#include "game/board/spaces_tileset.h"
#include "game/board/tiles/board_atlas.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/humanplay/screen_record.h"
#include "game/rules/district.h"
#include "game/view_interfaces/tests/support/recording_turn_views.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr uint32_t kWholeGameSeed = 5;

class BoardWholeGameTest : public PresenterTest {
 protected:
  void SetUp() override {
    PresenterTest::SetUp();
    // The board's own pictures and animations, beside the screen's.
    for (const char* folder : {"board", "game_static"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
  }

  // What the board shows against the model; the number of mismatches,
  // each reported.
  int CheckBoard(BoardView& board, const std::string& when) {
    int mismatches = 0;
    for (int seat = 0; seat < model_->GetPlayerCount(); ++seat) {
      const Player* player = model_->GetPlayer(seat);
      if (!player->IsActive()) continue;
      BoardMover* mover = board.GetMover(seat);
      const int position = static_cast<int>(player->GetData()->board_position());
      const TVec2 expected = board.GetMoverCell(seat, position);
      if (!mover || !mover->GetSprite()) {
        ADD_FAILURE() << when << ": seat " << seat << " has no mover";
        ++mismatches;
        continue;
      }
      const TVec2 cell = mover->GetSprite()->GetCell();
      if (cell.x != expected.x || cell.y != expected.y) {
        ADD_FAILURE() << when << ": seat " << seat << " on " << position << " stands at (" << cell.x << ", "
                      << cell.y << "), not (" << expected.x << ", " << expected.y << ")";
        ++mismatches;
      }
    }
    // A tileset of the same grid told only the owners: its tag places are
    // what the board's must show.
    SpacesTileset reference(&board.GetSpaceGrid());
    const std::vector<TVertex>& shown = board.GetSpacesTileset()->GetTags();
    for (int id = 0; id < kDistrictCount; ++id) {
      const District* district = model_->GetDistrictById(id);
      const Player* owner = district ? district->GetOwner() : nullptr;
      if (!owner) continue;
      const int position = district->GetPosition();
      reference.SetOwnerTag(position, owner->GetIndex(), static_cast<int>(owner->GetData()->mover_type()));
      const std::vector<TVertex>& wanted = reference.GetTags();
      for (size_t list = 0; list < 2; ++list) {
        const size_t first = list * SpacesTileset::kTagListSize;
        bool same = true;
        for (size_t i = 0; i < SpacesTileset::kTagListSize; ++i) {
          const TVertex& a = wanted[first + i];
          if (a.u == 0 && a.v == 0) continue;  // another place: hidden in the reference
          same &= shown[first + i].u == a.u && shown[first + i].v == a.v;
        }
        if (!same) {
          ADD_FAILURE() << when << ": district " << id << " on " << position << " does not show seat "
                        << owner->GetIndex() << "'s " << (list == 0 ? "tag" : "token");
          ++mismatches;
        }
      }
      reference.SetOwnerTag(position, -1, -1);
    }
    return mismatches;
  }

  int CountOwned() const {
    int owned = 0;
    for (int id = 0; id < kDistrictCount; ++id) {
      const District* district = model_->GetDistrictById(id);
      owned += district && district->GetOwner() ? 1 : 0;
    }
    return owned;
  }

  RecordingTurnViews turn_views_{&log_};
};

TEST_F(BoardWholeGameTest, FourComputersPlayTheSimulatorsGameOnTheRealBoard) {
  const char* seed_text = std::getenv("KESTRANE_BOARDGAME_SEED");
  SimulationSetup setup;
  setup.seed = seed_text ? static_cast<uint32_t>(std::atoi(seed_text)) : kWholeGameSeed;
  setup.seats.assign(4, SeatKind::kComputer);
  setup.keep_history = true;
  setup.keep_final_model = true;

  OpenGame(MakeSimulatedGame(setup), 4);
  turn_views_.FillIn(screen_->GetViews());
  // The real board and its mouse handling, as the program installs them.
  BoardView::InstallFactory();
  BoardHUDController::InstallFactory();
  display_->platform.dx.KeepNoRecord();
  const TempFolder saves(SaveFolderBase());
  SetDataFolders(saves.Path().c_str(), "", "");
  screen_->GetAdvisor()->SetEnabled(model_->GetData()->use_advisor());
  ASSERT_TRUE(EnterPlay(screen_));
  auto* board = dynamic_cast<BoardView*>(screen_->GetBoard());
  ASSERT_NE(board, nullptr) << "the screen made the real board";

  const std::vector<std::string>& history = controller_->GetHistory();
  size_t seen = history.size();
  int turns = 0;
  int mismatches = 0;
  int checked_owned = 0;
  HangWatch watch;
  while (controller_->GetRunState() == kRunRunning && watch.Moves(history) && mismatches < 10) {
    Frame();
    TPlatform::Instance()->GetTaskList()->Run(0);
    HearFrame();
    log_.clear();
    // A new turn is posted once the last one's commands were all shown.
    for (; seen < history.size(); ++seen) {
      if (history[seen] != "NEW_TURN_COMMAND") continue;
      ++turns;
      mismatches += CheckBoard(*board, "turn " + std::to_string(turns));
      checked_owned += CountOwned();
    }
  }
  ASSERT_EQ(controller_->GetRunState(), kRunStopped) << watch.Why();
  EXPECT_GT(checked_owned, 0) << "owned districts' tags checked";

  setup.replayed_clock = controller_->GetHistoryClock();
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kEnded);
  ASSERT_EQ(HistoryParting(history, simulated.history), "");
  GameModelData expected;
  ASSERT_TRUE(expected.ParseFromString(simulated.final_model));
  EXPECT_EQ(WithoutScreenMarks(*model_->GetData()).ShortDebugString(), WithoutScreenMarks(expected).ShortDebugString());
}

}  // namespace
