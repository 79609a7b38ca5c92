/*
 * Creates two stacks of animated sprites on the grid and plays them storey by storey. BuildFloors
 * must come first, because Layout and Start do nothing to the sprites while the stacks are empty.
 * Layout then gives both first pieces their cell and depth key, Start plays the first storey, and
 * repeated Tick calls move on whenever the current storey has stopped. The index current_floor_
 * addresses both piece lists, and mode_ tells the owner when a run has ended: kFinished after
 * going up, kIdle after coming down.
 */
#include "game/board/build_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/rect.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "game/base/asset_cache.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"

namespace {

constexpr const char* kFrontGroundStorey = "board/anims/floor01f";
constexpr const char* kFrontStorey = "board/anims/floor02f";
constexpr const char* kFrontTop = "board/anims/topf";
constexpr const char* kBackGroundStorey = "board/anims/floor01b";
constexpr const char* kBackStorey = "board/anims/floor02b";
constexpr const char* kTopReference = "TopReference";
// Back pieces draw just before the front ones, both beside the part's own
// sprites (whose layer is the part's offset sum).
constexpr int kStackLayerSpread = 5;

// A missing animation is logged and comes back as null; callers carry on with a piece that has no
// texture, so the storey count does not depend on what is loaded.
std::shared_ptr<TAnimatedTexture> StoreyAnimation(const char* name) {
  std::shared_ptr<TAnimatedTexture> animation = AssetCache::Instance().GetAnimation(name);
  if (!animation) TraceLog("Construction storey %s is not loaded", name);
  return animation;
}

// Where the next storey's registration point sits, from this storey's.
TVec2 NextStoreyOffset(const std::shared_ptr<TAnimatedTexture>& animation, const char* name) {
  int32_t x = 0, y = 0;
  // The null test comes first, so an animation that is not loaded gives a zero offset without a
  // second log line.
  if (animation && !animation->GetFrameAnchor(0, kTopReference, &x, &y)) {
    TraceLog("Construction storey %s has no %s", name, kTopReference);
  }
  return TVec2(static_cast<float>(x), static_cast<float>(y));
}

void PlaceAt(TAnimatedSprite& sprite, const TVec2& position) {
  // Row 2 of the matrix holds the translation, with 1 as its homogeneous component; the other
  // rows, and so any scale, stay as they are.
  sprite.GetDrawParams().matrix.row[2] = TVec3(position, 1.0f);
}

// The first piece on the grid and the storeys above it as its children.
void BuildStack(IsoGrid* grid, const TString& first_name, int middle_floors, const char* ground_name,
                const char* storey_name, const char* top_name, std::vector<std::shared_ptr<TAnimatedSprite>>* pieces,
                std::shared_ptr<IsoSprite>* first) {
  const std::shared_ptr<TAnimatedTexture> ground = StoreyAnimation(ground_name);
  const std::shared_ptr<TAnimatedTexture> storey = StoreyAnimation(storey_name);
  const TVec2 above_ground = NextStoreyOffset(ground, ground_name);
  const TVec2 above_storey = NextStoreyOffset(storey, storey_name);
  *first = IsoSprite::Create(grid, first_name);
  if (ground) (*first)->SetTexture(ground);
  // A storey plays once and holds its last frame; a building keeps its
  // stacks as long as it stands.
  (*first)->SetDropsScriptWhenDone(true);
  // The first piece goes in at index 0 and the children follow in rising order, so an index in
  // this list is the floor number that PlayCurrentFloor uses.
  pieces->push_back(*first);
  auto add_child = [&](const std::shared_ptr<TAnimatedTexture>& animation, int storeys_below) {
    std::shared_ptr<TAnimatedSprite> piece = TAnimatedSprite::Create(0);
    if (animation) piece->SetTexture(animation);
    piece->SetDropsScriptWhenDone(true);
    // Every child hangs directly on the first piece, not on the storey below, so its position is
    // the whole sum from the ground. With 3 middle storeys, the third sits at above_ground + 2 *
    // above_storey and the top at above_ground + 3 * above_storey.
    PlaceAt(*piece, above_ground + above_storey * static_cast<float>(storeys_below - 1));
    (*first)->AddChild(piece);
    pieces->push_back(piece);
  };
  for (int i = 1; i <= middle_floors; ++i) add_child(storey, i);
  // Only the front stack passes a top name, so it has middle_floors + 2 pieces and the back one
  // middle_floors + 1.
  if (top_name) add_child(StoreyAnimation(top_name), middle_floors + 1);
}

}  // namespace

BuildAnimation::BuildAnimation(int building_number, int part_number)
    : building_number_(building_number), part_number_(part_number) {}

// The grid holds the first pieces too: they leave it with the stack.
BuildAnimation::~BuildAnimation() { LeaveGrid(); }

// Resets the pointers as well as the lists, so a second call, such as the destructor's after a
// BuildFloors with a null grid, finds nothing to remove.
void BuildAnimation::LeaveGrid() {
  for (const std::shared_ptr<IsoSprite>& first : {front_first_, back_first_}) {
    if (first && first->GetGrid()) first->GetGrid()->RemoveSprite(first.get());
  }
  front_.clear();
  back_.clear();
  front_first_.reset();
  back_first_.reset();
}

