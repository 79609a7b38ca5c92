/*
 * Turns a district's highlight level into a brightness target and lets each tick move the shown
 * alpha toward it. SetHighlight only stores the new target and passes the level to the space and
 * the buildings; Tick then steps the pulse and recolours the cells, plus the overlay while it is
 * shown. Tileset, space and building views are raw pointers, so they must outlive their use here.
 */
#include "game/board/district_view.h"

#include <algorithm>
#include <utility>

#include "game/base/colors.h"
#include "game/base/tick_controller.h"
#include "game/board/building_view.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/space_view.h"

namespace {

struct DistrictLevel {
  float target;
  float pulse;
  bool buildings_highlighted;
};
// Indexed by level. At level 2 the pulse swings around 1.0 and is clamped there, so only its lower
// half shows, down to 0.8.
constexpr DistrictLevel kDistrictLevels[] = {
    {DistrictView::kRestingAlpha, 0, false}, {0.8f, 0.2f, true}, {1.0f, 0.2f, true}};

constexpr uint32_t kOverlayWhite = 0x00FFFFFFu;
// The resting alpha as a byte, 0.6 * 255 = 153, which must change together with kRestingAlpha.
constexpr uint8_t kRestingAlphaByte = 153;

}  // namespace

DistrictView::DistrictView(District* district, SpaceView* space, RealEstateTileset* tileset,
                           std::vector<CityCell> cells, TickController* ticks)
    : space_(space), tileset_(tileset), cells_(std::move(cells)), district_(district), ticks_(ticks) {
  // Colours the cells at once, so they look right before the first tick or with no controller at
  // all.
  Reset();
  if (ticks_) ticks_->AddListener(this);
}

DistrictView::~DistrictView() {
  if (ticks_) ticks_->RemoveListener(this);
}

uint32_t DistrictView::TintWithAlpha(uint8_t alpha) const {
  return HighlightPulse::WithAlpha(DistrictTintColor(district_).Get(), alpha);
}

void DistrictView::Reset() {
  if (space_) space_->SetHighlight(0);
  pulse_.SetTarget(kRestingAlpha, 0);
  // Without the jump the alpha would creep back by at most 0.1 a tick; with target and current
  // equal and no pulse, it stays put.
  pulse_.Jump(kRestingAlpha);
  SetBuildingsHighlighted(false);
  level_ = 0;
  if (tileset_) tileset_->SetCellsColour(cells_, TintWithAlpha(kRestingAlphaByte));
}

void DistrictView::SetHighlight(int level) {
  const DistrictLevel& row = (level == 1 || level == 2) ? kDistrictLevels[level] : kDistrictLevels[0];
  if (space_) space_->SetHighlight((level == 1 || level == 2) ? level : 0);
  pulse_.SetTarget(row.target, row.pulse);
  SetBuildingsHighlighted(row.buildings_highlighted);
  // Keeps the level as given, even one treated as 0, so SetHighlightLevel compares against what
  // was last asked for.
  level_ = level;
}

void DistrictView::SetHighlightLevel(int level) {
  if (level != level_) SetHighlight(level);
}

uint32_t DistrictView::OverlayTint(uint8_t alpha) {
  // The product is cut to a whole byte: a resting 153 gives 76.
  return HighlightPulse::WithAlpha(kOverlayWhite, static_cast<uint8_t>(static_cast<float>(alpha) * kOverlayShare));
}

void DistrictView::ShowOverlay() {
  overlay_shown_ = true;
  if (!tileset_) return;
  tileset_->CreateOverlay(cells_);
  tileset_->SetOverlayColour(cells_, OverlayTint(kRestingAlphaByte));
}

void DistrictView::HideOverlay() {
  overlay_shown_ = false;
  if (tileset_) tileset_->DeleteOverlay();
}

void DistrictView::MarkCells(bool on) {
  if (tileset_) {
    tileset_->MarkCells(cells_, on ? RealEstateTileset::kVariantMarked : RealEstateTileset::kVariantUnmarked);
  }
}

void DistrictView::ShowArrow(int colour_kind) {
  if (space_) space_->SetArrow(true, colour_kind);
}

void DistrictView::HideArrow() {
  if (space_) space_->SetArrow(false, -1);
}

void DistrictView::SetBuildingsFaded(bool faded) {
  for (BuildingView* view : buildings_) view->SetFaded(faded);
}

void DistrictView::SetBuildingsHighlighted(bool highlighted) {
  for (BuildingView* view : buildings_) view->SetHighlighted(highlighted);
}

void DistrictView::AddBuildingView(BuildingView* view) {
  // A view listed twice would get each fade and highlight twice.
  if (view && std::find(buildings_.begin(), buildings_.end(), view) == buildings_.end()) buildings_.push_back(view);
}

void DistrictView::RemoveBuildingView(BuildingView* view) { std::erase(buildings_, view); }

void DistrictView::Tick() {
  // Steps even without a tileset, and once per tick, so cells and overlay share one alpha.
  const uint8_t alpha = pulse_.Step();
  if (tileset_) {
    tileset_->SetCellsColour(cells_, TintWithAlpha(alpha));
    if (overlay_shown_) tileset_->SetOverlayColour(cells_, OverlayTint(alpha));
  }
}
