#include "game/board/building_instance.h"

#include <algorithm>
#include <cstdlib>

#include "engine/foundation/rect.h"
#include "engine/render/animated_texture.h"
#include "game/base/tick_controller.h"
#include "game/board/build_animation.h"
#include "game/board/building_tables.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"
#include "game/rules/building.h"

namespace {

constexpr const char* kPartsAnimation = "board/buildings";
constexpr const char* kDustAnimation = "board/anims/destroy";
constexpr float kDemolitionShrink = 0.8f;
constexpr float kFadedAlpha = 0.2f;
constexpr float kDimmedGrey = 0.9f;

void SetAnimatedTexture(IsoSprite& sprite, const char* name) {
  if (std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get(name)) sprite.SetTexture(animation);
}

// The rotation a piece is laid out in (the stored one, or the footprint's
// first when it does not offer the stored one) into *rotation, and that
// rotation's footprint (null when the piece has none).
const Building::Shape* FootprintToLayOut(const Building& piece, int* rotation) {
  const int stored = piece.GetRotation();
  *rotation = stored;
  if (const Building::Shape* shape = piece.GetShape(stored)) return shape;
  const auto& shapes = piece.GetShapes();
  if (shapes.empty()) return nullptr;
  *rotation = shapes.begin()->first;
  return &shapes.begin()->second;
}

}  // namespace

BuildingInstance::BuildingInstance(Building* building, IsoGrid* grid, TickController* ticks)
    : building_(building), ticks_(ticks) {
  const int type = building_->GetType();
  const int id = building_->GetId();
  for (int i = 0; i < GetBuildingPartCount(type); ++i) {
    std::shared_ptr<IsoSprite> part = IsoSprite::Create(grid, TString::Format("Building%d_part%d", id, i));
    SetAnimatedTexture(*part, kPartsAnimation);
    part->SetScreenOffset(TVec2(0, 0));
    part->SetSortMode(GetBuildingPartSortValue(type, i));
    part->SetVisible(false);
    // A part's script only picks its frame: a city of buildings would
    // otherwise keep a script state for every part.
    part->SetDropsScriptWhenDone(true);
    parts_.push_back(std::move(part));
  }
  const Building::Shape* footprint = building_->GetShape(LayoutRotation());
  const size_t cells = footprint ? footprint->size() : 0;
  for (size_t j = 0; j < cells; ++j) {
    auto stack = std::make_unique<BuildAnimation>(id, static_cast<int>(j));
    stack->BuildFloors(grid, GetConstructionFloors(type));
    stack->SetVisible(false);
    stacks_.push_back(std::move(stack));
  }
  for (size_t j = 0; j < cells; ++j) {
    std::shared_ptr<IsoSprite> dust = IsoSprite::Create(grid, TString::Format("Destroy Building%d", id));
    SetAnimatedTexture(*dust, kDustAnimation);
    dust->SetVisible(false);
    dust->SetLayerInGrid(-1);
    dust_.push_back(std::move(dust));
  }
  Layout(false);
  SetHighlighted(false);
}

BuildingInstance::~BuildingInstance() {
  Unregister();
  // The grid shares the sprites: they leave it with the instance.
  for (const std::shared_ptr<IsoSprite>& sprite : dust_) {
    if (sprite->GetGrid()) sprite->GetGrid()->RemoveSprite(sprite.get());
  }
  stacks_.clear();
  for (const std::shared_ptr<IsoSprite>& sprite : parts_) {
    if (sprite->GetGrid()) sprite->GetGrid()->RemoveSprite(sprite.get());
  }
}

int BuildingInstance::LayoutRotation() const {
  int rotation = 0;
  FootprintToLayOut(*building_, &rotation);
  return rotation;
}

