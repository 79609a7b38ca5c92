#pragma once
// BoardViewInterface: what the game screen, the presenters and the board
// zoom call on the board view. The board implements it with its own
// operations of the same names; tests fake it.
//
// Screen points are pixels of the 800 x 600 view: world times zoom plus pan.
//
// The board's library installs the factory with which the game screen
// makes the board of a game; without one the screen has no board. The
// screen's set-up operations do nothing by default.
#include <memory>

#include "engine/foundation/vector.h"
#include "game/rules/board_tables.h"

class BoardInputManagerInterface;
class GameModel;
class TLuaTable;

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

  // [Set-up by the game screen]
  // The board's pictures from the layout's "sprites" table (the caller
  // keeps the table).
  virtual void Init(TLuaTable* layout) { (void)layout; }
  virtual void SetWorldRect(float left, float top, float right, float bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }
  virtual void SetZoomRange(float minimum, float maximum, int levels) {
    (void)minimum, (void)maximum, (void)levels;
  }
  virtual void CenterCamera() {}
  // The player's token of the type, placed on a board position; kind 1 of
  // its animations is "Idle".
  virtual void AddMover(int player, int mover_type) { (void)player, (void)mover_type; }
  virtual void PlaceMover(int player, int position) { (void)player, (void)position; }
  virtual void PlayMoverAnimation(int player, int position, int kind) {
    (void)player, (void)position, (void)kind;
  }
  // The owner's marks (-1 none) and the mortgage banner of a district.
  virtual void SetDistrictOwner(int district_id, int player) { (void)district_id, (void)player; }
  virtual void SetDistrictMortgaged(int district_id, bool mortgaged) { (void)district_id, (void)mortgaged; }
  // Inside the game screen's 2D bracket.
  virtual void Draw() {}
  // The board's picking of districts and spaces; null without one.
  virtual BoardInputManagerInterface* GetInputManager() { return nullptr; }

  using Factory = std::unique_ptr<BoardViewInterface> (*)(GameModel* model);
  // Null removes the factory.
  static void SetFactory(Factory factory);
  // The board over the model; empty without a factory.
  static std::unique_ptr<BoardViewInterface> Create(GameModel* model);
};
