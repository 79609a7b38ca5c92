/*
 * Shows a named animation as a 2D entity and keeps its collision and hot spot rectangles in step
 * with it. Loading or switching an animation rebuilds both rectangles from the texture's overall
 * bounds, and position updates then shift them by the image offset derived from the same bounds.
 * The sprite's matrix carries the drawing position. Saving, restoring and templates deal with the
 * animation by name and leave the rest to CustomEntity2D.
 */
#include "entity/animated_entity.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/animated_texture.h"
#include "entity/collision_rect.h"

// The address of the static serves as the id, so it is unique to this class; the value stored
// there does not matter.
KVClassId AnimatedEntity::ClassId() {
  static const char kId = 0;
  return &kId;
}

AnimatedEntity::~AnimatedEntity() = default;

std::shared_ptr<AnimatedEntity> AnimatedEntity::Create(const TString& animation_name) {
  std::shared_ptr<AnimatedEntity> entity(new AnimatedEntity(animation_name));
  if (!animation_name.IsEmpty()) entity->LoadImage(animation_name, TVec2());
  return entity;
}

TRect AnimatedEntity::UnionBounds() const {
  const std::shared_ptr<TAnimatedSprite> sprite = AnimatedSprite();
  const std::shared_ptr<TAnimatedTexture> texture = sprite ? sprite->GetAnimatedTexture() : nullptr;
  return texture ? texture->GetBounds() : kEmptySpriteRect;
}

void AnimatedEntity::RemakeShapes() {
  const TRect bounds = UnionBounds();
  // Corners are converted to float before subtracting, because the empty rectangle's corners could
  // overflow an integer subtraction. The shapes start at the bare screen position;
  // UpdateScreenPosition applies the image offset.
  const float w = static_cast<float>(bounds.right) - static_cast<float>(bounds.left);
  const float h = static_cast<float>(bounds.bottom) - static_cast<float>(bounds.top);
  collision_rect_ = KVRect::Create(screen_position_.x, screen_position_.y, w, h);
  hot_spot_ = KVRect::Create(screen_position_.x, screen_position_.y, w, h);
}

void AnimatedEntity::LoadImage(const TString& name, const TVec2& /*position*/) {
  const TString full = TString(kFolder) + name;
  std::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
  // The sprite is installed before the texture is known, so a missing animation leaves a sprite
  // without a texture, and the shapes are made from the empty rectangle.
  sprite_ = sprite;
  std::shared_ptr<TAnimatedTexture> texture = TAnimatedTexture::Get(full);
  if (texture) {
    sprite->SetTexture(texture);
  } else {
    TraceLog("Animated entity: no animation %s", full.CStr());
  }
  RemakeShapes();
}

// The empty rectangle can have its right edge left of its left edge; that counts as width 0, not
// as a negative width.
int32_t AnimatedEntity::GetWidth() const {
  const TRect bounds = UnionBounds();
  return AnimatedSprite() && bounds.right >= bounds.left ? bounds.right - bounds.left : 0;
}

int32_t AnimatedEntity::GetHeight() const {
  const TRect bounds = UnionBounds();
  return AnimatedSprite() && bounds.bottom >= bounds.top ? bounds.bottom - bounds.top : 0;
}

// Half the size minus the centre of the bounds. For bounds from 10 to 50 across, that is 20 - 30 =
// -10; for -20 to 20 it is 20 - 0 = 20.
TVec2 AnimatedEntity::GetImageOffset() const {
  if (!sprite_) return TVec2();
  const TRect bounds = UnionBounds();
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  // Halves of sums in 64 bits: the empty rectangle's corners must not overflow.
  const int64_t x = w / 2 - (static_cast<int64_t>(bounds.left) + bounds.right) / 2;
  const int64_t y = h / 2 - (static_cast<int64_t>(bounds.top) + bounds.bottom) / 2;
  return TVec2(static_cast<float>(x), static_cast<float>(y));
}

void AnimatedEntity::UpdateScreenPosition() {
  ComputeScreenPosition();
  // Subtracting the offset puts the shapes over the image: with bounds from 10 to 50 and a screen
  // x of 100, the offset is -10 and the shape starts at 110.
  const TVec2 shape_position = screen_position_ - GetImageOffset();
  if (collision_rect_) collision_rect_->SetPosition(shape_position);
  if (hot_spot_) hot_spot_->SetPosition(shape_position);
}

