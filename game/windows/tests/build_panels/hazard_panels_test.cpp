// The hazard dialog, the earthquake panel and the planning-permission
// panel: the types their buttons report, each kind's button against its
// greyed-out window, the recorded choices of planning permission, their
// count texts ("x 2" against "x2") and the arguments they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/windows/build/build_hazard_dialog.h"
#include "game/windows/build/earthquake_view.h"
#include "game/windows/build/planning_permission_view.h"
#include "game/windows/tests/build_panels/support/special_panels_fixture.h"
#include "game/windows/window_parts.h"

namespace {

// The two foot buttons, which the tests of all three panels check next to the kinds.
const std::vector<std::string> kFoot = {"Btn_Buy", "Btn_Cancel"};

// Holds the hazard dialog's cases. This dialog knows two kinds only, types 15 and 16, each with an
// active button and a greyed-out window.
class HazardDialogTest : public SpecialPanelsTest {
 protected:
  // Builds the dialog with a pair of windows for each kind and the three texts the tests read. A
  // child missing from this list could not be checked by name later.
  BuildHazardDialog* MakeHazard() {
    return MakePanel(new BuildHazardDialog(),
                     With(KindPairs({"Btn_Sewage", "Btn_Prison"}),
                          {"buildhazard_title", "buildhazardamount_text", "buildhazard_buildingtext"}));
  }
  // The results of ShownOf are compared as whole vectors, so the order here is part of each
  // expectation.
  const std::vector<std::string> kKinds = {"Btn_Sewage", "Btn_Sewage_Disabled", "Btn_Prison", "Btn_Prison_Disabled"};
};

TEST_F(HazardDialogTest, ButtonsReportSewagePlantAndPrison) {
  BuildHazardDialog* dialog = MakeHazard();
  dialog->SetListener(&listener_);
  // Both handlers run in one script, so the recorded codes also prove the order: sewage reports 15
  // first, then prison 16.
  Run("OnBuildHazardButtonSewage() OnBuildHazardButtonPrison()");
  EXPECT_EQ(listener_.codes, (std::vector<int>{15, 16}));
  // Detached before the test ends, so the dialog has no more reports for the fixture's listener.
  dialog->SetListener(nullptr);
}

// Walks one dialog through opening, a refresh, a choice, a full enable and a second opening. Each
// step starts from what the last one left shown, so the order of the calls matters.
TEST_F(HazardDialogTest, TheLookFollowsTheButtonOnlyWhenAskedAndStaysWhenDisabled) {
  BuildHazardDialog* dialog = MakeHazard();
  dialog->Open(nullptr, nullptr, 3);
  EXPECT_TRUE(ShownOf(dialog, kKinds).empty()) << "an open hides all four";
  EXPECT_TRUE(ShownOf(dialog, kFoot).empty());
  EXPECT_EQ(Label(dialog, "buildhazard_title"), "");

  // The presenter's refresh: the allowed kind with its look.
  dialog->ShowTypeButton(15, true);
  // Type 15 was shown with both windows of its pair, the greyed one included, unlike the
  // earthquake panel, where one replaces the other. Type 16 is switched off here, which shows
  // neither of its windows and must leave the title on the sewage plant.
  dialog->ShowTypeButton(16, false);
  EXPECT_EQ(ShownOf(dialog, kKinds), (std::vector<std::string>{"Btn_Sewage", "Btn_Sewage_Disabled"}));
  const std::string sewage = LocalText("hazard.sewageplant").CStr();
  EXPECT_EQ(Label(dialog, "buildhazard_title"), std::string(LocalText("buildtitle").CStr()) + " " + sewage);
  EXPECT_EQ(Label(dialog, "buildhazard_buildingtext"), sewage);

  // A choice disables without the look: the chosen kind stays greyed out,
  // and the texts stay.
  dialog->ShowBuyButton(true);
  // Both foot buttons are put up first, so that finding them gone after the disable proves
  // something.
  dialog->ShowCancelButton(true);
  // With false as the second argument the active buttons go but the greyed windows are left alone.
  // Only the sewage plant's was up, so only that one remains, and the prison's does not appear.
  dialog->EnableButtons(false, false);
  EXPECT_EQ(ShownOf(dialog, kKinds), std::vector<std::string>{"Btn_Sewage_Disabled"});
  EXPECT_TRUE(ShownOf(dialog, kFoot).empty());
  EXPECT_EQ(Label(dialog, "buildhazard_buildingtext"), sewage);
  // The call with one argument has to behave like the one above and leave the greyed window
  // standing.
  dialog->EnableButtons(false);
  EXPECT_EQ(ShownOf(dialog, kKinds), std::vector<std::string>{"Btn_Sewage_Disabled"}) << "the presenter's disable";

  // With both arguments true all four windows show, and the kinds are gone through in order, so
  // the text ends on the prison, type 16.
  dialog->EnableButtons(true, true);
  EXPECT_EQ(ShownOf(dialog, kKinds), kKinds);
  EXPECT_EQ(ShownOf(dialog, kFoot), kFoot);
  EXPECT_EQ(Label(dialog, "buildhazard_buildingtext"), LocalText("hazard.prison").CStr()) << "the last shown names it";

  // Everything is visible at this point, so the second open has all four kinds and both foot
  // buttons to hide.
  dialog->Open(nullptr, nullptr, 5);
  EXPECT_TRUE(ShownOf(dialog, kKinds).empty()) << "also when it was open already";
  EXPECT_TRUE(ShownOf(dialog, kFoot).empty());
}

// Covers both forms of SetAmount, with and without a type, and the types that belong to no button
// of this dialog.
TEST_F(HazardDialogTest, TheAmountHasABlankAndOtherTypesDoNothing) {
  BuildHazardDialog* dialog = MakeHazard();
  dialog->Open(nullptr, nullptr, 3);
  dialog->SetAmount(2);
  EXPECT_EQ(Label(dialog, "buildhazardamount_text"), "x 2");
  // The type in front does not change the text: the count 0 is written as x 0, not left blank.
  dialog->SetAmount(16, 0);
  EXPECT_EQ(Label(dialog, "buildhazardamount_text"), "x 0");
  // 14 and 17 lie right next to this dialog's two types and are hazards in the other panels, so
  // they show that the range here is exactly 15 to 16.
  for (int type : {-1, 0, 14, 17, 99}) dialog->ShowTypeButton(type, true);
  EXPECT_TRUE(ShownOf(dialog, kKinds).empty());
  EXPECT_EQ(Label(dialog, "buildhazard_title"), "");
}

// Holds the earthquake panel's cases: four hazard kinds, types 14 to 17, each showing either its
// active button or its greyed-out window.
class EarthquakePanelTest : public SpecialPanelsTest {
 protected:
  EarthquakeView* MakeEarthquake() {
    return MakePanel(new EarthquakeView(),
                     With(KindPairs({"Btn_Sewage", "Btn_Waste", "Btn_PowerPlant", "Btn_Prison"}),
                          {"buildhazard_txt_pwrplant_params", "buildhazard_txt_sewage_params",
                           "buildhazard_txt_prison_params", "buildhazard_txt_rubbish_params", "build_noroom_text"}));
  }
  // Both lists name the kinds in the same order, which is not the order of the types: sewage is
  // 15, waste 17, the power plant 14 and the prison 16.
  const std::vector<std::string> kActive = {"Btn_Sewage", "Btn_Waste", "Btn_PowerPlant", "Btn_Prison"};
  const std::vector<std::string> kGreyed = {"Btn_Sewage_Disabled", "Btn_Waste_Disabled", "Btn_PowerPlant_Disabled",
                                            "Btn_Prison_Disabled"};
};

TEST_F(EarthquakePanelTest, ButtonsReportTheirHazardTypes) {
  EarthquakeView* panel = MakeEarthquake();
  panel->SetListener(&listener_);
  Run("OnEarthquakeButtonSewage() OnEarthquakeButtonWaste() OnEarthquakeButtonPowerPlant() "
      "OnEarthquakeButtonPrison()");
  // The codes follow the order of the script calls, so they come out unsorted, and a handler that
  // reported its neighbour's type would show.
  EXPECT_EQ(listener_.codes, (std::vector<int>{15, 17, 14, 16}));
  panel->SetListener(nullptr);
}

// Starts from a new panel, switches each kind on and off alone, then all together, and opens the
// panel a second time.
TEST_F(EarthquakePanelTest, AFreshPanelGreysOutEveryKindAndEachKindShowsOneOfItsPair) {
  EarthquakeView* panel = MakeEarthquake();
  panel->Open(nullptr, nullptr, 8);
  EXPECT_TRUE(ShownOf(panel, kActive).empty());
  EXPECT_EQ(ShownOf(panel, kGreyed), kGreyed);
  EXPECT_TRUE(ShownOf(panel, kFoot).empty());

  struct Case {
    int type;
    const char* active;
  };
  // Each round ends with its kind switched off again, so every round starts with all four greyed
  // out. Exactly one active button and three greyed windows then show that no other kind was
  // touched.
  for (const Case& c : {Case{14, "Btn_PowerPlant"}, Case{15, "Btn_Sewage"}, Case{16, "Btn_Prison"},
                        Case{17, "Btn_Waste"}}) {
    panel->ShowTypeButton(c.type, true);
    EXPECT_EQ(ShownOf(panel, kActive), std::vector<std::string>{c.active}) << c.type;
    EXPECT_EQ(ShownOf(panel, kGreyed).size(), 3u);
    EXPECT_FALSE(Shown(panel, std::string(c.active) + "_Disabled"));
    panel->ShowTypeButton(c.type, false);
    EXPECT_EQ(ShownOf(panel, kGreyed), kGreyed);
  }
  panel->EnableButtons(true, true);
  EXPECT_EQ(ShownOf(panel, kActive), kActive);
  EXPECT_TRUE(ShownOf(panel, kGreyed).empty());
  EXPECT_EQ(ShownOf(panel, kFoot), kFoot);
  // Here a disable with one argument brings the greyed windows back for all four kinds, whereas
  // the hazard dialog leaves its own as they are.
  panel->EnableButtons(false);
  EXPECT_TRUE(ShownOf(panel, kActive).empty());
  EXPECT_EQ(ShownOf(panel, kGreyed), kGreyed);

  // An enabling call comes between the disable above and the second open, so the greyed-out result
  // has to come from the open itself.
  panel->EnableButtons(true, false);
  panel->Open(nullptr, nullptr, 8);
  EXPECT_TRUE(ShownOf(panel, kActive).empty()) << "a second open greys out again";
  EXPECT_EQ(ShownOf(panel, kGreyed), kGreyed);
}

// The counts are written as x3 here, while the hazard dialog writes x 3 with a blank.
TEST_F(EarthquakePanelTest, ParamsCarryNoBlankAndOtherTypesDoNothing) {
  EarthquakeView* panel = MakeEarthquake();
  panel->Open(nullptr, nullptr, 8);
  struct Case {
    int type, count;
    const char* text;
  };
  // Ties each type to its text window. The names differ from the buttons in places: type 17 is the
  // waste button but the rubbish text.
  const std::vector<Case> cases = {{14, 3, "buildhazard_txt_pwrplant_params"},
                                   {15, 0, "buildhazard_txt_sewage_params"},
                                   {16, 12, "buildhazard_txt_prison_params"},
                                   {17, 1, "buildhazard_txt_rubbish_params"}};
  for (const Case& c : cases) panel->SetParams(c.type, c.count);
  // Checked only after all four were set, so a count written into another kind's text would be
  // found.
  for (const Case& c : cases) EXPECT_EQ(Label(panel, c.text), "x" + std::to_string(c.count)) << c.type;
  // 13 and 18 lie just outside the range 14 to 17. The count 7 is used by none of the cases, so it
  // would stand out if any text had taken it.
  for (int type : {-1, 13, 18, 1000}) {
    panel->SetParams(type, 7);
    panel->ShowTypeButton(type, true);
  }
  for (const Case& c : cases) EXPECT_EQ(Label(panel, c.text), "x" + std::to_string(c.count));
  EXPECT_TRUE(ShownOf(panel, kActive).empty());
}

// Holds the planning-permission panel's cases: eight kinds in two families, the bonuses 10 to 13
// and the hazards 14 to 17, with one recorded choice for each family.
class PlanningPermissionTest : public SpecialPanelsTest {
 protected:
  PlanningPermissionView* MakePermission() {
    return MakePanel(new PlanningPermissionView(),
                     With(KindPairs(kButtons), {"build_bonusamount_text", "build_bonusdesc_text",
                                                "build_hazardamount_text", "build_hazarddesc_text",
                                                "build_noroom_text"}));
  }
  // By type - 10.
  const std::vector<std::string> kButtons = {"Btn_School",       "Btn_WindFarm",    "Btn_WaterTower", "Btn_Park",
                                             "Btn_PowerStation", "Btn_SewagePlant", "Btn_Prison",     "Btn_RubbishDump"};
  // Keeps the order of kButtons, so the names can be compared directly with what ShownOf returns
  // for the greyed windows.
  std::vector<std::string> Greyed() const {
    std::vector<std::string> names;
    for (const std::string& button : kButtons) names.push_back(button + "_Disabled");
    return names;
  }
  using Show = void (PlanningPermissionView::*)(bool, bool);
  // In the same order as kButtons, by type - 10, so that type 12 finds the water tower in both. A
  // row moved in one list has to move in the other.
  static constexpr Show kShows[] = {
      &PlanningPermissionView::ShowSchoolButton,       &PlanningPermissionView::ShowWindFarmButton,
      &PlanningPermissionView::ShowWaterTowerButton,   &PlanningPermissionView::ShowParkButton,
      &PlanningPermissionView::ShowPowerStationButton, &PlanningPermissionView::ShowSewagePlantButton,
      &PlanningPermissionView::ShowPrisonButton,       &PlanningPermissionView::ShowRubbishDumpButton,
  };
};

TEST_F(PlanningPermissionTest, ButtonsReportTheTypesOfTheirRows) {
  PlanningPermissionView* panel = MakePermission();
  panel->SetListener(&listener_);
  Run("OnPlanningPermissionButtonSchool() OnPlanningPermissionButtonWindFarm() "
      "OnPlanningPermissionButtonWaterTower() OnPlanningPermissionButtonPark() "
      "OnPlanningPermissionButtonPowerStation() OnPlanningPermissionButtonSewagePlant() "
      "OnPlanningPermissionButtonPrison() OnPlanningPermissionButtonRubbishDump()");
  // The script calls the handlers in the order of the rows, so the codes run from 10 to 17 without
  // a gap.
  EXPECT_EQ(listener_.codes, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17}));
  panel->SetListener(nullptr);
}

