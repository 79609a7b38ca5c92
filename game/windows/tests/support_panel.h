/*
 * Gives tests a game model and, on request, a complete player panel under the root window. Set-up
 * loads the pictures and installs the fake computer players before it creates the model; tear-down
 * drops the model before it removes that factory. BuildPanel adds the children one by one through
 * Child and initialises the panel at the end. Tests add players to the shared model and look
 * children up by name.
 */
#pragma once
// A player panel built the way the layout builds it: a PlayerView2 with
// every child it binds, of the classes it expects, over the shipped
// pictures and strings, and a game model of a few players.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/base/tests/support/shipped_assets.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/tests/fake_computer_player.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/player_panel.h"
#include "game/windows/player_view2.h"
#include "gen_src/PlayerData.pb.h"

class PanelTest : public GameWidgetTest {
 protected:
  void SetUp() override {
    // Has to come first, because the lines below use the platform it prepares.
    GameWidgetTest::SetUp();
    UseShippedGameAssets(platform_.strings);
    for (const char* folder : {"menu", "game_static"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    InstallFakeComputerPlayers();
    model_ = std::make_unique<GameModel>(5u);
  }
  void TearDown() override {
    // The glow step is static and shared by all panels, so without the reset it would carry over
    // into the next test.
    PlayerView2::ResetGlowAlphaStep();
    model_.reset();
    SetComputerPlayerFactory(nullptr);
    GameWidgetTest::TearDown();
  }

  // Configured as the layout configures it (a text gets its font).
  template <class W>
  W* Child(TWindow* parent, W* child, const char* name, TRect rect) {
    // Turns the edges of the rectangle into a position and a size: {40, 4, 160, 24} becomes x =
    // 40, y = 4, w = 120, h = 20.
    Build(child,
          "{ x = " + std::to_string(rect.left) + ", y = " + std::to_string(rect.top) + ", w = " +
              std::to_string(rect.right - rect.left) + ", h = " + std::to_string(rect.bottom - rect.top) + " }",
          parent);
    child->SetName(name);
    return child;
  }

  // A panel at (x, y) with all its children.
  PlayerView2* BuildPanel(int x = 0, int y = 0) {
    auto* panel = new PlayerView2();
    Add(root_, panel, TRect{x, y, x + 200, y + 110});
    Child(panel, new TWindow(), "player_panel", TRect{0, 0, 200, 104});
    Child(panel, new TText(true), "player_name_text", TRect{40, 4, 160, 24});
    Child(panel, new TImage(true), "player_name_panel", TRect{40, 4, 160, 26});
    Child(panel, new TText(true), "player_cashvalue_text", TRect{60, 30, 190, 48});
    Child(panel, new TText(true), "player_networthvalue_text", TRect{60, 50, 190, 68});
    Child(panel, new TImage(true), "player_mover", TRect{4, 4, 44, 44});
    Child(panel, new TImage(true), "player_frame", TRect{0, 0, 48, 48});
    Child(panel, new TImage(true), "mover_prison_icon", TRect{4, 4, 44, 44});
    Child(panel, new TButton(), "btn_taxi", TRect{150, 80, 194, 104});
    int x_icon = 4;
    // Card icons are 14 wide and start 16 apart: 4 to 18, 20 to 34 and so on.
    for (const char* name : PlayerView2::kCardIconNames) {
      Child(panel, new CardThumbnail(), name, TRect{x_icon, 72, x_icon + 14, 90});
      x_icon += 16;
    }
    x_icon = 4;
    // District icons are 8 wide and start 8 apart, so they touch: 4 to 12, 12 to 20.
    for (const char* name : PlayerView2::kDistrictIconNames) {
      Child(panel, new CardThumbnail(), name, TRect{x_icon, 92, x_icon + 8, 104});
      x_icon += 8;
    }
    Child(panel, new TWindow(), "player_dice_panel", TRect{100, 0, 160, 34});
    Child(panel, new TImage(true), "player_die1", TRect{104, 4, 128, 28});
    Child(panel, new TImage(true), "player_die2", TRect{130, 4, 154, 28});
    Child(panel, new TWindow(), "intervention_icon", TRect{180, 4, 200, 24});
    Child(panel, new TWindow(), "inactive_marker", TRect{0, 0, 200, 104});
    Child(panel, new TButton(), "btn_intervention", TRect{150, 50, 194, 74});
    Child(panel, new PlayerPanel(), "player_panel_bg_btn", TRect{0, 0, 200, 104});
    TWindowStyle style(tables_.Make("{ w = 200, h = 110 }"));
    // Comes after the last child, since the panel can bind only children that already exist. A
    // child added below this line would be missed.
    panel->PostInit(&style);
    return panel;
  }

  // The model owns the player, so the pointer is valid only as long as model_ is not reset or
  // replaced. The number is cast to a mover type without a range check.
  Player* AddPlayer(const std::string& name, int mover_type = 0) {
    Player* player = model_->AddPlayer();
    player->GetData()->set_name(name);
    player->GetData()->set_mover_type(static_cast<PlayerData::MoverType>(mover_type));
    return player;
  }

  // The name must belong to an existing child, as the result of the search is used without a null
  // check.
  static bool Shown(TWindow* panel, const char* name) { return panel->FindChild(name, -1)->IsShown(); }
  template <class W>
  static W* Find(TWindow* panel, const char* name) {
    // The cast is unchecked: the caller has to ask for the class the child was built with.
    return static_cast<W*>(panel->FindChild(name, -1));
  }

  // A test may replace the model midway, after which players taken from the old one are no longer
  // valid.
  std::unique_ptr<GameModel> model_;
};
