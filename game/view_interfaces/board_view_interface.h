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
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/sprite.h"
#include "game/rules/board_tables.h"

class BoardInputManagerInterface;
class BuildingViewInterface;
class GameModel;
class TickController;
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
  // The arrow over a district offered in a deal, in the giving player's
  // colour; hidden again when it leaves the deal.
  virtual void ShowDistrictArrow(int district_id, int player) { (void)district_id, (void)player; }
  virtual void HideDistrictArrow(int district_id) { (void)district_id; }
  // [Play] what the presenters show on the board.
  // Mover animation kinds: 1 "Idle", 3 "Happy", 4 "Sad".
  static constexpr int kMoverHappy = 3;
  static constexpr int kMoverSad = 4;
  // The kind at the player's current board position.
  virtual void PlayPlayerMoverAnimation(int player, int kind) { (void)player, (void)kind; }
  // The player's token leaves the board (the player is out).
  virtual void RemoveMover(int player) { (void)player; }
  // The pan the deal screen holds, (0, -40); the zoom stays.
  virtual void ResetPan() {}
  virtual void SetZoom(float zoom) { (void)zoom; }
  // The next free railroad icon beside the space.
  virtual void AddRailroadIcon(int position) { (void)position; }
  // Screen points of a space, a player's token on a space and a district's
  // space.
  virtual TVec2 GetSpaceScreenPosition(int position) const {
    (void)position;
    return TVec2(0, 0);
  }
  virtual TVec2 GetMoverScreenPosition(int player, int position) const {
    (void)player, (void)position;
    return TVec2(0, 0);
  }
  virtual TVec2 GetDistrictScreenPosition(int district_id) const {
    (void)district_id;
    return TVec2(0, 0);
  }
  // The view of the piece (0..79; null outside), created on first use.
  virtual BuildingViewInterface* GetBuildingView(int building_id) {
    (void)building_id;
    return nullptr;
  }
  // The view on the board of the piece, among all districts; null when none.
  virtual BuildingViewInterface* FindBuildingView(int building_id) {
    (void)building_id;
    return nullptr;
  }
  // The view of the piece when one was made, else null.
  virtual BuildingViewInterface* FindBuildingView(int building_id) const {
    (void)building_id;
    return nullptr;
  }
  virtual void AttachBuildingView(int building_id, int district_id) { (void)building_id, (void)district_id; }
  virtual void DetachBuildingView(BuildingViewInterface* view, int district_id) { (void)view, (void)district_id; }
  // Highlight levels of districts and spaces; -1 clears the fade of every
  // district, another id fades all others.
  virtual void SetDistrictHighlight(int district_id, int level) { (void)district_id, (void)level; }
  virtual void SetSpaceHighlight(int position, int level) { (void)position, (void)level; }
  virtual void ResetDistrictHighlights() {}
  virtual void FadeOtherDistricts(int district_id) { (void)district_id; }
  virtual void ShowDistrictOverlay(int district_id) { (void)district_id; }
  virtual void HideDistrictOverlay(int district_id) { (void)district_id; }

  // [Movers] what the moves walk, glide and lift.
  // The space-grid cell where the player's token stands on the position
  // (player -1: the space's anchor cell).
  virtual TVec2 GetMoverCell(int player, int position) const {
    (void)player, (void)position;
    return TVec2(0, 0);
  }
  virtual void SetMoverCell(int player, const TVec2& cell) { (void)player, (void)cell; }
  // The screen offset of an offset in space-grid cells.
  virtual TVec2 GetSpaceCellOffset(const TVec2& cells) const {
    (void)cells;
    return TVec2(0, 0);
  }
  // The token's normal sprite; empty without one.
  virtual TSpritePtr GetMoverSprite(int player) const {
    (void)player;
    return nullptr;
  }
  // [Building placement] what a build panel asks while a piece follows the
  // mouse.
  // Whether the piece fits wholly on the district's cells at the cell under
  // the point, in one of its rotations.
  virtual bool CanPlaceBuilding(const TVec2& screen, const BuildingViewInterface* view, int district_id) const {
    (void)screen, (void)view, (void)district_id;
    return false;
  }
  virtual TVec2 ScreenToWorld(const TVec2& screen) const { return screen; }
  // The district-grid cell that holds the world point.
  virtual CityCell WorldToDistrictCell(const TVec2& world) const {
    (void)world;
    return CityCell{-1, -1};
  }
  // The view's parts join (leave) the board's floating sprites; the view
  // floats (stops floating).
  virtual void AddBuildingSprites(BuildingViewInterface* view) { (void)view; }
  virtual void RemoveFloatingSprites(BuildingViewInterface* view) { (void)view; }
  // The district's views whose parts hold the point, in the district's
  // order.
  virtual std::vector<BuildingViewInterface*> FindBuildingViewsAt(const TVec2& screen, int district_id) const {
    (void)screen, (void)district_id;
    return {};
  }
  // The screen point beside which a piece's buttons stand.
  virtual TVec2 GetBuildingScreenPosition(const BuildingViewInterface* view) const {
    (void)view;
    return TVec2(0, 0);
  }
  // The views of the pieces the district shows, in its own order.
  virtual std::vector<BuildingViewInterface*> GetDistrictBuildingViews(int district_id) const {
    (void)district_id;
    return {};
  }

  // Inside the game screen's 2D bracket.
  virtual void Draw() {}
  // The board's picking of districts and spaces; null without one.
  virtual BoardInputManagerInterface* GetInputManager() { return nullptr; }

  // The board's views tick on the controller the board is given (it keeps
  // it alive while it lives).
  using Factory = std::unique_ptr<BoardViewInterface> (*)(GameModel* model, std::shared_ptr<TickController> ticks);
  // Null removes the factory.
  static void SetFactory(Factory factory);
  // The board over the model; empty without a factory.
  static std::unique_ptr<BoardViewInterface> Create(GameModel* model, std::shared_ptr<TickController> ticks);
};
