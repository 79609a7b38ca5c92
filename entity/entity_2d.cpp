#include "entity/entity_2d.h"

#include <algorithm>
#include <cmath>

#include "entity/collision_context.h"
#include "entity/collision_object_2d.h"

namespace {

// Whether a move along one axis of direction d has reached or passed the
// target coordinate.
bool ReachedOnAxis(float position, float target, float direction) {
  return (direction > 0.0f && position >= target) || (direction < 0.0f && position <= target);
}

TVec2 ToVec2(const TPoint& point) { return TVec2(static_cast<float>(point.x), static_cast<float>(point.y)); }

}  // namespace

KVClassId KVEntity2D::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVEntity2D::~KVEntity2D() = default;

// ---------------------------------------------------------------------------
// Position

void KVEntity2D::ComputeScreenPosition() {
  const float w = static_cast<float>(GetWidth());
  const float h = static_cast<float>(GetHeight());
  const float x = local_position_.x;
  const float y = local_position_.y;
  // Right and bottom name the last pixel (w - 1, h - 1); an unknown mode
  // places as top left.
  switch (anchor_) {
    case kAnchorTopRight: screen_position_ = TVec2(x - (w - 1), y); break;
    case kAnchorBottomLeft: screen_position_ = TVec2(x, y - (h - 1)); break;
    case kAnchorBottomRight: screen_position_ = TVec2(x - (w - 1), y - (h - 1)); break;
    case kAnchorMiddleLeft: screen_position_ = TVec2(x, y - h / 2); break;
    case kAnchorMiddleRight: screen_position_ = TVec2(x - (w - 1), y - h / 2); break;
    case kAnchorTopCentre: screen_position_ = TVec2(x - w / 2, y); break;
    case kAnchorBottomCentre: screen_position_ = TVec2(x - w / 2, y - (h - 1)); break;
    case kAnchorCentre: screen_position_ = TVec2(x - w / 2, y - h / 2); break;
    default: screen_position_ = TVec2(x, y); break;
  }
  AddParentOffset(screen_position_);
}

void KVEntity2D::AddParentOffset(TVec2& point) const {
  const std::shared_ptr<KVEntity> parent = GetParent();
  if (const auto* parent_2d = dynamic_cast<const KVEntity2D*>(parent.get())) point += parent_2d->screen_position_;
}

void KVEntity2D::UpdateScreenPosition() {
  ComputeScreenPosition();
  if (collision_rect_) collision_rect_->SetPosition(screen_position_);
  if (hot_spot_) hot_spot_->SetPosition(screen_position_);
}

void KVEntity2D::SetPosition(const TVec2& point) {
  local_position_ = point;
  UpdateScreenPosition();
  for (const std::shared_ptr<KVEntity>& child : GetChildren()) child->SetPosition(child->GetPosition());
}

void KVEntity2D::SaveState(KVEntityState& state) {
  state.position = local_position_;
  state.pivot = pivot_;
  state.rotation = rotation_;
  state.anchor = anchor_;
  KVEntity::SaveState(state);
}

void KVEntity2D::RestoreState(const KVEntityState& state) {
  rotation_ = state.rotation;
  SetPivot(state.pivot);
  SetAnchor(state.anchor);
  SetPosition(state.position);
  KVEntity::RestoreState(state);
}

// ---------------------------------------------------------------------------
// Hit tests, grab and drag, debug views

bool KVEntity2D::HitTest(const TPoint& point) { return visible_ && hot_spot_ && hot_spot_->ContainsPoint(point); }

bool KVEntity2D::OnMouseDown(const TPoint& point) {
  grab_offset_ = ToVec2(point) - local_position_;
  return true;
}

bool KVEntity2D::OnDrag(const TPoint& point) {
  SetPosition(ToVec2(point) - grab_offset_);
  return true;
}

void KVEntity2D::DrawCollisionRect() {
  if (visible_ && collision_rect_) collision_rect_->Draw();
}

void KVEntity2D::DrawHotSpot() {
  if (visible_ && hot_spot_ && hot_spot_active_) hot_spot_->Draw();
}

// ---------------------------------------------------------------------------
// Paths and the glide

void KVEntity2D::MoveTo(const std::shared_ptr<KVEntity>& target, const TVec2& point) {
  KVCollisionContext::Instance()->BuildPath(local_position_, waypoints_, KVPath::Create(target, point));
}

bool KVEntity2D::FollowPath(int32_t elapsed_ms) {
  if (waypoints_.empty()) {
    OnPathFinished();
    return false;
  }
  const std::shared_ptr<KVPath> waypoint = waypoints_.front();
  const TVec2 target = waypoint->GetPoint();
  TVec2 direction = target - local_position_;
  direction.Normalize();
  const TVec2 step = direction * (static_cast<float>(elapsed_ms) * speed_ / 1000.0f);
  TVec2 next = local_position_ + step;

  if (std::fabs(direction.y) >= std::fabs(direction.x)) {
    if (direction.y >= 0.0f) {
      OnMoveDown();
    } else {
      OnMoveUp();
    }
  } else if (direction.x >= 0.0f) {
    OnMoveRight();
  } else {
    OnMoveLeft();
  }

  if (ReachedOnAxis(next.x, target.x, direction.x)) next.x = target.x;
  if (ReachedOnAxis(next.y, target.y, direction.y)) next.y = target.y;
  // A step that cannot move the entity arrives: one below the float's
  // resolution at the position (far from the origin) would repeat for ever,
  // and one that is not finite (from an infinite position, or across more
  // than the float's range) would leave the position NaN for good.
  const bool stalled = next == local_position_ && (step.x != 0.0f || step.y != 0.0f);
  if (stalled || !std::isfinite(next.x) || !std::isfinite(next.y)) next = target;
  SetPosition(next);

  // Arrival compares whole pixels, truncated toward zero.
  if (std::trunc(next.x) == std::trunc(target.x) && std::trunc(next.y) == std::trunc(target.y)) {
    OnWaypointReached(waypoint->GetTarget());
    // The hook may have changed the queue: drop this waypoint wherever it is.
    auto it = std::find(waypoints_.begin(), waypoints_.end(), waypoint);
    if (it != waypoints_.end()) waypoints_.erase(it);
  }
  return true;
}

void KVEntity2D::Update(int32_t /*elapsed_ms*/) {
  if (!gliding_) return;
  const TVec2 step = glide_velocity_ * glide_factor_;
  TVec2 next = local_position_ + step;
  const bool x_done = step.x >= 0.0f ? next.x >= glide_target_.x : next.x <= glide_target_.x;
  const bool y_done = step.y >= 0.0f ? next.y >= glide_target_.y : next.y <= glide_target_.y;
  if (x_done) next.x = glide_target_.x;
  if (y_done) next.y = glide_target_.y;
  if (x_done && y_done) gliding_ = false;
  SetPosition(next);
}
