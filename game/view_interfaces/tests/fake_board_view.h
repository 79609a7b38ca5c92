#pragma once
// A board view for tests: the camera's zoom arithmetic of the real board
// (steps clamped at the range's ends, false once an end is reached), a fixed
// anchor cell per district and a cell-to-screen mapping that is easy to
// compute by hand; every call is recorded.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/view_interfaces/board_view_interface.h"

class FakeBoardView : public BoardViewInterface {
 public:
  // The game screen's range: 0.21231422 to 1.0 in 8 levels.
  static constexpr float kMinimum = 0.21231422f;
  static constexpr float kMaximum = 1.0f;

  FakeBoardView() : step_(std::pow(kMaximum / kMinimum, 1.0f / 7.0f)) {}

  bool ZoomIn(const TVec2& point, float factor) override {
    Note("in", point, factor);
    bool moved = true;
    if (zoom * factor <= kMaximum) {
      zoom *= factor;
    } else if (zoom < kMaximum) {
      zoom = kMaximum;
    } else {
      moved = false;
    }
    answers.push_back(moved);
    return moved;
  }
  bool ZoomOut(const TVec2& point, float factor) override {
    Note("out", point, factor);
    bool moved = true;
    if (zoom * factor >= kMinimum) {
      zoom *= factor;
    } else if (zoom > kMinimum) {
      zoom = kMinimum;
    } else {
      moved = false;
    }
    answers.push_back(moved);
    return moved;
  }
  void Pan(const TVec2& delta) override {
    pans.push_back(delta);
    calls.push_back("pan");
  }
  float GetZoom() const override { return zoom; }
  float GetZoomInStep() const override { return step_; }
  float GetZoomOutStep() const override { return 1.0f / step_; }

  // District d's anchor is the cell (d, 2d); a cell (x, y) is at screen
  // point (100 + 10x, 50 + 5y).
  CityCell GetDistrictAnchorCell(int district_id) const override {
    calls.push_back("anchor " + std::to_string(district_id));
    return CityCell{district_id, 2 * district_id};
  }
  TVec2 DistrictCellToScreen(int x, int y) const override {
    return TVec2(100.0f + 10.0f * static_cast<float>(x), 50.0f + 5.0f * static_cast<float>(y));
  }

  float zoom = kMinimum;
  mutable std::vector<std::string> calls;
  std::vector<TVec2> pans;
  std::vector<TVec2> zoom_points;
  std::vector<bool> answers;  // of ZoomIn and ZoomOut, in order

 private:
  void Note(const char* what, const TVec2& point, float factor) {
    char text[64];
    std::snprintf(text, sizeof text, "%s x%.4f", what, factor);
    calls.push_back(text);
    zoom_points.push_back(point);
  }

  float step_;
};
