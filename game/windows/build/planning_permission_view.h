#pragma once
// PlanningPermissionView: the build panel ("planningpermissionview") of a
// planning permission, which offers one bonus building for the player's
// own district (10 school, 11 wind farm, 12 water tower, 13 park) and one
// hazard for an opponent's (14 power station, 15 sewage plant, 16 prison,
// 17 rubbish dump), placed with the placement interaction of BuildView.
// Each kind has its button and a greyed-out window named after it with
// "_Disabled". The panel records the offered bonus and hazard types once
// a turn (a later offer does not replace them unless forced) and greys
// those out while the buttons are off.
//
// Children: the five placement buttons, the sixteen kind windows (looked
// up when needed) and the texts "build_bonusamount_text",
// "build_bonusdesc_text", "build_hazardamount_text", "build_hazarddesc_text".
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/windows/build/build_view.h"

class TText;

class PlanningPermissionView : public BuildView, public PlanningPermissionViewInterface {
 public:
  static constexpr int kNoChoice = -1;
  static constexpr int kFirstBonus = 10;
  static constexpr int kLastBonus = 13;
  static constexpr int kFirstHazard = 14;
  static constexpr int kLastHazard = 17;

  PlanningPermissionView();
  ~PlanningPermissionView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "PlanningPermissionView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BuildView::IsKindOf(class_id);
  }
  // Closes the panel, binds the texts and forgets both choices (not the
  // base's post-initialisation).
  void PostInit(TWindowStyle* style) override;

  // The base's open, then the buttons off (EnableButtons false), also when
  // the panel was open already.
  void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) override;
  // Both choices forgotten, then closed.
  void CloseAndReset();

  // Buy and Cancel, then every kind with (on, on): on shows the eight
  // buttons, off hides them and greys out only the recorded choices.
  void EnableButtons(bool on) override;
  // The button shown exactly when on; its greyed window exactly when off
  // and either the kind is its family's recorded choice or offered.
  void ShowSchoolButton(bool on, bool offered) { ShowKind(10, on, offered); }
  void ShowWindFarmButton(bool on, bool offered) { ShowKind(11, on, offered); }
  void ShowWaterTowerButton(bool on, bool offered) { ShowKind(12, on, offered); }
  void ShowParkButton(bool on, bool offered) { ShowKind(13, on, offered); }
  void ShowPowerStationButton(bool on, bool offered) { ShowKind(14, on, offered); }
  void ShowSewagePlantButton(bool on, bool offered) { ShowKind(15, on, offered); }
  void ShowPrisonButton(bool on, bool offered) { ShowKind(16, on, offered); }
  void ShowRubbishDumpButton(bool on, bool offered) { ShowKind(17, on, offered); }

  // PlanningPermissionViewInterface. A choice records a type of its family
  // (or -1, none) when none is recorded or when forced; any other type
  // does nothing. The presenter shows a kind without offering it: only the
  // recorded choices stay greyed out.
  void ShowTypeButton(int building_type, bool shown) override;
  void SetBonusChoice(int building_type, bool force) override;
  void SetHazardChoice(int building_type, bool force) override;
  int GetBonusChoice() const override { return bonus_choice_; }
  int GetHazardChoice() const override { return hazard_choice_; }
  void SetBonusAmount(int count) override;
  void SetHazardAmount(int count) override;
  void SetBonusDescription(const TString& text) override;
  void SetHazardDescription(const TString& text) override;
  // "build_noroom_text".
  void ShowNoRoom(const TString& text) override;

  // The script functions.
  void OnPlanningPermissionButtonSchool() { ReportType(10); }
  void OnPlanningPermissionButtonWindFarm() { ReportType(11); }
  void OnPlanningPermissionButtonWaterTower() { ReportType(12); }
  void OnPlanningPermissionButtonPark() { ReportType(13); }
  void OnPlanningPermissionButtonPowerStation() { ReportType(14); }
  void OnPlanningPermissionButtonSewagePlant() { ReportType(15); }
  void OnPlanningPermissionButtonPrison() { ReportType(16); }
  void OnPlanningPermissionButtonRubbishDump() { ReportType(17); }

 private:
  void ShowKind(int building_type, bool on, bool offered);

  int bonus_choice_ = kNoChoice;
  int hazard_choice_ = kNoChoice;
  TText* bonus_amount_ = nullptr;
  TText* bonus_description_ = nullptr;
  TText* hazard_amount_ = nullptr;
  TText* hazard_description_ = nullptr;
  TText* no_room_ = nullptr;
  TScriptBindings type_bindings_;
};
