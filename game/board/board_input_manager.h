#pragma once
// BoardInputManager: the board's picking. One of the game screen's input
// listeners; it hands the mouse to the district selector unless the pick
// mode is spaces only (1) and to the space selector unless it is districts
// only (0); any other mode feeds both.
#include "game/board/board_selectors.h"

class BoardInputManager : public BoardInputManagerInterface {
 public:
  explicit BoardInputManager(BoardView* board);
  BoardInputManager(const BoardInputManager&) = delete;
  BoardInputManager& operator=(const BoardInputManager&) = delete;

  const char* GetClassName() const { return "BoardInputManager"; }

  void SetPickMode(int mode) override { pick_mode_ = mode; }
  int GetPickMode() const { return pick_mode_; }
  DistrictSelector* GetDistrictSelector() override { return &districts_; }
  SpaceSelector* GetSpaceSelector() override { return &spaces_; }
  void AddDistrictListener(DistrictSelectorListener* listener) override { districts_.AddListener(listener); }
  void RemoveDistrictListener(DistrictSelectorListener* listener) override { districts_.RemoveListener(listener); }
  void AddSpaceListener(SpaceSelectorListener* listener) override { spaces_.AddListener(listener); }
  void RemoveSpaceListener(SpaceSelectorListener* listener) override { spaces_.RemoveListener(listener); }

  // The answers of the selectors fed, OR-ed.
  bool OnMouseMove(TPoint point) override;
  bool OnMouseDown(TPoint point) override;

 private:
  bool FeedsDistricts() const { return pick_mode_ != kPickSpaces; }
  bool FeedsSpaces() const { return pick_mode_ != kPickDistricts; }

  int pick_mode_ = kPickDistricts;
  DistrictSelector districts_;
  SpaceSelector spaces_;
};
