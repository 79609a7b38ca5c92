/*
 * Runs a panel of eight building types, numbered 10 to 17 and split into a bonus and a hazard
 * family. Script functions registered in the constructor report the pressed type, while the
 * presenter side records choices and switches the buttons. Recording a choice changes no window by
 * itself: ShowKind reads it the next time it runs, so a choice has to be recorded before the
 * buttons go off for its greyed window to appear.
 */
#include "game/windows/build/planning_permission_view.h"

#include "engine/windows/window_script.h"
#include "game/windows/build/panel_texts.h"

namespace {

constexpr const char* kPermissionOwner = "PlanningPermissionView";

// By type - 10: the kind's button and its greyed window.
struct PermissionKind {
  const char* button;
  const char* greyed;
};
// Row order is part of the contract, since ShowKind indexes by type - 10: type 16 reads row 6,
// Btn_Prison. A new or moved row must keep step with the kFirstBonus to kLastHazard range.
constexpr PermissionKind kPermissionKinds[] = {
    {"Btn_School", "Btn_School_Disabled"},
    {"Btn_WindFarm", "Btn_WindFarm_Disabled"},
    {"Btn_WaterTower", "Btn_WaterTower_Disabled"},
    {"Btn_Park", "Btn_Park_Disabled"},
    {"Btn_PowerStation", "Btn_PowerStation_Disabled"},
    {"Btn_SewagePlant", "Btn_SewagePlant_Disabled"},
    {"Btn_Prison", "Btn_Prison_Disabled"},
    {"Btn_RubbishDump", "Btn_RubbishDump_Disabled"},
};

// Records the type when it is of the family [first, last] or -1, and when
// nothing is recorded yet or the record is forced.
void RecordChoice(int& choice, int building_type, bool force, int first, int last) {
  // -1 passes for both families, but a type of the other family fails even when forced: 15 is
  // refused as a bonus choice.
  const bool valid = building_type == PlanningPermissionView::kNoChoice ||
                     (building_type >= first && building_type <= last);
  // The first record wins. With 10 recorded, an unforced 12 leaves 10 and a forced 12 replaces it;
  // a forced -1 clears the record, so the next unforced type is taken.
  if (valid && (choice == PlanningPermissionView::kNoChoice || force)) choice = building_type;
}

}  // namespace

PlanningPermissionView::PlanningPermissionView() {
  if (lua_State* L = GetWindowScriptState()) {
    using V = PlanningPermissionView;
    type_bindings_.Add(L, "OnPlanningPermissionButtonSchool", this, &V::OnPlanningPermissionButtonSchool);
    type_bindings_.Add(L, "OnPlanningPermissionButtonWindFarm", this, &V::OnPlanningPermissionButtonWindFarm);
    type_bindings_.Add(L, "OnPlanningPermissionButtonWaterTower", this, &V::OnPlanningPermissionButtonWaterTower);
    type_bindings_.Add(L, "OnPlanningPermissionButtonPark", this, &V::OnPlanningPermissionButtonPark);
    type_bindings_.Add(L, "OnPlanningPermissionButtonPowerStation", this,
                       &V::OnPlanningPermissionButtonPowerStation);
    type_bindings_.Add(L, "OnPlanningPermissionButtonSewagePlant", this, &V::OnPlanningPermissionButtonSewagePlant);
    type_bindings_.Add(L, "OnPlanningPermissionButtonPrison", this, &V::OnPlanningPermissionButtonPrison);
    type_bindings_.Add(L, "OnPlanningPermissionButtonRubbishDump", this, &V::OnPlanningPermissionButtonRubbishDump);
  }
}

PlanningPermissionView::~PlanningPermissionView() = default;

TWindow* PlanningPermissionView::Create() { return new PlanningPermissionView(); }

void PlanningPermissionView::PostInit(TWindowStyle* style) {
  (void)style;
  Close();
  bonus_amount_ = BindPanelText(this, kPermissionOwner, "build_bonusamount_text");
  bonus_description_ = BindPanelText(this, kPermissionOwner, "build_bonusdesc_text");
  hazard_amount_ = BindPanelText(this, kPermissionOwner, "build_hazardamount_text");
  hazard_description_ = BindPanelText(this, kPermissionOwner, "build_hazarddesc_text");
  no_room_ = BindPanelText(this, kPermissionOwner, kNoRoomTextName);
  bonus_choice_ = kNoChoice;
  hazard_choice_ = kNoChoice;
}

void PlanningPermissionView::Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) {
  BuildView::Open(board, zoom, district_id);
  // This override does not clear the choices, so kinds recorded before the panel opened show
  // greyed out straight away.
  EnableButtons(false);
}

void PlanningPermissionView::CloseAndReset() {
  // Close alone leaves the choices standing, and they would go on refusing unforced offers;
  // clearing them here lets the next offer be recorded.
  bonus_choice_ = kNoChoice;
  hazard_choice_ = kNoChoice;
  Close();
}

void PlanningPermissionView::EnableButtons(bool on) {
  EnableBuyCancel(on);
  // Passing on as offered too means that off gives (false, false), so the recorded choice alone
  // decides the greyed window. With choices 11 and 16, off leaves just the wind farm and prison
  // windows greyed.
  for (int type = kFirstBonus; type <= kLastHazard; ++type) ShowKind(type, on, on);
}

void PlanningPermissionView::ShowKind(int building_type, bool on, bool offered) {
  // The index is unchecked, so callers must pass 10 to 17. The other callers use constants or the
  // loop bounds; ShowTypeButton filters its argument first.
  const PermissionKind& kind = kPermissionKinds[building_type - kFirstBonus];
  const int recorded = building_type <= kLastBonus ? bonus_choice_ : hazard_choice_;
  ShowChild(FindChild(kind.button), on);
  // Requiring !on keeps a button and its greyed twin from being shown together; a kind that is off
  // and neither recorded nor offered shows neither.
  ShowChild(FindChild(kind.greyed), !on && (recorded == building_type || offered));
}

void PlanningPermissionView::ShowTypeButton(int building_type, bool shown) {
  if (building_type >= kFirstBonus && building_type <= kLastHazard) ShowKind(building_type, shown, false);
}

void PlanningPermissionView::SetBonusChoice(int building_type, bool force) {
  RecordChoice(bonus_choice_, building_type, force, kFirstBonus, kLastBonus);
}

void PlanningPermissionView::SetHazardChoice(int building_type, bool force) {
  RecordChoice(hazard_choice_, building_type, force, kFirstHazard, kLastHazard);
}

void PlanningPermissionView::SetBonusAmount(int count) { SetPanelText(bonus_amount_, TightCountText(count)); }
void PlanningPermissionView::SetHazardAmount(int count) { SetPanelText(hazard_amount_, TightCountText(count)); }
void PlanningPermissionView::SetBonusDescription(const TString& text) { SetPanelText(bonus_description_, text); }
void PlanningPermissionView::SetHazardDescription(const TString& text) { SetPanelText(hazard_description_, text); }
void PlanningPermissionView::ShowNoRoom(const TString& text) { SetPanelText(no_room_, text); }
