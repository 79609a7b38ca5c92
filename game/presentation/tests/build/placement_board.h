/*
 * Answers the board and building view interfaces from plain arithmetic and the rules' pieces. Make
 * stores the game in a static, and View builds one PlacementView per piece id from it on first
 * request. Attach, detach, float and land calls then change a view's flags, the board's records
 * and the call log together. Fit and hit tests read their shapes from the model's Building, so
 * turning a piece there changes what the hit test finds without any call to the board.
 */
#pragma once
// A board with easy geometry for the build panels' tests: a screen point is
// its world point, and the city cell under it is (x / 10, y / 10); a
// district is the real map's (RealEstateMap::GetDistrictAt). A piece fits
// where one of its rotations lies wholly on the district, and holds the
// points of its current footprint. Each piece's view is made on first use
// over the model's piece; the district lists, the floating pieces (with the
// floating list's entries) and the board calls are kept for the tests to
// read.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/building.h"
#include "game/rules/game_model.h"
#include "game/rules/real_estate_map.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"

class PlacementView : public BuildingViewInterface {
 public:
  PlacementView(int id, Building* piece) : id_(id), piece_(piece) {}
  int GetBuildingId() const override { return id_; }
  void SetState(int new_state) override { state = new_state; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  bool IsMovable() const override { return movable; }
  Building* GetBuilding() const override { return piece_; }
  void SetMovable(bool value) override { movable = value; }
  bool IsFloating() const override { return floating; }
  int GetSavedRotation() const override { return saved_rotation; }
  void SetSavedRotation(int rotation) override { saved_rotation = rotation; }
  int GetRotation() const override { return piece_ ? piece_->GetRotation() : 0; }
  void SetRotation(int rotation) override {
    if (piece_) piece_->SetRotation(rotation);
    // Counted even without a piece, so layouts is the number of SetRotation and Relayout calls
    // together.
    ++layouts;
  }
  void Relayout() override { ++layouts; }
  void SetVisible(bool value) override { visible = value; }
  void FollowPoint(const TVec2& world) override { followed = world; }

  int state = -1;
  bool shown = false;
  bool movable = true;
  // Has no setter here: the board writes it in AddBuildingSprites and RemoveFloatingSprites.
  bool floating = false;
  bool visible = false;
  int saved_rotation = 0;
  int layouts = 0;
  TVec2 followed{-1, -1};

 private:
  int id_;
  // Not owned; null if the board had no game when it made this view.
  Building* piece_;
};

class PlacementBoard : public BoardViewInterface {
 public:
  static constexpr float kCell = 10.0f;
  // Shared by all boards and not owned. Make replaces it only with a non-null game, so a board
  // made without one keeps using the previous game, which must still be alive.
  static inline GameModel* model = nullptr;
  static inline PlacementBoard* last = nullptr;
  static std::unique_ptr<BoardViewInterface> Make(GameModel* game, std::shared_ptr<TickController>) {
    if (game) model = game;
    return std::make_unique<PlacementBoard>();
  }

  PlacementBoard() { last = this; }
  ~PlacementBoard() override {
    // Keeps a newer board's entry when the older board is destroyed after the newer one was made.
    if (last == this) last = nullptr;
  }

  // The screen point in the middle of a city cell.
  static TVec2 PointOf(int x, int y) { return TVec2(x * kCell + kCell / 2, y * kCell + kCell / 2); }
  static TVec2 PointOf(const CityCell& cell) { return PointOf(cell.x, cell.y); }

  bool ZoomIn(const TVec2&, float) override { return false; }
  bool ZoomOut(const TVec2&, float) override { return false; }
  void Pan(const TVec2& delta) override { pans.push_back(delta); }
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.0f; }
  float GetZoomOutStep() const override { return 1.0f; }
  CityCell GetDistrictAnchorCell(int) const override { return CityCell{0, 0}; }
  TVec2 DistrictCellToScreen(int x, int y) const override { return TVec2(x * kCell, y * kCell); }

  // [Building views]
  BuildingViewInterface* GetBuildingView(int id) override { return View(id); }
  PlacementView* View(int id) {
    if (id < 0 || id >= kBuildingPoolSize) return nullptr;
    auto& view = views[id];
    // The piece is looked up once, here: a view made before model is set or changed keeps its old
    // piece pointer.
    if (!view) view = std::make_unique<PlacementView>(id, model ? model->GetBuilding(id) : nullptr);
    return view.get();
  }
  void AttachBuildingView(int id, int district) override {
    // Logged before the id is checked, so an id outside the pool still leaves an entry though
    // nothing is attached.
    Note("attach " + std::to_string(id));
    PlacementView* view = View(id);
    if (!view) return;
    view->shown = true;
    auto& list = districts[district];
    // Attaching twice to one district keeps a single entry, but entries in other districts stay
    // until they are detached there.
    if (std::find(list.begin(), list.end(), view) == list.end()) list.push_back(view);
  }
  void DetachBuildingView(BuildingViewInterface* view, int district) override {
    if (!view) return;
    Note("detach " + std::to_string(view->GetBuildingId()));
    view->Hide();
    auto& list = districts[district];
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
  }
  // Returns a copy, so a caller can attach or detach while walking the result.
  std::vector<BuildingViewInterface*> GetDistrictBuildingViews(int district) const override {
    auto it = districts.find(district);
    return it == districts.end() ? std::vector<BuildingViewInterface*>{} : it->second;
  }
  bool Stands(int id, int district) const {
    const auto list = GetDistrictBuildingViews(district);
    return std::any_of(list.begin(), list.end(), [id](auto* view) { return view->GetBuildingId() == id; });
  }

