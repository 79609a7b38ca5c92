#pragma once
// BoardViewInterface: what the game screen, the presenters and the board
// zoom call on the board view. The board implements it with its own
// operations of the same names; tests fake it.
//
// Screen points are pixels of the 800 x 600 view: world times zoom plus pan.
#include "engine/foundation/vector.h"
#include "game/rules/board_tables.h"

class BoardViewInterface {
 public:
  virtual ~BoardViewInterface() = default;

  // [Camera]
  // One zoom step by the factor about the point (ZoomOut: about the view's
  // centre). False when no step was possible: the maximum (minimum) zoom
  // had already been reached.
  virtual bool ZoomIn(const TVec2& point, float factor) = 0;
  virtual bool ZoomOut(const TVec2& point, float factor) = 0;
  // Moves the camera: the pan decreases by the delta, then is clamped.
  virtual void Pan(const TVec2& delta) = 0;
  // The current zoom, and the factors of one zoom-in and one zoom-out step.
  virtual float GetZoom() const = 0;
  virtual float GetZoomInStep() const = 0;
  virtual float GetZoomOutStep() const = 0;

  // [Positions]
  // The district's anchor cell on the city grid.
  virtual CityCell GetDistrictAnchorCell(int district_id) const = 0;
  // The screen point of a city-grid cell.
  virtual TVec2 DistrictCellToScreen(int x, int y) const = 0;
};
