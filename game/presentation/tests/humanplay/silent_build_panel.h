#pragma once
// Stand-ins for the build panels, which this branch does not draw yet: each
// opens and closes for its presenter, keeps its listener and shows nothing.
// The player at the screen answers a build question through the
// presenter's own reports (buy or cancel) once the seat's policy has filled
// the cart as the simulator's does.
#include <vector>

#include "engine/foundation/tstring.h"
#include "game/view_interfaces/build_view_interfaces.h"

template <class Interface>
class SilentBuildPanel : public Interface {
 public:
  void SetListener(BuildListener* listener) override { listener_ = listener; }
  BuildListener* GetListener() const override { return listener_; }
  void Open(BoardViewInterface*, BoardZoom*, int) override { open_ = true; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  int GetMode() const override { return mode_; }
  void SetMode(int mode) override { mode_ = mode; }
  void SetBuilding(BuildingViewInterface*) override {}
  void SelectBuilding(BuildingViewInterface*) override {}
  void ShowBuyButton(bool) override {}
  void ShowCancelButton(bool) override {}
  void UndoAllPlaced() override {}
  void UndoAllChoices() override {}
  std::vector<BuildingViewInterface*> GetPlacedViews() const override { return {}; }
  void EnableButtons(bool) override {}

 private:
  BuildListener* listener_ = nullptr;
  bool open_ = false;
  int mode_ = BuildViewInterface::kModeChoose;
};

class SilentBuildNormalPanel : public SilentBuildPanel<BuildNormalViewInterface> {
 public:
  void ShowLevelButton(int, bool) override {}
  void SetLevelAmount(int, int) override {}
  void SetLevelCost(int, int32_t) override {}
  void SetTotalCost(int32_t) override {}
  void SetCurrentMoney(int32_t) override {}
  void SetUnitsLeft(int) override {}
};

class SilentBuildSpecialPanel : public SilentBuildPanel<BuildSpecialViewInterface> {
 public:
  void ShowSkyscraperButton(bool) override {}
  void ShowStadiumButton(bool) override {}
  void ShowTowerButton(bool) override {}
};

class SilentBuildHazardPanel : public SilentBuildPanel<BuildHazardViewInterface> {
 public:
  void ShowTypeButton(int, bool) override {}
};

class SilentEarthquakePanel : public SilentBuildPanel<EarthquakeViewInterface> {
 public:
  void ShowTypeButton(int, bool) override {}
  void SetParams(int, int) override {}
};

class SilentPlanningPermissionPanel : public SilentBuildPanel<PlanningPermissionViewInterface> {
 public:
  void ShowTypeButton(int, bool) override {}
  void SetBonusChoice(int type, bool) override { bonus_ = type; }
  void SetHazardChoice(int type, bool) override { hazard_ = type; }
  int GetBonusChoice() const override { return bonus_; }
  int GetHazardChoice() const override { return hazard_; }
  void SetBonusAmount(int) override {}
  void SetHazardAmount(int) override {}
  void SetBonusDescription(const TString&) override {}
  void SetHazardDescription(const TString&) override {}

 private:
  int bonus_ = -1;
  int hazard_ = -1;
};

// One of each, put into the screen's views.
struct SilentBuildPanels {
  SilentBuildNormalPanel normal;
  SilentBuildSpecialPanel special;
  SilentBuildHazardPanel hazard;
  SilentEarthquakePanel earthquake;
  SilentPlanningPermissionPanel planning_permission;
};
