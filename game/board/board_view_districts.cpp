// The board's district and space views: made at Init, and the operations
// through which the presenters light, fade, mark and mortgage them.
#include "game/board/board_view.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

// Tears down in reverse order of dependence: district views hold pointers to space views, so they
// go first. Pointers to the old views are dead afterwards, and GetInputManager gives null until a
// new manager is made.
void BoardView::CreateSpaceAndDistrictViews() {
  input_manager_.reset();
  district_views_.clear();
  space_views_.clear();
  // Spaces are made before districts, which look theirs up below. They are pushed in position
  // order, so the index in the vector is the position.
  for (int position = 0; position < kBoardSpaceCount; ++position) {
    auto view = std::make_unique<SpaceView>(position, spaces_tileset_.get(), ticks_.get());
    view->CreateSprites(&space_grid_, GetSpaceCentre(position));
    space_views_.push_back(std::move(view));
  }
  for (int id = 0; id < kDistrictCount; ++id) {
    District* district = model_ ? model_->GetDistrictById(id) : nullptr;
    // Without a model district the position comes from the fixed table, so the view still gets its
    // space.
    SpaceView* space = GetSpaceView(district ? district->GetPosition() : kDistrictTable[id].position);
    district_views_.push_back(std::make_unique<DistrictView>(district, space, real_estate_tileset_.get(),
                                                             RealEstateMap::GetDistrictCells(id), ticks_.get()));
  }
}

// The banners stand as the game was saved, without animation.
void BoardView::SetBannersFromModel() {
  if (!model_) return;
  // The map's key is a board position, not a district id, so the space is reached directly and no
  // district view is needed.
  for (const auto& [position, district] : model_->GetDistricts()) {
    if (SpaceView* space = GetSpaceView(position)) {
      // Any mortgage value above 0 counts as mortgaged; the amount does not matter to the banner.
      space->SetMortgaged(district->GetData()->mortgage_value() > 0 ? 1 : 0, false);
    }
  }
}

DistrictView* BoardView::GetDistrictView(int district_id) const {
  // The test is against the vector's size rather than the district count, so a board whose views
  // are not built yet also answers null. The presenters' calls below lean on this instead of
  // checking for themselves.
  if (district_id < 0 || static_cast<size_t>(district_id) >= district_views_.size()) return nullptr;
  return district_views_[static_cast<size_t>(district_id)].get();
}

SpaceView* BoardView::GetSpaceView(int position) const {
  // The same guard for the ring. SetBannersFromModel and the district constructor loop both accept
  // its null.
  if (position < 0 || static_cast<size_t>(position) >= space_views_.size()) return nullptr;
  return space_views_[static_cast<size_t>(position)].get();
}

void BoardView::SetDistrictHighlight(int district_id, int level) {
  if (DistrictView* view = GetDistrictView(district_id)) view->SetHighlight(level);
}

void BoardView::SetSpaceHighlight(int position, int level) {
  if (SpaceView* view = GetSpaceView(position)) view->SetHighlight(level);
}

void BoardView::ResetDistrictHighlights() {
  // Walks the views directly, so it does nothing before they are built. Space highlights are
  // separate and stay.
  for (const auto& view : district_views_) view->SetHighlight(0);
}

// Calls add up: fading around 3 and then around 7 leaves 7 faded from the first call. Pass -1 in
// between to leave 7 alone unfaded. An id that matches no district, such as 99, fades them all.
void BoardView::FadeOtherDistricts(int district_id) {
  for (size_t id = 0; id < district_views_.size(); ++id) {
    if (district_id == -1) {
      district_views_[id]->SetBuildingsFaded(false);
    } else if (static_cast<int>(id) != district_id) {
      district_views_[id]->SetBuildingsFaded(true);
    }
  }
}

void BoardView::ShowDistrictOverlay(int district_id) {
  if (DistrictView* view = GetDistrictView(district_id)) view->ShowOverlay();
}

void BoardView::HideDistrictOverlay(int district_id) {
  if (DistrictView* view = GetDistrictView(district_id)) view->HideOverlay();
}

void BoardView::SetDistrictMortgaged(int district_id, bool mortgaged) {
  DistrictView* view = GetDistrictView(district_id);
  // The banner belongs to the space, so it is reached through the district's view. Unlike the
  // setup from the model, this rolls with animation, and it changes the view only, not the model.
  if (SpaceView* space = view ? view->GetSpaceView() : nullptr) space->SetMortgaged(mortgaged ? 1 : 0, true);
}

void BoardView::ShowDistrictArrow(int district_id, int player) {
  if (DistrictView* view = GetDistrictView(district_id)) view->ShowArrow(player);
}

void BoardView::HideDistrictArrow(int district_id) {
  if (DistrictView* view = GetDistrictView(district_id)) view->HideArrow();
}

void BoardView::SetDistrictOwner(int district_id, int player) {
  DistrictView* view = GetDistrictView(district_id);
  if (!view) return;
  SpaceView* space = view->GetSpaceView();
  // This test comes before the player lookup, so the marking can be cleared even without a model.
  if (player == -1) {
    view->MarkCells(false);
    if (space) space->HideOwnerTag();
    return;
  }
  const Player* owner = model_ && player >= 0 ? model_->GetPlayer(player) : nullptr;
  // With no such player the call changes nothing: an earlier owner's marking and tag stay.
  if (!owner) return;
  view->MarkCells(true);
  // The tag shows the owner's mover type, read from the player's data now; a later change there
  // needs another call.
  if (space) space->SetOwnerTag(player, static_cast<int>(owner->GetData()->mover_type()));
}
