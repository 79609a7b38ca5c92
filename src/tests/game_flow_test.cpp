// The main routine with the project's assets, driven by input: the main
// script opens the menus, a click on "New game" opens the set-up, whose
// four rows are made computer players, and a click on "Start" opens the
// game screen, which plays the game on its board; at the end the game
// object is gone.
#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/task.h"
#include "engine/startup/tests/engine/engine_test_support.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/board/board_view.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"
#include "src/game_main.h"
#include "src/tests/close_and_confirm.h"

namespace engine_test {
namespace {

// Runs in the main routine's event pump: clicks the menus' button once the
// menus show, waits until the computer players have played some commands
// on the game screen, then closes the window and confirms.
class MenuToGameProbe : public TTask {
 public:
  struct Seen {
    bool menus = false;
    bool game_type = false;
    bool screen = false;
    int players = 0;
    size_t commands = 0;
    bool board = false;
    size_t background_pictures = 0;
  };
  MenuToGameProbe(TFakeNativeLayer* native, Seen* seen) : native_(native), seen_(seen) {}

  bool DoTask() override {
    TWindowManager* manager = GetWindowManager();
    TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
    if (++passes_ > kMaxPasses) return Close();
    if (stage_ == kMenus && top && top->GetName() == TString("KestraneMenusDlg")) {
      seen_->menus = true;
      seen_->game_type = EvaluatesToFunction(manager, "GameWindow");
      // A stored player: the set-up opens on its rows, not on the editor
      // of a first profile.
      PlayerProfileManager& profiles = KestraneGame::Instance()->GetProfiles();
      profiles.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_setup_name("Ann");
      return ClickWindow(top, "btn.new", kSetup);
    }
    if (stage_ == kSetup && top) {
      TWindow* setup = top->FindChild("setupmenu", -1);
      if (!setup || !setup->IsShown()) return true;
      manager->GetScript()->DoLuaString("OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(3, 1)");
      stage_ = kRow4;
      row4_pass_ = passes_ + kSettlePasses;
      return true;
    }
    // After the commands the showing queued (row 4 pressed to none) ran.
    if (stage_ == kRow4 && passes_ >= row4_pass_) {
      manager->GetScript()->DoLuaString("OnSetupChoosePlayerType(4, 1)");
      stage_ = kStart;
      return true;
    }
    if (stage_ == kStart && top) {
      TWindow* start = top->FindChild("start", -1);
      return start && start->IsShown() ? ClickWindow(top, "start", kGame) : true;
    }
    GameWindow* screen = GameWindow::GetCurrent();
    if (!screen || screen->GetMode() != CustomGame::kModePlay) return true;
    seen_->screen = true;
    if (auto* board = dynamic_cast<BoardView*>(screen->GetBoard())) {
      seen_->board = board->GetRealEstateTileset() && board->GetSpacesTileset();
      seen_->background_pictures = board->GetBackground() ? board->GetBackground()->GetChildren().size() : 0;
    }
    QMGameController* controller = KestraneGame::Instance()->GetController();
    seen_->players = controller->GetModel() ? controller->GetModel()->GetPlayerCount() : 0;
    seen_->commands = controller->GetHistory().size();
    return seen_->commands >= kCommands ? Close() : true;
  }

 private:
  static constexpr int kMaxPasses = 200000;
  static constexpr size_t kCommands = 20;

  static bool EvaluatesToFunction(TWindowManager* manager, const char* name) {
    manager->GetScript()->DoLuaString((std::string("gProbe = type(") + name + ")").c_str());
    return manager->GetScript()->GetGlobalString("gProbe") == TString("function");
  }
  enum Stage { kMenus, kSetup, kRow4, kStart, kGame };
  static constexpr int kSettlePasses = 20;

  bool ClickWindow(TWindow* top, const char* name, Stage next) {
    TWindow* button = top->FindChild(name, -1);
    if (!button) return Close();
    const TRect rect = button->GetScreenRect();
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    stage_ = next;
    return true;
  }
  void Click(int x, int y) {
    TNativeEvent event;
    event.kind = TNativeEventKind::kMouseMove;
    event.x = x;
    event.y = y;
    native_->events.Push(event);
    event.kind = TNativeEventKind::kMouseButtonDown;
    native_->events.Push(event);
    event.kind = TNativeEventKind::kMouseButtonUp;
    native_->events.Push(event);
  }
  bool Close() {
    PushCloseAndAnswer(*native_);
    return false;
  }

  TFakeNativeLayer* native_;
  Seen* seen_;
  Stage stage_ = kMenus;
  int row4_pass_ = 0;
  int passes_ = 0;
};

TEST_F(EngineTest, TheMenusOpenTheGameScreenAndComputerPlayersPlayThrough) {
  UseProjectAssets();
  MenuToGameProbe::Seen seen;
  Run({}, [&](TPlatform* platform, const TString& command_line) {
    platform->AddTask(new MenuToGameProbe(&native_, &seen));
    EXPECT_EQ(GameMain(platform, command_line), 0);
  });
  EXPECT_TRUE(seen.menus) << "the main script opened the menus";
  EXPECT_TRUE(seen.game_type) << "\"GameWindow\" is a window type";
  EXPECT_TRUE(seen.screen) << "the game screen plays";
  EXPECT_TRUE(seen.board) << "on a board with its tilesets";
  EXPECT_EQ(seen.background_pictures, 19u) << "every picture of the layout's table";
  EXPECT_EQ(seen.players, 4);
  EXPECT_GE(seen.commands, 20u);
  EXPECT_EQ(KestraneGame::Existing(), nullptr) << "released at the end";
}

}  // namespace
}  // namespace engine_test