void BuildingInstance::Layout(bool skip_placement) {
  const int type = building_->GetType();
  int rotation = 0;
  // The footprint comes with the rotation: one look-up.
  const Building::Shape* footprint = FootprintToLayOut(*building_, &rotation);
  const TVec2 cell(static_cast<float>(building_->GetX()), static_cast<float>(building_->GetY()));
  // The parts' functions are named once per rotation: a piece in place
  // mode is laid out on every mouse move.
  if (part_functions_rotation_ != rotation || part_functions_.size() != parts_.size()) {
    part_functions_.clear();
    for (size_t i = 0; i < parts_.size(); ++i) {
      part_functions_.push_back(TString::Format("Anim%d_%d_part%d", type, rotation, static_cast<int>(i) + 1));
    }
    part_functions_rotation_ = rotation;
  }
  for (size_t i = 0; i < parts_.size(); ++i) {
    IsoSprite& part = *parts_[i];
    const int index = static_cast<int>(i);
    if (!skip_placement) {
      const bool follows_rotation = GetBuildingPartSortValue(type, index) == 1;
      const int sort_mode = follows_rotation ? (rotation % 2 == 0 ? 1 : 2) : part.GetSortMode();
      const float bias = GetBuildingPartDepthBias(type, rotation, index);
      // One re-key for the three; the setters one by one for a key that is
      // not finite.
      if (!part.SetKeyFields(cell, part.GetLayerInGrid(), bias, sort_mode)) {
        part.SetCell(cell);
        if (follows_rotation) part.SetSortMode(sort_mode);
        part.SetDepthBias(bias);
      }
    }
    part.Play(part_functions_[i]);
  }
  const size_t paired = footprint ? std::min(stacks_.size(), footprint->size()) : 0;
  for (size_t j = 0; j < paired; ++j) {
    const CityCell& offset = (*footprint)[j];
    const TVec2 at(cell.x + static_cast<float>(offset.x), cell.y + static_cast<float>(offset.y));
    const size_t anchor = static_cast<size_t>(GetBuildingAnchorPart(type, rotation, static_cast<int>(j)));
    const float key = anchor < parts_.size() ? parts_[anchor]->GetDepthKey() : 0.0f;
    stacks_[j]->Layout(at, TVec2(static_cast<float>(offset.x), static_cast<float>(offset.y)), key);
    if (j < dust_.size()) dust_[j]->SetCell(at);
  }
}

void BuildingInstance::SetTintState(int state) {
  const TVec4 tint = GetBuildingTint(state);
  for (const std::shared_ptr<IsoSprite>& part : parts_) part->GetDrawParams().colour = tint;
}

void BuildingInstance::SetHighlighted(bool highlighted) {
  const float grey = highlighted ? 1.0f : kDimmedGrey;
  for (const std::shared_ptr<IsoSprite>& part : parts_) part->GetDrawParams().colour = TVec4(grey, grey, grey, 1.0f);
}

void BuildingInstance::SetFaded(bool faded) {
  for (const std::shared_ptr<IsoSprite>& part : parts_) part->GetDrawParams().alpha = faded ? kFadedAlpha : 1.0f;
}

void BuildingInstance::SetPartsVisible(bool visible) {
  for (const std::shared_ptr<IsoSprite>& part : parts_) part->SetVisible(visible);
}

void BuildingInstance::FollowPoint(const TVec2& point) {
  for (const std::shared_ptr<IsoSprite>& part : parts_) {
    part->GetDrawParams().matrix.row[2] = TVec3(point.x, point.y, 1.0f);
  }
}

bool BuildingInstance::HitTest(const TVec2& point) const {
  return std::any_of(parts_.begin(), parts_.end(),
                     [&point](const std::shared_ptr<IsoSprite>& part) { return part->HitTest(point); });
}

int BuildingInstance::GetHeightSpan() const {
  int top = 0;
  int bottom = 0;
  for (const std::shared_ptr<IsoSprite>& part : parts_) {
    const std::shared_ptr<TAnimatedTexture> animation = part->GetAnimatedTexture();
    if (!animation) continue;
    const int frame = part->GetCurrentFrame();
    if (frame < 0 || frame >= animation->GetFrameCount()) continue;
    const TRect bounds = animation->GetFrameBounds(frame);
    top = std::min(top, bounds.top);
    bottom = std::max(bottom, bounds.bottom);
  }
  return std::abs(bottom - top);
}

