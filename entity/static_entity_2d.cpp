/*
 * Shows one texture as a sprite and keeps its position, pivot and collision shapes in step with
 * the entity. Creation either just places the entity or loads an image, which runs through
 * SetTexture: new sprite, new shapes, then the position. Later moves copy the screen position into
 * the sprite's matrix, and an anchor becomes a pivot worked out from the texture's size. Until a
 * sprite exists, moves reach only the base class and pivot changes are ignored.
 */
#include "entity/static_entity_2d.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/texture.h"
#include "entity/collision_rect.h"
#include "entity/lua_readers.h"

KVClassId StaticEntity2D::ClassId() {
  static const char kId = 0;
  return &kId;
}

StaticEntity2D::~StaticEntity2D() = default;

std::shared_ptr<StaticEntity2D> StaticEntity2D::Create(const TString& image_name, const TVec2& point) {
  std::shared_ptr<StaticEntity2D> entity(new StaticEntity2D(image_name));
  entity->Construct(image_name, point);
  return entity;
}

std::shared_ptr<StaticEntity2D> StaticEntity2D::CreateAt(const TString& image_name, const TString& position_table) {
  TVec2 point;
  // The answer can be ignored: without the table the point keeps its initial value.
  LoadLuaPoint(position_table, point);
  return Create(image_name, point);
}

void StaticEntity2D::Construct(const TString& image_name, const TVec2& point) {
  if (image_name.IsEmpty()) {
    SetPosition(point);
  } else {
    LoadImage(image_name, point);
  }
}

void StaticEntity2D::LoadImage(const TString& name, const TVec2& position) {
  // "tree" becomes "game_static/tree", while "game_static/tree" stays as it is.
  const TString full = name.Find(kFolder) >= 0 ? name : TString(kFolder) + name;
  std::shared_ptr<TTexture> texture = TTexture::Get(full);
  if (!texture) TraceLog("Static entity: no image %s", full.CStr());
  SetTexture(texture, position);
}

// The pivot and both shapes are built from the screen position held before the move. SetPosition
// comes last because it writes the translation into the sprite, which must exist by then.
void StaticEntity2D::SetTexture(const std::shared_ptr<TTexture>& texture, const TVec2& position) {
  sprite_ = TSprite::Create(0, texture);
  TDrawParams& params = sprite_->GetDrawParams();
  params.flags |= kDrawPivotValid;
  params.pivot = screen_position_;
  const TRect rect = sprite_->GetRect(NeutralParams(), -1);
  // The edges become floats before the subtraction, so it cannot overflow an integer.
  const float w = static_cast<float>(rect.right) - static_cast<float>(rect.left);
  const float h = static_cast<float>(rect.bottom) - static_cast<float>(rect.top);
  collision_rect_ = KVRect::Create(screen_position_.x, screen_position_.y, w, h);
  hot_spot_ = KVRect::Create(screen_position_.x, screen_position_.y, w, h);
  SetPosition(position);
}

void StaticEntity2D::ChangeImage(const TString& name) {
  // The folder is put in front unconditionally, unlike in LoadImage, so the name must come without
  // it.
  const TString full = TString(kFolder) + name;
  std::shared_ptr<TTexture> texture = TTexture::Get(full);
  if (!texture) TraceLog("Static entity: no image %s", full.CStr());
  if (sprite_) {
    sprite_->SetTexture(texture);
  } else {
    sprite_ = TSprite::Create(0, texture);
  }
}

int32_t StaticEntity2D::GetWidth() const {
  const std::shared_ptr<TTexture> texture = sprite_ ? sprite_->GetTexture() : nullptr;
  return texture ? texture->GetWidth() : 0;
}

int32_t StaticEntity2D::GetHeight() const {
  const std::shared_ptr<TTexture> texture = sprite_ ? sprite_->GetTexture() : nullptr;
  return texture ? texture->GetHeight() : 0;
}

void StaticEntity2D::SetPosition(const TVec2& point) {
  // Goes first, so that the screen position copied into the matrix below belongs to the new point.
  CustomEntity2D::SetPosition(point);
  if (!sprite_) return;
  TMat3& matrix = sprite_->GetDrawParams().matrix;
  matrix.At(2, 0) = screen_position_.x;
  matrix.At(2, 1) = screen_position_.y;
}

void StaticEntity2D::SetPivot(const TVec2& pivot) {
  if (!sprite_) return;
  pivot_ = pivot;
  sprite_->GetDrawParams().pivot = pivot;
  // The local position is unchanged; setting it again rewrites the sprite's translation after the
  // pivot change.
  SetPosition(local_position_);
}

// The pivot is worked out once, from the texture in place now, so a later ChangeImage does not
// move it. Halves are whole pixels: a 101 by 50 picture anchored at its centre gets the pivot (50,
// 25). With a sprite but no texture, each known anchor gives (0, 0). An unknown anchor is stored
// but leaves the pivot alone.
void StaticEntity2D::SetAnchor(int32_t anchor) {
  anchor_ = anchor;
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  switch (anchor) {
    case kAnchorTopLeft: SetPivot(TVec2(0, 0)); break;
    case kAnchorTopRight: SetPivot(TVec2(static_cast<float>(w), 0)); break;
    case kAnchorBottomLeft: SetPivot(TVec2(0, static_cast<float>(h))); break;
    case kAnchorBottomRight: SetPivot(TVec2(static_cast<float>(w), static_cast<float>(h))); break;
    case kAnchorMiddleLeft: SetPivot(TVec2(0, static_cast<float>(h / 2))); break;
    case kAnchorMiddleRight: SetPivot(TVec2(static_cast<float>(w), static_cast<float>(h / 2))); break;
    case kAnchorTopCentre: SetPivot(TVec2(static_cast<float>(w / 2), 0)); break;
    case kAnchorBottomCentre: SetPivot(TVec2(static_cast<float>(w / 2), static_cast<float>(h))); break;
    case kAnchorCentre: SetPivot(TVec2(static_cast<float>(w / 2), static_cast<float>(h / 2))); break;
    default: break;
  }
}

KVEntityState& StaticEntity2D::GetState() {
  KVEntityState fresh;
  SaveState(fresh);
  return state_;
}