void BuildAnimation::BuildFloors(IsoGrid* grid, int middle_floors) {
  LeaveGrid();
  if (!grid) return;
  // A negative count is treated as 0, which still leaves a ground storey and a top in front and a
  // ground storey behind.
  middle_floors = std::max(middle_floors, 0);
  BuildStack(grid, TString::Format("front0_%d_%d", building_number_, part_number_), middle_floors, kFrontGroundStorey,
             kFrontStorey, kFrontTop, &front_, &front_first_);
  BuildStack(grid, TString::Format("back0_%d_%d", building_number_, part_number_), middle_floors, kBackGroundStorey,
             kBackStorey, nullptr, &back_, &back_first_);
}

void BuildAnimation::Layout(const TVec2& cell, const TVec2& part_offset, float depth_key) {
  current_floor_ = 0;
  if (!front_first_) return;
  // An offset of (1, 1) gives layer 2, so the front piece gets -3 and the back piece 7. The clamp
  // and the saturating steps keep extreme offsets from overflowing int.
  const int layer = ClampToInt32(part_offset.x + part_offset.y);
  const int front_layer = SaturatingSub(layer, kStackLayerSpread);
  const int back_layer = SaturatingAdd(layer, kStackLayerSpread);
  // Each first piece re-keyed once (the piece follows the mouse in place
  // mode): the bias is the one the step-by-step placement below finds, and
  // that placement remains for the keys that are not finite.
  const IsoGrid* front_grid = front_first_->GetGrid();
  const IsoGrid* back_grid = back_first_->GetGrid();
  if (front_grid && back_grid && std::isfinite(cell.x) && std::isfinite(cell.y)) {
    const int front_sort = front_first_->GetSortMode();
    const int back_sort = back_first_->GetSortMode();
    const float ground_key = IsoGrid::ComputeKey(cell, 0, 0, front_sort);
    // The bias is what lifts the cell's plain key, at layer 0 and bias 0, to the part's key: a
    // plain key of 12 and a depth_key of 11.5 give -0.5. It is measured with the front piece's
    // sort mode and used for both pieces.
    const float bias = depth_key - ground_key;
    const float front_key = IsoGrid::ComputeKey(cell, front_layer, bias, front_sort);
    const float back_key = IsoGrid::ComputeKey(cell, back_layer, bias, back_sort);
    // Finite inputs can still overflow to infinity in the sums, so the results are tested too
    // before any piece is changed.
    if (std::isfinite(ground_key) && std::isfinite(bias) && std::isfinite(front_key) && std::isfinite(back_key)) {
      // Both pieces stand on the one cell: its offset is found once.
      const TVec2 front_offset = front_grid->CellToOffset(cell, nullptr);
      const TVec2 back_offset = back_grid == front_grid ? front_offset : back_grid->CellToOffset(cell, nullptr);
      front_first_->SetComputedKeyFields(cell, front_layer, bias, front_sort, front_key, front_offset);
      back_first_->SetComputedKeyFields(cell, back_layer, bias, back_sort, back_key, back_offset);
      return;
    }
  }
  // Layer and bias must be cleared before GetDepthKey is read below; otherwise values from an
  // earlier layout would be counted into the new bias. The real layers are set last for the same
  // reason.
  for (IsoSprite* first : {front_first_.get(), back_first_.get()}) {
    first->SetLayerInGrid(0);
    first->SetDepthBias(0);
    first->SetCell(cell);
  }
  const float bias = depth_key - front_first_->GetDepthKey();
  front_first_->SetDepthBias(bias);
  back_first_->SetDepthBias(bias);
  front_first_->SetLayerInGrid(front_layer);
  back_first_->SetLayerInGrid(back_layer);
}

void BuildAnimation::SetVisible(bool visible) {
  if (front_first_) front_first_->SetVisible(visible);
  if (back_first_) back_first_->SetVisible(visible);
}

// Does not check current_floor_ against front_, so callers must have it in range. The back stack
// is one piece shorter, hence the test: at the top floor only the front piece plays.
void BuildAnimation::PlayCurrentFloor(const char* function) {
  front_[static_cast<size_t>(current_floor_)]->Play(function);
  if (current_floor_ < static_cast<int>(back_.size())) back_[static_cast<size_t>(current_floor_)]->Play(function);
}

void BuildAnimation::Start(int mode) {
  if (front_.empty()) return;
  mode_ = mode;
  if (mode == kBuildingUp) {
    // The first storey has to be played here, since Tick only waits for the current storey and
    // then steps to the next one.
    current_floor_ = 0;
    PlayCurrentFloor("DoAnim");
  } else if (mode == kTearingDown) {
    current_floor_ = GetFloorCount() - 1;
    PlayCurrentFloor("DoAnimReverse");
  }
}

void BuildAnimation::Tick() {
  if (mode_ != kBuildingUp && mode_ != kTearingDown) return;
  // Guards the indexing below against -1, the value before any layout or start, and against an
  // index past the last storey.
  if (current_floor_ < 0 || current_floor_ >= GetFloorCount()) return;
  // The current storey and whatever stands on it.
  if (front_[static_cast<size_t>(current_floor_)]->IsPlaying(-1)) return;
  if (mode_ == kBuildingUp) {
    // With 5 storeys, floor 4 is the last: the step to 5 ends the run. The mode stays kFinished
    // until Start is called again, which BuildingInstance does to begin tearing down.
    if (++current_floor_ >= GetFloorCount()) {
      mode_ = kFinished;
      return;
    }
    PlayCurrentFloor("DoAnim");
  } else {
    // Stepping below the ground storey leaves current_floor_ at -1 and the mode at kIdle, the
    // state in which BuildingInstance unregisters and hides the stacks.
    if (--current_floor_ < 0) {
      mode_ = kIdle;
      return;
    }
    PlayCurrentFloor("DoAnimReverse");
  }
}