void BuildingInstance::PlayAnimation(int kind) {
  const int previous = mode_;
  mode_ = kind;
  if (kind == kConstructing) {
    // A piece still shrinking from a demolition comes back whole.
    if (previous == kDemolishing) ResetPartShapes();
    SetPartsVisible(false);
    for (const std::unique_ptr<BuildAnimation>& stack : stacks_) {
      stack->SetVisible(true);
      stack->Start(BuildAnimation::kBuildingUp);
    }
  } else if (kind == kDemolishing) {
    // The scaffold of an unfinished construction goes with the piece.
    if (previous == kConstructing) SetStacksVisible(false);
    for (const std::shared_ptr<IsoSprite>& dust : dust_) {
      dust->SetVisible(true);
      dust->Play("DoAnim");
    }
  } else {
    return;
  }
  Register();
}

void BuildingInstance::Tick() {
  if (mode_ == kConstructing) {
    TickConstruction();
  } else if (mode_ == kDemolishing) {
    TickDemolition();
  }
}

void BuildingInstance::TickConstruction() {
  // The first stack decides for all; the others run in step with it.
  const int stack_mode = stacks_.empty() ? BuildAnimation::kIdle : stacks_.front()->GetMode();
  if (stack_mode == BuildAnimation::kFinished) {
    SetPartsVisible(true);
    for (const std::unique_ptr<BuildAnimation>& stack : stacks_) stack->Start(BuildAnimation::kTearingDown);
  } else if (stack_mode == BuildAnimation::kBuildingUp || stack_mode == BuildAnimation::kTearingDown) {
    for (const std::unique_ptr<BuildAnimation>& stack : stacks_) stack->Tick();
  } else {
    // Without stacks the piece has nothing to rise from: it simply appears.
    if (stacks_.empty()) SetPartsVisible(true);
    Unregister();
    mode_ = kIdle;
    SetStacksVisible(false);
  }
}

void BuildingInstance::TickDemolition() {
  const float height = static_cast<float>(GetHeightSpan());
  if (!dust_.empty() && dust_.front()->IsPlaying(-1)) {
    for (const std::shared_ptr<IsoSprite>& part : parts_) {
      TDrawParams& params = part->GetDrawParams();
      params.matrix.Scale(1.0f, kDemolitionShrink);
      params.alpha *= kDemolitionShrink;
      const float scale = params.matrix.row[1].y;
      part->SetScreenOffset(TVec2(0.0f, (1.0f - scale) * height / 2.0f - height / 2.0f));
    }
    return;
  }
  ResetPartShapes();
  SetPartsVisible(false);
  Unregister();
  mode_ = kIdle;
}

void BuildingInstance::ResetPartShapes() {
  for (const std::shared_ptr<IsoSprite>& part : parts_) {
    part->SetScreenOffset(TVec2(0, 0));
    TDrawParams& params = part->GetDrawParams();
    params.matrix.row[1].y = 1.0f;
    params.alpha = 1.0f;
  }
}

void BuildingInstance::SetStacksVisible(bool visible) {
  for (const std::unique_ptr<BuildAnimation>& stack : stacks_) stack->SetVisible(visible);
}

void BuildingInstance::Register() {
  // The controller appends a listener again unless it is last: one entry
  // per running animation is all the instance may have.
  if (registered_ || !ticks_) return;
  ticks_->AddListener(this);
  registered_ = true;
}

void BuildingInstance::Unregister() {
  if (!registered_) return;
  registered_ = false;
  // A controller destroyed meanwhile ticks nobody any more.
  if (ticks_ == TickController::Current()) ticks_->RemoveListener(this);
}
