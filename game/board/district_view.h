#pragma once
// DistrictView: the look of one district: its highlight level, shown as the
// pulsing brightness of its cells' tint (and of its overlay while shown)
// and passed on to its board space; its owner marking; the deal arrow on
// its space; and the building views standing on it, which it fades and
// highlights together. Ticked once per frame by the tick controller it
// registered with while it lives, so it is made in place and never copied.
#include <cstdint>
#include <vector>

#include "game/base/tick_listener.h"
#include "game/board/highlight_pulse.h"
#include "game/rules/board_tables.h"

class BuildingView;
class District;
class RealEstateTileset;
class SpaceView;
class TickController;

class DistrictView : public TickListener {
 public:
  static constexpr float kRestingAlpha = 0.6f;
  // The build overlay lays the district's own tiles over them, blended at
  // this share of the pulse's alpha: a light veil that keeps the cells
  // visible (added on top instead, it clipped pale tints to flat white).
  static constexpr float kOverlayShare = 0.5f;
  static uint32_t OverlayTint(uint8_t alpha);

  // Any argument but the cells may be null.
  DistrictView(District* district, SpaceView* space, RealEstateTileset* tileset, std::vector<CityCell> cells,
               TickController* ticks);
  ~DistrictView() override;
  DistrictView(const DistrictView&) = delete;
  DistrictView& operator=(const DistrictView&) = delete;

  const char* GetClassName() const { return "DistrictView"; }

  // Level 0, resting brightness, nothing highlighted.
  void Reset();
  // 0 resting, 1 lit, 2 bright; another level behaves as 0 but is kept.
  void SetHighlight(int level);
  // SetHighlight only for a level that differs from the current one.
  void SetHighlightLevel(int level);
  void ShowOverlay();
  void HideOverlay();
  void MarkCells(bool on);
  void ShowArrow(int colour_kind);
  void HideArrow();
  void SetBuildingsFaded(bool faded);
  void SetBuildingsHighlighted(bool highlighted);
  // Each view stands in the list once.
  void AddBuildingView(BuildingView* view);
  void RemoveBuildingView(BuildingView* view);
  void Tick() override;

  int GetHighlightLevel() const { return level_; }
  bool IsOverlayShown() const { return overlay_shown_; }
  District* GetDistrict() const { return district_; }
  SpaceView* GetSpaceView() const { return space_; }
  const std::vector<CityCell>& GetCells() const { return cells_; }
  const std::vector<BuildingView*>& GetBuildingViews() const { return buildings_; }
  const HighlightPulse& GetPulse() const { return pulse_; }

 private:
  uint32_t TintWithAlpha(uint8_t alpha) const;

  int level_ = 0;
  SpaceView* space_;
  RealEstateTileset* tileset_;
  std::vector<CityCell> cells_;
  std::vector<BuildingView*> buildings_;
  District* district_;
  TickController* ticks_;
  HighlightPulse pulse_{kRestingAlpha};
  bool overlay_shown_ = false;
};
