// The board's building views: one per piece, bound once at Init (railroad
// pieces stay unbound), attached to and detached from the districts they
// stand on, and floated at the cursor while a build panel places them.
#include <algorithm>

#include "game/board/board_view.h"
#include "game/board/iso_sprite.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"

namespace {

// Railroads stand on the ring as icons, not as pieces on the city.
constexpr int kRailroadPieceType = 7;

// Guards the lookups that could add an entry to building_views_ or scan the lists for an id that
// cannot exist; the const FindBuildingView can do without it because a map find adds nothing.
bool IsPieceId(int id) { return id >= 0 && id < kBuildingPoolSize; }

}  // namespace

// Goes through GetBuildingView, so this pass also creates the map entries. Without a model nothing
// is bound, and views asked for later start empty.
void BoardView::BindBuildingViews() {
  if (!model_) return;
  for (Building* piece : model_->GetBuildings()) {
    if (piece && piece->GetType() != kRailroadPieceType) {
      if (BuildingView* view = GetBuildingView(piece->GetId())) view->Bind(piece, &district_grid_, ticks_.get());
    }
  }
}

// The district views and the railroad icons must exist before this runs: the view from
// GetDistrictView is used without a null test, and AddRailroadIcon drops its request while the
// icon list is empty.
void BoardView::ShowStandingBuildings() {
  if (!model_) return;
  for (int id = 0; id < kDistrictCount; ++id) {
    District* district = model_->GetDistrictById(id);
    if (!district) continue;
    if (district->HasRailroad()) AddRailroadIcon(district->GetPosition());
    for (Building* piece : district->GetBuildings()) {
      BuildingView* view = piece ? GetBuildingView(piece->GetId()) : nullptr;
      if (!view) continue;
      // The rotation is taken from the model's piece before the view is shown, so a standing
      // building appears already turned.
      view->SetRotation(piece->GetRotation());
      view->Show();
      GetDistrictView(id)->AddBuildingView(view);
    }
  }
}

BuildingView* BoardView::GetBuildingView(int building_id) {
  if (!IsPieceId(building_id)) return nullptr;
  // try_emplace builds a view only when the key is new, so repeated calls for piece 12 return the
  // same address. The district lists rely on that, since they hold plain pointers.
  return &building_views_.try_emplace(building_id).first->second;
}

void BoardView::AttachBuildingView(int building_id, int district_id) {
  BuildingView* view = GetBuildingView(building_id);
  DistrictView* district = GetDistrictView(district_id);
  // Both lookups are checked before Show, so a bad district id cannot leave a view visible that no
  // district lists.
  if (!view || !district) return;
  view->Show();
  district->AddBuildingView(view);
}

void BoardView::DetachBuildingView(BuildingViewInterface* view, int district_id) {
  // A view of another class casts to null and is ignored. The entry stays in building_views_ after
  // detaching, so attaching the piece again reuses its view and binding.
  auto* building_view = dynamic_cast<BuildingView*>(view);
  DistrictView* district = GetDistrictView(district_id);
  if (!building_view || !district) return;
  building_view->Hide();
  district->RemoveBuildingView(building_view);
}

// Searches the districts' lists, while the const overload searches the map of views made. The
// constness of the board picks between them: for a detached piece this one gives null and the
// const one still finds the view.
BuildingView* BoardView::FindBuildingView(int building_id) {
  if (!IsPieceId(building_id)) return nullptr;
  for (const auto& district : district_views_) {
    for (BuildingView* view : district->GetBuildingViews()) {
      if (view->GetBuildingId() == building_id) return view;
    }
  }
  return nullptr;
}

// The board's own view, handed out for the callers to change.
BuildingView* BoardView::FindBuildingView(int building_id) const {
  const auto found = building_views_.find(building_id);
  return found == building_views_.end() ? nullptr : const_cast<BuildingView*>(&found->second);
}

std::vector<BuildingViewInterface*> BoardView::GetDistrictBuildingViews(int district_id) const {
  const DistrictView* district = GetDistrictView(district_id);
  if (!district) return {};
  // The result is a copy of the list with each pointer converted to the interface, so a caller can
  // attach or detach views while walking it.
  return {district->GetBuildingViews().begin(), district->GetBuildingViews().end()};
}

void BoardView::FindBuildingViewsAt(const TVec2& screen, const std::vector<BuildingView*>& views,
                                    std::vector<BuildingView*>* hits) const {
  if (!hits) return;
  // HitTest takes world points, so zoom and pan are removed once here for the whole list.
  const TVec2 world = ScreenToWorld(screen);
  for (BuildingView* view : views) {
    if (view && view->HitTest(world)) hits->push_back(view);
  }
}

bool BoardView::CanPlaceBuilding(const TVec2& screen, const BuildingView* view, int district_id) const {
  // The middle link of three overloads: the interface version casts to this one, and this one
  // hands the bound piece to the version that tests cells. An unbound view has no piece and so
  // never fits.
  return view && CanPlaceBuilding(screen, view->GetBuilding(), district_id);
}

void BoardView::AddBuildingSprites(BuildingView* view) {
  if (!view) return;
  for (const auto& sprite : view->GetSprites()) AddFloatingSprite(sprite);
  view->SetFloating(true);
}

void BoardView::RemoveFloatingSprites(BuildingView* view) {
  if (!view) return;
  for (const auto& sprite : view->GetSprites()) {
    // The cast makes the element type match the list; remove then compares addresses and drops
    // every entry for that sprite.
    floating_sprites_.remove(std::static_pointer_cast<TSprite>(sprite));
  }
  view->SetFloating(false);
}

// [Placement by a build panel]

bool BoardView::CanPlaceBuilding(const TVec2& screen, const BuildingViewInterface* view, int district_id) const {
  return CanPlaceBuilding(screen, dynamic_cast<const BuildingView*>(view), district_id);
}

CityCell BoardView::WorldToDistrictCell(const TVec2& world) const {
  // The cell is passed on without a range test, so a caller must check it against the city grid
  // before using it as an index, as PickDistrict does.
  const GridCell cell = district_grid_.WorldToCell(world);
  return CityCell{cell.x, cell.y};
}

void BoardView::AddBuildingSprites(BuildingViewInterface* view) {
  AddBuildingSprites(dynamic_cast<BuildingView*>(view));
}

void BoardView::RemoveFloatingSprites(BuildingViewInterface* view) {
  RemoveFloatingSprites(dynamic_cast<BuildingView*>(view));
}

std::vector<BuildingViewInterface*> BoardView::FindBuildingViewsAt(const TVec2& screen, int district_id) const {
  const DistrictView* district = GetDistrictView(district_id);
  if (!district) return {};
  std::vector<BuildingView*> hits;
  // The other overload collects concrete views, and the return line converts them to interface
  // pointers in the same order.
  FindBuildingViewsAt(screen, district->GetBuildingViews(), &hits);
  return {hits.begin(), hits.end()};
}

TVec2 BoardView::GetBuildingScreenPosition(const BuildingViewInterface* view) const {
  const Building* piece = view ? view->GetBuilding() : nullptr;
  if (!piece) return TVec2(0, 0);
  // The point reflects the zoom and pan of this moment; ask again after the camera moves.
  return DistrictCellToScreen(piece->GetX(), piece->GetY());
}
