#include "game/view_interfaces/board_zoom.h"

#include <algorithm>

#include "game/rules/board_tables.h"

bool BoardZoom::DistrictAnchorOnScreen(int district_id, TVec2* point) const {
  if (!board_ || district_id < 0 || district_id >= kDistrictCount) return false;
  const CityCell cell = board_->GetDistrictAnchorCell(district_id);
  *point = board_->DistrictCellToScreen(cell.x, cell.y);
  return true;
}

void BoardZoom::ZoomToDistrict(int district_id) {
  if (district_id < 0 || district_id >= kDistrictCount) return;
  TVec2 anchor;
  if (DistrictAnchorOnScreen(district_id, &anchor)) {
    target_ = kScreenCentre + (anchor - kScreenCentre) * kDistrictTargetShare;
  }
  state_ = board_ ? kZoomingIn : kZoomedIn;
}

void BoardZoom::ZoomToPoint(const TVec2& point) {
  target_ = point;
  state_ = board_ ? kZoomingIn : kZoomedIn;
}

bool BoardZoom::Update() {
  // A board taken away mid-zoom ends the zoom.
  if (state_ == kZoomingIn) {
    if (!board_ || !board_->ZoomIn(target_, board_->GetZoomInStep())) state_ = kZoomedIn;
  } else if (state_ == kZoomingOut) {
    if (!board_ || !board_->ZoomOut(kScreenCentre, board_->GetZoomOutStep())) state_ = kIdle;
  }
  return state_ == kZoomingIn || state_ == kZoomingOut;
}

void BoardZoom::LookAround(int district_id, const TVec2& pointer) {
  if (state_ != kZoomedIn) return;
  TVec2 anchor;
  if (!DistrictAnchorOnScreen(district_id, &anchor)) return;
  board_->Pan((anchor - kScreenCentre) + (pointer - kScreenCentre) * kPointerLean);
}

void BoardZoom::FrameDistrict(int district_id, const TVec2& point) {
  if (state_ != kZoomedIn || !board_) return;
  const std::vector<CityCell>& cells = DistrictCellList(district_id);
  if (cells.empty()) return;
  TVec2 low = board_->DistrictCellToScreen(cells.front().x, cells.front().y);
  TVec2 high = low;
  // Every corner of every cell: the grid is drawn turned.
  for (const CityCell& cell : cells) {
    for (int corner = 0; corner < 4; ++corner) {
      const TVec2 at = board_->DistrictCellToScreen(cell.x + corner % 2, cell.y + corner / 2);
      low = TVec2(std::min(low.x, at.x), std::min(low.y, at.y));
      high = TVec2(std::max(high.x, at.x), std::max(high.y, at.y));
    }
  }
  board_->Pan((low + high) * 0.5f - point);
}