// Two rules are checked together: a recorded choice is replaced only by force, and even force
// cannot record a type from the other family. The value -1 stands for no choice.
TEST_F(PlanningPermissionTest, ChoicesAreRecordedOnceUnlessForcedAndOnlyInTheirFamily) {
  PlanningPermissionView* panel = MakePermission();
  EXPECT_EQ(panel->GetBonusChoice(), -1);
  EXPECT_EQ(panel->GetHazardChoice(), -1);
  struct Case {
    bool bonus;
    int type;
    bool force;
    int recorded;
  };
  // All rows work on one panel, each on the choice the last one left. The unforced 13 is taken
  // only because the row before reset the bonus to -1.
  for (const Case& c : std::vector<Case>{
           {true, 10, false, 10},   // none recorded: taken
           {true, 12, false, 10},   // an earlier choice stays
           {true, 12, true, 12},    // unless forced
           {true, 14, true, 12},    // a hazard is no bonus
           {true, 9, true, 12},     // nor a special
           {true, -1, false, 12},   // none, not forced: stays
           {true, -1, true, -1},    // the presenter's reset
           {true, 13, false, 13},   // recorded again
           {false, 11, true, -1},   // a bonus is no hazard
           {false, 18, true, -1},   // no such type
           {false, 17, false, 17},  // none recorded: taken
           {false, 14, false, 17},  // stays
           {false, 14, true, 14},   // forced
       }) {
    // The two families have their own setter and getter, and the flag picks the pair, so one table
    // can serve both.
    if (c.bonus) {
      panel->SetBonusChoice(c.type, c.force);
      EXPECT_EQ(panel->GetBonusChoice(), c.recorded) << c.type << " " << c.force;
    } else {
      panel->SetHazardChoice(c.type, c.force);
      EXPECT_EQ(panel->GetHazardChoice(), c.recorded) << c.type << " " << c.force;
    }
  }
  // The bonus stands at 13 and the hazard at 14 here, so the two -1 values after the call show a
  // real reset and not the starting state.
  panel->Open(nullptr, nullptr, 6);
  panel->CloseAndReset();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(panel->GetBonusChoice(), -1);
  EXPECT_EQ(panel->GetHazardChoice(), -1);
}

