/*
 * Runs the board's zoom as a small state machine. A zoom request stores a target and sets the
 * state, and Update then asks the board view for one step per call until the view refuses or a
 * district zoom would cover something it must keep clear. LookAround and FrameDistrict pan only
 * once the zoom in has ended. They measure the district through the board's current projection, so
 * their pans are relative to where the camera stands at that call.
 */
#include "game/view_interfaces/board_zoom.h"

#include <algorithm>

#include "game/rules/board_tables.h"

bool BoardZoom::DistrictAnchorOnScreen(int district_id, TVec2* point) const {
  if (!board_ || district_id < 0 || district_id >= kDistrictCount) return false;
  const CityCell cell = board_->GetDistrictAnchorCell(district_id);
  *point = board_->DistrictCellToScreen(cell.x, cell.y);
  return true;
}

void BoardZoom::ZoomToDistrict(int district_id) { ZoomToDistrict(district_id, KeptClear()); }

void BoardZoom::ZoomToDistrict(int district_id, const KeptClear& kept_clear) {
  if (district_id < 0 || district_id >= kDistrictCount) return;
  district_ = district_id;
  kept_clear_ = kept_clear;
  TVec2 anchor;
  if (DistrictAnchorOnScreen(district_id, &anchor)) {
    // An anchor at x 600 gives a target x of about 463.7: 400 + 200 * 0.318.
    target_ = kScreenCentre + (anchor - kScreenCentre) * kDistrictTargetShare;
  }
  state_ = board_ ? kZoomingIn : kZoomedIn;
}

void BoardZoom::ZoomToPoint(const TVec2& point) {
  // Without a district NextStepCovers returns false, so this zoom runs until the board refuses a
  // step.
  district_ = -1;
  kept_clear_ = KeptClear();
  target_ = point;
  state_ = board_ ? kZoomingIn : kZoomedIn;
}

bool BoardZoom::Update() {
  // A board taken away mid-zoom ends the zoom.
  if (state_ == kZoomingIn) {
    // The order matters: NextStepCovers dereferences board_, and it must answer before ZoomIn
    // moves the camera.
    if (!board_ || NextStepCovers() || !board_->ZoomIn(target_, board_->GetZoomInStep())) state_ = kZoomedIn;
  } else if (state_ == kZoomingOut) {
    if (!board_ || !board_->ZoomOut(kScreenCentre, board_->GetZoomOutStep())) state_ = kIdle;
  }
  return state_ == kZoomingIn || state_ == kZoomingOut;
}

void BoardZoom::LookAround(int district_id, const TVec2& pointer) {
  if (state_ != kZoomedIn) return;
  TVec2 anchor;
  if (!DistrictAnchorOnScreen(district_id, &anchor)) return;
  // A pointer 100 pixels right of the centre adds 20 to the pan.
  board_->Pan((anchor - kScreenCentre) + (pointer - kScreenCentre) * kPointerLean);
}

void BoardZoom::FrameDistrict(int district_id, const TVec2& point) {
  if (state_ != kZoomedIn || !board_) return;
  const std::vector<CityCell>& cells = DistrictCellList(district_id);
  if (cells.empty()) return;
  // Starting from a real corner keeps the screen origin from stretching the box.
  TVec2 low = board_->DistrictCellToScreen(cells.front().x, cells.front().y);
  TVec2 high = low;
  // Every corner of every cell: the grid is drawn turned.
  for (const CityCell& cell : cells) {
    for (int corner = 0; corner < 4; ++corner) {
      // Corners 0..3 add (0,0), (1,0), (0,1) and (1,1) to the cell.
      const TVec2 at = board_->DistrictCellToScreen(cell.x + corner % 2, cell.y + corner / 2);
      low = TVec2(std::min(low.x, at.x), std::min(low.y, at.y));
      high = TVec2(std::max(high.x, at.x), std::max(high.y, at.y));
    }
  }
  board_->Pan((low + high) * 0.5f - point);
}

namespace {

// Edges are exclusive, so a point on the border is not covered.
bool Within(const TRect& rect, const TVec2& at) {
  return at.x > static_cast<float>(rect.left) && at.x < static_cast<float>(rect.right) &&
         at.y > static_cast<float>(rect.top) && at.y < static_cast<float>(rect.bottom);
}

}  // namespace

// Needs a non-null board_, which Update checks first.
bool BoardZoom::NextStepCovers() const {
  if ((kept_clear_.ground.empty() && kept_clear_.middles.empty()) || district_ < 0) return false;
  const std::vector<CityCell>& cells = DistrictCellList(district_);
  if (cells.empty()) return false;
  // The ground as it is now, then as the step and the framing would show
  // it: every point moves away from the ground's middle by the step.
  std::vector<TVec2> corners;
  TVec2 low = board_->DistrictCellToScreen(cells.front().x, cells.front().y);
  TVec2 high = low;
  for (const CityCell& cell : cells) {
    for (int corner = 0; corner < 4; ++corner) {
      const TVec2 at = board_->DistrictCellToScreen(cell.x + corner % 2, cell.y + corner / 2);
      // Four entries per cell, in cell order; the cell * 4 + corner index below relies on it.
      corners.push_back(at);
      low = TVec2(std::min(low.x, at.x), std::min(low.y, at.y));
      high = TVec2(std::max(high.x, at.x), std::max(high.y, at.y));
    }
  }
  const TVec2 middle = (low + high) * 0.5f;
  const float step = board_->GetZoomInStep();
  const TVec2 screen = kScreenCentre * 2.0f;
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    TVec2 sum(0, 0);
    for (size_t corner = 0; corner < 4; ++corner) {
      // The step is a scale factor: at 1.1, a corner 100 pixels from the middle lands 110 from the
      // frame point.
      const TVec2 at = kept_clear_.frame_point + (corners[cell * 4 + corner] - middle) * step;
      if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return true;
      for (const TRect& rect : kept_clear_.ground) {
        if (Within(rect, at)) return true;
      }
      sum = sum + at;
    }
    for (const TRect& rect : kept_clear_.middles) {
      // The mean of the four moved corners is the cell's middle.
      if (Within(rect, sum * 0.25f)) return true;
    }
  }
  return false;
}
