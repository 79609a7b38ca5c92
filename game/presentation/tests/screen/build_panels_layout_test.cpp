// The shipped game layout gives the game screen its six build panels, each
// bound under its instance name with its own class and every child its
// panel looks up, of the class the panel needs; the pictures they name
// exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/windows/text.h"
#include "game/base/kestrane_button.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/windows/build/build_hazard_dialog.h"
#include "game/windows/build/build_normal_view.h"
#include "game/windows/build/build_railroad_view.h"
#include "game/windows/build/build_special_view.h"
#include "game/windows/build/earthquake_view.h"
#include "game/windows/build/planning_permission_view.h"

namespace {

using BuildPanelsLayout = GameScreenTest;

// What a panel needs of a child: any window, a text, a game button.
enum class Need { kWindow, kText, kGameButton };

// One row of the expected layout: the name under which the screen binds the panel, the class it
// must be a kind of, and the children to look up in it, each paired with what the panel needs of
// it.
struct PanelLayout {
  const char* instance;
  TWindowFactory class_id;
  std::vector<std::pair<std::string, Need>> children;
};

// Gives one need to a whole list of names, keeping their order. The list is taken by value so that
// its strings can be moved into the pairs; a caller's own vector is copied first and stays intact.
std::vector<std::pair<std::string, Need>> Named(std::vector<std::string> names, Need need) {
  std::vector<std::pair<std::string, Need>> children;
  for (std::string& name : names) children.emplace_back(std::move(name), need);
  return children;
}

// Appends the lists one after the other, so groups with different needs make up one panel's
// children. Nothing is merged: a name listed twice is simply looked up twice.
std::vector<std::pair<std::string, Need>> Joined(std::vector<std::vector<std::pair<std::string, Need>>> parts) {
  std::vector<std::pair<std::string, Need>> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Follows each button with its "_Disabled" twin, which the layout must hold as a separate window.
// {"Btn_Sewage", "Btn_Prison"} becomes Btn_Sewage, Btn_Sewage_Disabled, Btn_Prison,
// Btn_Prison_Disabled.
std::vector<std::string> WithGreyed(const std::vector<std::string>& buttons) {
  std::vector<std::string> names;
  for (const std::string& button : buttons) {
    names.push_back(button);
    names.push_back(button + "_Disabled");
  }
  return names;
}

// The table the test walks. Only the names listed here are checked, so a child that a panel newly
// looks up has to be added by hand, spelled exactly as in the layout.
std::vector<PanelLayout> BuildPanelLayouts() {
  // Shared by five of the six panels; the railroad panel is listed without these buttons, with its
  // one text alone.
  const auto placement =
      Named({"Btn_RotateLeft", "Btn_RotateRight", "Btn_Destroy", "Btn_Buy", "Btn_Cancel"}, Need::kWindow);
  std::vector<std::string> merges;
  // Counts from 1 without padding: Btn_Merge1 to Btn_Merge12. These are the only children that
  // must be game buttons; for the other buttons any window will do.
  for (int n = 1; n <= 12; ++n) merges.push_back("Btn_Merge" + std::to_string(n));
  // The instance name need not resemble the class: "buildsewagedialog" is a BuildHazardDialog.
  return {
      {"buildnormalview", BuildNormalView::GetFactory(),
       Joined({placement,
               Named({"Btn_Residential_Level1", "Btn_Residential_Level2", "Btn_Residential_Level3",
                      "Btn_Industry_Level1", "Btn_Industry_Level2", "Btn_Industry_Level3"},
                     Need::kWindow),
               Named({"build_residentialamount_text", "build_residentialcost_text",
                      "build_residentialdoubleamount_text", "build_residentialdoublecost_text",
                      "build_residentialtoweramount_text", "build_residentialtowercost_text",
                      "build_industryamount_text", "build_industrycost_text", "build_industrydoubleamount_text",
                      "build_industrydoublecost_text", "build_industrytoweramount_text",
                      "build_industrytowercost_text", "build_left_text", "build_total_text", "build_totalcost_text",
                      "build_currentmoneyvalue_text"},
                     Need::kText),
               Named(merges, Need::kGameButton)})},
      {"buildspecialview", BuildSpecialView::GetFactory(),
       Joined({placement, Named(WithGreyed({"Btn_Stadium", "Btn_Skyscraper", "Btn_KestraneTower"}), Need::kWindow),
               Named({"build_stadiumamount_text", "build_stadiumcost_text", "build_skyscamount_text",
                      "build_skysccost_text", "build_kesttwramount_text", "build_kesttwrcost_text",
                      "build_totalcost_text", "build_currentmoneyvalue_text"},
                     Need::kText)})},
      {"buildrailroadview", BuildRailroadView::GetFactory(), Named({"buildrailroad_nbrailroads"}, Need::kText)},
      {"buildsewagedialog", BuildHazardDialog::GetFactory(),
       Joined({placement, Named(WithGreyed({"Btn_Sewage", "Btn_Prison"}), Need::kWindow),
               Named({"buildhazard_title", "buildhazardamount_text", "buildhazard_buildingtext"}, Need::kText)})},
      {"earthquakeview", EarthquakeView::GetFactory(),
       Joined({placement,
               Named(WithGreyed({"Btn_Sewage", "Btn_Waste", "Btn_PowerPlant", "Btn_Prison"}), Need::kWindow),
               Named({"buildhazard_txt_pwrplant_params", "buildhazard_txt_sewage_params",
                      "buildhazard_txt_prison_params", "buildhazard_txt_rubbish_params", "build_noroom_text"},
                     Need::kText)})},
      {"planningpermissionview", PlanningPermissionView::GetFactory(),
       Joined({placement,
               Named(WithGreyed({"Btn_School", "Btn_WindFarm", "Btn_WaterTower", "Btn_Park", "Btn_PowerStation",
                                 "Btn_SewagePlant", "Btn_Prison", "Btn_RubbishDump"}),
                     Need::kWindow),
               Named({"build_bonusamount_text", "build_bonusdesc_text", "build_hazardamount_text",
                      "build_hazarddesc_text", "build_noroom_text"},
                     Need::kText)})},
  };
}

// The screen is opened but not brought into play, so the panels are checked as opening the layout
// left them.
TEST_F(BuildPanelsLayout, EachBuildPanelIsBoundWithEveryChildItsPanelNames) {
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* screen = OpenScreen();
  // OpenScreen only records a failure and may still return null, so the test has to stop here
  // before using the screen.
  ASSERT_NE(screen, nullptr);
  for (const PanelLayout& layout : BuildPanelLayouts()) {
    SCOPED_TRACE(layout.instance);
    TWindow* panel = screen->GetBoundWindow(layout.instance);
    // A missing panel ends the whole test, and the rows after it go unchecked; a wrong class or a
    // visible panel is only recorded and the walk goes on.
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsKindOf(layout.class_id));
    EXPECT_FALSE(panel->IsShown()) << "every panel starts hidden";
    for (const auto& [name, need] : layout.children) {
      SCOPED_TRACE(name);
      TWindow* child = panel->FindChild(name.c_str(), -1);
      ASSERT_NE(child, nullptr);
      // Read as "if a text is needed, the child is one"; the next line does the same for game
      // buttons. A kWindow child passes both, so for it only the lookup above counts.
      EXPECT_TRUE(need != Need::kText || child->IsKindOf(TText::GetFactory()));
      EXPECT_TRUE(need != Need::kGameButton || child->IsKindOf(KestraneButton::GetFactory()));
    }
  }
  // The screen also keeps typed pointers to the panels, apart from the lookup by name. Each must
  // be set; which window it points to is not compared.
  const GameViews& views = screen->GetViews();
  EXPECT_NE(views.build_normal, nullptr);
  EXPECT_NE(views.build_special, nullptr);
  EXPECT_NE(views.railroad_panel, nullptr);
  EXPECT_NE(views.build_hazard, nullptr);
  EXPECT_NE(views.earthquake, nullptr);
  EXPECT_NE(views.planning_permission, nullptr);
  // The panels' pictures (other windows' are not this test's).
  const std::string log = LogText();
  // Each entry is searched for as plain text, with the colon and space before the path included.
  // The last is the beginning of a file name, not a folder, so other pictures under hud/ do not
  // fail the test.
  for (const char* folder : {": ui/build/", ": ui/icons/", ": hud/ico_railrd"}) {
    EXPECT_EQ(log.find(folder), std::string::npos) << log;
  }
}

}  // namespace