// The active button follows the on flag alone. The greyed window needs the kind to be off and also
// either recorded or offered.
TEST_F(PlanningPermissionTest, AKindIsActiveWhenOnAndGreyedWhenOffAndRecordedOrOffered) {
  PlanningPermissionView* panel = MakePermission();
  panel->Open(nullptr, nullptr, 6);
  panel->SetBonusChoice(11, false);
  panel->SetHazardChoice(14, false);
  struct Case {
    bool on, offered;
    bool active, greyed_recorded, greyed_other;
  };
  for (int type = 10; type <= 17; ++type) {
    // One choice for each family was recorded above, the wind farm with 11 and the power station
    // with 14. The other six types serve as the unrecorded ones.
    const bool recorded = type == 11 || type == 14;
    const std::string button = kButtons[type - 10];
    // All four combinations of on and offered. The last one tells the kinds apart: off and not
    // offered, type 11 still shows Btn_WindFarm_Disabled because it is recorded, while type 10
    // shows neither window.
    for (const Case& c : {Case{true, false, true, false, false}, Case{true, true, true, false, false},
                          Case{false, true, false, true, true}, Case{false, false, false, true, false}}) {
      (panel->*kShows[type - 10])(c.on, c.offered);
      EXPECT_EQ(Shown(panel, button), c.active) << type << " on " << c.on << " offered " << c.offered;
      // The expected value comes from the column for recorded or for other kinds. The two columns
      // differ only in the last case.
      EXPECT_EQ(Shown(panel, button + "_Disabled"), recorded ? c.greyed_recorded : c.greyed_other)
          << type << " on " << c.on << " offered " << c.offered;
    }
  }
}