// The base class runs first, since screen_position_ is read right after it. A CustomEntity2D
// parent's image offset is taken off, and only the two translation cells of the matrix are
// written, so its other cells survive.
void AnimatedEntity::SetPosition(const TVec2& point) {
  CustomEntity2D::SetPosition(point);
  if (!sprite_) return;
  TVec2 translation = screen_position_;
  if (const auto* parent = dynamic_cast<const CustomEntity2D*>(GetParent().get())) {
    translation = translation - parent->GetImageOffset();
  }
  TMat3& matrix = sprite_->GetDrawParams().matrix;
  matrix.At(2, 0) = translation.x;
  matrix.At(2, 1) = translation.y;
  // The animated entity's pivot is only stored.
  KVEntity2D::SetPivot(GetImageOffset());
}

void AnimatedEntity::SetFrame(int32_t frame) {
  CustomEntity2D::SetFrame(frame);
  SetCurrentFrame(frame);
}

void AnimatedEntity::SetCurrentFrame(int32_t frame) {
  if (const auto sprite = AnimatedSprite()) sprite->SetCurrentFrame(frame);
}

void AnimatedEntity::StopAnimation() {
  if (const auto sprite = AnimatedSprite()) sprite->Stop();
}

void AnimatedEntity::PauseAnimation(bool paused) {
  if (const auto sprite = AnimatedSprite()) sprite->Pause(paused, -1);
}

void AnimatedEntity::PauseIfPlaying(bool paused) {
  const auto sprite = AnimatedSprite();
  if (sprite && sprite->IsPlaying(0)) sprite->Pause(paused, 0);
}

// Asking for the animation that is already current does nothing, so it is not restarted. A new one
// may have other bounds, so the shapes are rebuilt and the unchanged local position is applied
// again to refresh the matrix and pivot.
void AnimatedEntity::PlayAnimation(const TString& name) {
  const auto sprite = AnimatedSprite();
  if (name.IsEmpty() || !sprite || name == current_animation_) return;
  current_animation_ = name;
  sprite->Play(name);
  RemakeShapes();
  SetPosition(local_position_);
}

void AnimatedEntity::QueueAnimation(const TString& name) {
  const auto sprite = AnimatedSprite();
  if (name.IsEmpty() || !sprite) return;
  queue_.push_back(name);
  current_animation_ = name;
  sprite->Play(name);
}

void AnimatedEntity::UpdateAnimationQueue() {
  const auto sprite = AnimatedSprite();
  if (queue_.size() >= 2 && sprite && !sprite->IsPlaying(0)) PlayNextQueued();
}

// The front entry is dropped and the next one is handed to PlayAnimation while staying in the
// queue, so a single remaining entry is never removed here.
void AnimatedEntity::PlayNextQueued() {
  if (queue_.size() < 2) return;
  queue_.pop_front();
  PlayAnimation(queue_.front());
}

int32_t AnimatedEntity::GetCurrentFrame() const {
  const auto sprite = AnimatedSprite();
  return sprite ? sprite->GetCurrentFrame() : 0;
}

// Covers the current frame alone, whereas GetWidth and GetHeight use the overall bounds. Without a
// texture the result is a zero rectangle, so the frame sizes are 0.
TRect AnimatedEntity::CurrentFrameBounds() const {
  const auto sprite = AnimatedSprite();
  const auto texture = sprite ? sprite->GetAnimatedTexture() : nullptr;
  return texture ? texture->GetFrameBounds(texture->GetCurrentFrame()) : TRect{0, 0, 0, 0};
}

int32_t AnimatedEntity::GetFrameWidth() const {
  const TRect frame = CurrentFrameBounds();
  return frame.right - frame.left;
}

int32_t AnimatedEntity::GetFrameHeight() const {
  const TRect frame = CurrentFrameBounds();
  return frame.bottom - frame.top;
}

void AnimatedEntity::ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) {
  if (!entity_template) return;
  if (!entity_template->animation_name.IsEmpty()) {
    PlayAnimation(entity_template->animation_name);
    TraceLog("Animated entity plays %s", entity_template->animation_name.CStr());
  }
  CustomEntity2D::ApplyTemplate(entity_template);
}

void AnimatedEntity::SaveState(KVEntityState& state) {
  state.animation_name = current_animation_;
  CustomEntity2D::SaveState(state);
}

// A state saved with no animation name leaves the current animation running, because PlayAnimation
// ignores an empty name; the base class still restores its part.
void AnimatedEntity::RestoreState(const KVEntityState& state) {
  PlayAnimation(state.animation_name);
  CustomEntity2D::RestoreState(state);
}

KVEntityState& AnimatedEntity::GetState() {
  KVEntityState fresh;
  SaveState(fresh);
  return state_;
}
