#pragma once
// A stand-in for the normal build panel, which this branch does not draw
// yet: it opens and closes for its presenter and keeps its listener, and
// shows nothing. The player at the screen answers the build question
// through the presenter's own reports (buy or cancel) once the seat's
// policy has filled the cart as the simulator's does.
#include <vector>

#include "game/presentation/views/build_view_interfaces.h"

class SilentBuildNormalPanel : public BuildNormalViewInterface {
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
  void ShowLevelButton(int, bool) override {}
  void SetLevelAmount(int, int) override {}
  void SetLevelCost(int, int32_t) override {}
  void SetTotalCost(int32_t) override {}
  void SetCurrentMoney(int32_t) override {}
  void SetUnitsLeft(int) override {}

 private:
  BuildListener* listener_ = nullptr;
  bool open_ = false;
  int mode_ = kModeChoose;
};