// Unlike the earthquake panel, a disable here does not grey out every kind but only those that
// were chosen, so a panel without choices shows no kind at all.
TEST_F(PlanningPermissionTest, DisablingGreysOutOnlyTheRecordedChoices) {
  PlanningPermissionView* panel = MakePermission();
  panel->Open(nullptr, nullptr, 6);
  EXPECT_TRUE(ShownOf(panel, kButtons).empty()) << "an open disables";
  EXPECT_TRUE(ShownOf(panel, Greyed()).empty()) << "nothing recorded, nothing greyed";
  EXPECT_TRUE(ShownOf(panel, kFoot).empty());

  // Enabling shows all eight active buttons and no greyed window, which gives the next disable
  // something to take away.
  panel->EnableButtons(true);
  EXPECT_EQ(ShownOf(panel, kButtons), kButtons);
  EXPECT_TRUE(ShownOf(panel, Greyed()).empty());
  EXPECT_EQ(ShownOf(panel, kFoot), kFoot);

  // Type 11 is the second name in kButtons, the wind farm, so its greyed window is the only one
  // left after the disable.
  panel->SetBonusChoice(11, false);
  panel->EnableButtons(false);
  EXPECT_TRUE(ShownOf(panel, kButtons).empty());
  EXPECT_EQ(ShownOf(panel, Greyed()), std::vector<std::string>{"Btn_WindFarm_Disabled"});
  // The hazard choice joins the bonus choice instead of replacing it: type 16 is the seventh name,
  // the prison, and both greyed windows show after the open.
  panel->SetHazardChoice(16, false);
  panel->Open(nullptr, nullptr, 6);
  EXPECT_EQ(ShownOf(panel, Greyed()), (std::vector<std::string>{"Btn_WindFarm_Disabled", "Btn_Prison_Disabled"}))
      << "a second open disables again";

  // The presenter shows each allowed kind without offering it.
  panel->ShowTypeButton(12, true);
  // Type 15 is off, not recorded and not offered, so neither of its windows appears. The two
  // greyed windows of the recorded kinds stay as they were.
  panel->ShowTypeButton(15, false);
  EXPECT_EQ(ShownOf(panel, kButtons), std::vector<std::string>{"Btn_WaterTower"});
  EXPECT_EQ(ShownOf(panel, Greyed()), (std::vector<std::string>{"Btn_WindFarm_Disabled", "Btn_Prison_Disabled"}));
  // 9 and 18 are the neighbours of the range 10 to 17. An index of type - 10 would leave the table
  // for all three values, so they have to be refused first.
  for (int type : {-1, 9, 18}) panel->ShowTypeButton(type, true);
  EXPECT_EQ(ShownOf(panel, kButtons), std::vector<std::string>{"Btn_WaterTower"});
}