  // [Building placement]
  CityCell WorldToDistrictCell(const TVec2& world) const override {
    // Floor rather than a bare cast keeps negative points off the map: x = -5 gives cell -1, where
    // a cast would give 0. Point (35, 45) gives cell (3, 4).
    return CityCell{static_cast<int>(std::floor(world.x / kCell)), static_cast<int>(std::floor(world.y / kCell))};
  }
  bool CanPlaceBuilding(const TVec2& screen, const BuildingViewInterface* view, int district) const override {
    // Counts every call, including those without a piece.
    ++place_tests;
    const Building* piece = view ? view->GetBuilding() : nullptr;
    if (!piece) return false;
    const CityCell cell = WorldToDistrictCell(ScreenToWorld(screen));
    // Tries every rotation, not just the current one, and ignores other pieces standing there. For
    // cell (3, 4), an offset of (1, 0) tests cell (4, 4).
    for (const auto& [rotation, shape] : piece->GetShapes()) {
      // all_of is true for an empty range, so an empty shape would otherwise fit anywhere.
      if (shape.empty()) continue;
      const bool fits = std::all_of(shape.begin(), shape.end(), [&](const CityCell& offset) {
        return RealEstateMap::GetDistrictAt(cell.x + offset.x, cell.y + offset.y) == district;
      });
      if (fits) return true;
    }
    return false;
  }
  void AddBuildingSprites(BuildingViewInterface* view) override {
    // A null view or one of another class is ignored and not logged.
    if (auto* placement = dynamic_cast<PlacementView*>(view)) {
      placement->floating = true;
      ++floating_entries[view->GetBuildingId()];
      Note("float " + std::to_string(view->GetBuildingId()));
    }
  }
  void RemoveFloatingSprites(BuildingViewInterface* view) override {
    if (auto* placement = dynamic_cast<PlacementView*>(view)) {
      placement->floating = false;
      // Drops all entries at once: after two adds, one removal takes the count from 2 to 0.
      floating_entries[view->GetBuildingId()] = 0;
      Note("land " + std::to_string(view->GetBuildingId()));
    }
  }
  // The views whose current footprint holds the cell under the point.
  std::vector<BuildingViewInterface*> FindBuildingViewsAt(const TVec2& screen, int district) const override {
    const CityCell cell = WorldToDistrictCell(ScreenToWorld(screen));
    std::vector<BuildingViewInterface*> hits;
    for (BuildingViewInterface* view : GetDistrictBuildingViews(district)) {
      const Building* piece = view->GetBuilding();
      const Building::Shape* shape = piece ? piece->GetCurrentShape() : nullptr;
      if (!shape) continue;
      for (const CityCell& offset : *shape) {
        if (piece->GetX() + offset.x == cell.x && piece->GetY() + offset.y == cell.y) {
          hits.push_back(view);
          // One matching cell is enough; going on could list the view twice.
          break;
        }
      }
    }
    return hits;
  }
  TVec2 GetBuildingScreenPosition(const BuildingViewInterface* view) const override {
    const Building* piece = view ? view->GetBuilding() : nullptr;
    // Gives the cell's corner, not its middle as PointOf does: a piece at (3, 4) is at (30, 40).
    // No piece gives (0, 0), the same as a piece in cell (0, 0).
    return piece ? DistrictCellToScreen(piece->GetX(), piece->GetY()) : TVec2(0, 0);
  }

  void Note(const std::string& call) { calls.push_back(call); }

  std::map<int, std::unique_ptr<PlacementView>> views;
  // Pointers into views, in the order attached; detaching removes the entry but keeps the view and
  // its recorded state.
  std::map<int, std::vector<BuildingViewInterface*>> districts;
  std::vector<std::string> calls;
  std::vector<TVec2> pans;
  // Per piece, how many times its sprites are in the floating list (the
  // real board's list takes them again at every add).
  std::map<int, int> floating_entries;
  // Mutable because CanPlaceBuilding is const.
  mutable int place_tests = 0;
};
