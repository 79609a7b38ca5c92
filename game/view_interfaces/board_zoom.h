#pragma once
// BoardZoom: moves the board camera in and out one step per frame, so that
// the build and earthquake panels can work on a close-up of one district
// and the board's mouse controller can zoom to a clicked district or point.
// The game screen owns one, bound to its board view, and updates it every
// frame; the others start a zoom and poll its state.
//
// States: 0 idle (zoomed out), 1 zooming in, 2 zoomed in, 3 zooming out.
// A zoom-out may be asked in any state, and a zoom-in asked while zooming
// out turns back at once. Without a board view a zoom has nothing to wait
// for: it is zoomed in (2) or out (0) as soon as it is asked.
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"
#include "game/view_interfaces/board_view_interface.h"

class BoardZoom {
 public:
  static constexpr int kIdle = 0;
  static constexpr int kZoomingIn = 1;
  static constexpr int kZoomedIn = 2;
  static constexpr int kZoomingOut = 3;

  // The view's centre, about which zoom-outs turn and toward which a
  // district zoom aims.
  static inline const TVec2 kScreenCentre{400.0f, 300.0f};
  // How far from the centre toward the district's anchor a district zoom
  // holds still: the anchor ends near the middle at the maximum zoom.
  static constexpr float kDistrictTargetShare = 0.31847134f;
  // How strongly LookAround leans the view toward the pointer.
  static constexpr float kPointerLean = 0.2f;

  explicit BoardZoom(BoardViewInterface* board = nullptr) : board_(board) {}

  // Not owned; may be null.
  void SetBoardView(BoardViewInterface* board) { board_ = board; }
  BoardViewInterface* GetBoardView() const { return board_; }

  // What a district zoom keeps clear, in screen places: no corner of a
  // cell of the district under a window of ground, no middle of a cell in
  // a rectangle of middles (where a piece's buttons would reach under a
  // window).
  struct KeptClear {
    std::vector<TRect> ground;
    std::vector<TRect> middles;
    // Where the framing puts the middle of the district's ground.
    TVec2 frame_point = kScreenCentre;
  };

  // Zooms in toward the district (ids 0..21; others change nothing). With
  // something to keep clear, the zoom stops short of the step after which
  // the district's ground, framed at the frame point (FrameDistrict),
  // would reach off the screen or over what it keeps clear.
  void ZoomToDistrict(int district_id, const KeptClear& kept_clear);
  void ZoomToDistrict(int district_id);
  // The last district zoom's frame point; the screen's centre after any
  // other zoom.
  TVec2 GetFramePoint() const { return kept_clear_.frame_point; }
  // Zooms in holding the screen point still.
  void ZoomToPoint(const TVec2& point);
  void ZoomOut() { state_ = board_ ? kZoomingOut : kIdle; }
  // One step; true while zooming (state 1 or 3 after the step).
  bool Update();
  // While zoomed in: pans so that the district's anchor sits at the centre,
  // leaning toward the pointer.
  void LookAround(int district_id, const TVec2& pointer);
  // While zoomed in: pans once so that the middle of the district's ground
  // lies at the screen point (a district's anchor may lie far from it).
  void FrameDistrict(int district_id, const TVec2& point);

  int GetState() const { return state_; }
  const TVec2& GetTarget() const { return target_; }

 private:
  // The district's anchor on screen; false without a board or for an id
  // outside 0..21.
  bool DistrictAnchorOnScreen(int district_id, TVec2* point) const;
  // Whether one more step in would leave the framed district's ground
  // short of what ZoomToDistrict keeps clear.
  bool NextStepCovers() const;

  BoardViewInterface* board_;
  TVec2 target_;
  int state_ = kIdle;
  int district_ = -1;
  KeptClear kept_clear_;
};