// The texts are set without opening the panel, so they do not depend on it being open.
TEST_F(PlanningPermissionTest, CountsCarryNoBlankAndDescriptionsShowAsGiven) {
  PlanningPermissionView* panel = MakePermission();
  panel->SetBonusAmount(2);
  panel->SetHazardAmount(0);
  panel->SetBonusDescription(TString("wind farm"));
  // The leading # has to reach the window unchanged: a description is shown as text and not looked
  // up.
  panel->SetHazardDescription(TString("#not a label"));
  EXPECT_EQ(Label(panel, "build_bonusamount_text"), "x2");
  EXPECT_EQ(Label(panel, "build_hazardamount_text"), "x0");
  EXPECT_EQ(Label(panel, "build_bonusdesc_text"), "wind farm");
  EXPECT_EQ(Label(panel, "build_hazarddesc_text"), "#not a label");
}

// Builds all three panels without any children and calls the methods that would look for them.
// Getting through the calls is the main check, and the last three lines add that opening still
// shows each panel.
TEST_F(PlanningPermissionTest, WithoutItsChildrenThePanelDoesNothing) {
  auto* permission = MakePanel(new PlanningPermissionView(), {}, false);
  auto* earthquake = MakePanel(new EarthquakeView(), {}, false);
  auto* hazard = MakePanel(new BuildHazardDialog(), {}, false);
  permission->Open(nullptr, nullptr, 1);
  permission->EnableButtons(true);
  permission->SetBonusAmount(1);
  permission->SetHazardDescription(TString("x"));
  earthquake->Open(nullptr, nullptr, 1);
  earthquake->EnableButtons(true, true);
  earthquake->SetParams(15, 1);
  hazard->Open(nullptr, nullptr, 1);
  hazard->EnableButtons(true, true);
  hazard->SetAmount(15, 1);
  EXPECT_TRUE(permission->IsShown());
  EXPECT_TRUE(earthquake->IsShown());
  EXPECT_TRUE(hazard->IsShown());
}

}  // namespace
