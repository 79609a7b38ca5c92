/*
 * Keeps an entity's own state and its sprite's drawing record in step: the setters update the base
 * class and then the sprite, if there is one. LoadFromTable fills a whole entity through those
 * same setters. A sprite given later by SetSprite does not receive earlier values, so it has to be
 * in place before the look is set or the table is read.
 */
#include "entity/custom_entity_2d.h"

#include <algorithm>

#include "engine/script/lua_table.h"
#include "entity/collision_object_2d.h"
#include "entity/lua_readers.h"
#include "entity/raw_table_reads.h"
#include "entity/time_context.h"

KVClassId CustomEntity2D::ClassId() {
  static const char kId = 0;
  return &kId;
}

CustomEntity2D::~CustomEntity2D() = default;

void CustomEntity2D::ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) {
  if (!entity_template) return;
  // Without has_tint the current tint stays, rather than falling back to the template's numbers.
  if (entity_template->has_tint) {
    SetTint(entity_template->tint_red, entity_template->tint_green, entity_template->tint_blue,
            entity_template->tint_alpha);
  }
  KVEntity2D::ApplyTemplate(entity_template);
}

void CustomEntity2D::Draw(const TDrawParams& params) {
  if (!visible_) return;
  DrawChildrenBelow(params);
  // A template-registered entity skips only its own sprite here; its children are still drawn on
  // both sides of it.
  if (sprite_ && !template_registered_) sprite_->Draw(params, -1);
  DrawChildrenOnTop(params);
}

bool CustomEntity2D::SpriteHit(const TSpritePtr& sprite, const TPoint& point) {
  return sprite && sprite->HitTest(point, NeutralParams(), kEntityHitAlpha, -1);
}

bool CustomEntity2D::HitTest(const TPoint& point) {
  if (!visible_) return false;
  // An active hot spot replaces the pixel test entirely: a miss there does not fall through to the
  // sprite.
  if (hot_spot_active_) return KVEntity2D::HitTest(point);
  return SpriteHit(sprite_, point);
}

bool CustomEntity2D::IsPicked(const TPoint& point) {
  return visible_ && hot_spot_active_ && KVEntity2D::HitTest(point);
}

void CustomEntity2D::SetVisible(bool visible) {
  KVEntity2D::SetVisible(visible);
  if (sprite_) sprite_->SetVisible(visible);
}

void CustomEntity2D::SetTint(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  KVEntity2D::SetTint(red, green, blue, alpha);
  if (!sprite_) return;
  TDrawParams& params = sprite_->GetDrawParams();
  // The tint's alpha travels in params.alpha, so the colour's fourth part stays 1. A red of 51
  // becomes 0.2; nothing here clamps values outside 0..255.
  params.colour = TVec4(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                        static_cast<float>(blue) / 255.0f, 1.0f);
  params.alpha = static_cast<float>(alpha) / 255.0f;
}

void CustomEntity2D::SetScale(float width, float height) {
  KVEntity2D::SetScale(width, height);
  // The factor builds on what the matrix already holds: two calls with width 2 enlarge the picture
  // four times. The height goes to the base class only.
  if (sprite_) sprite_->GetDrawParams().matrix.Scale(width);
}

void CustomEntity2D::Rotate(float angle) {
  if (!sprite_) return;
  sprite_->GetDrawParams().matrix.Rotate(angle);
  KVEntity2D::Rotate(angle);
}

void CustomEntity2D::SetFlipped(bool flipped) {
  // Compared before the base call below stores the new flag; afterwards the two would be equal and
  // the sprite would not be mirrored.
  if (flipped != flipped_ && sprite_) {
    int32_t& flags = sprite_->GetDrawParams().flags;
    flags = flipped ? (flags | kDrawFlipHorizontal) : (flags & ~kDrawFlipHorizontal);
  }
  KVEntity2D::SetFlipped(flipped);
}

bool CustomEntity2D::SetSpriteTexture(const std::shared_ptr<TTexture>& texture) {
  if (sprite_) sprite_->SetTexture(texture);
  return false;
}

void CustomEntity2D::LoadFromTable(const TLuaTable& table) {
  SetLabel(RawString(table, "label", TString()));
  SetEntityClassId(ReadLuaInt(table, "ClassId", -1));
  SetId(ReadLuaInt(table, "Id", -1));
  // The virtual call hides an existing sprite too, so the entity stays unseen until something
  // shows it.
  SetVisible(false);

  if (std::unique_ptr<TLuaTable> hot_spot = RawTable(table, "HotSpot")) {
    // A HotSpot table without HotSpotActive turns the hot spot off, while a missing table turns it
    // on.
    hot_spot_active_ = RawBoolean(*hot_spot, "HotSpotActive", false);
    std::shared_ptr<KVCollisionObject2D> shape;
    // The shape is handed over only after a successful read, so a bad rectangle keeps the previous
    // hot spot.
    if (ReadLuaRect(hot_spot.get(), shape)) SetHotSpot(shape);
  } else {
    hot_spot_active_ = true;
  }
  std::shared_ptr<KVCollisionObject2D> collision;
  if (ReadLuaRectField("CollisionRect", &table, collision)) SetCollisionRect(collision);

  if (std::unique_ptr<TLuaTable> positions = RawTable(table, "position")) {
    ForEachListTable(*positions, [this](const TLuaTable& entry) {
      const TVec2 point(static_cast<float>(RawNumber(entry, "x", 0)), static_cast<float>(RawNumber(entry, "y", 0)));
      const TString context = RawString(entry, "collisionContext", TString());
      // An entry with context "child" names its parent and draws on top unless told otherwise; any
      // other context, even an empty one, becomes an ordinary placement. The reference lets the
      // mirror flag be set on either kind.
      KVPlacement& placement =
          context == TString("child")
              ? AddChildPlacement(point, RawString(entry, "parent", TString()), RawBoolean(entry, "displayOnTop", true))
              : AddPlacement(point, context);
      placement.flip_horizontal = RawBoolean(entry, "flipHorizontal", false);
    });
  }

  // Once: a second reading must not double the updates.
  if (const std::shared_ptr<KVEntity> self = SharedEntity()) {
    const std::shared_ptr<KVTimeContext> time = KVTimeContext::Instance();
    const auto& entities = time->GetEntities();
    if (std::find(entities.begin(), entities.end(), self) == entities.end()) time->Register(self);
  }

  LuaColor tint;
  if (ReadLuaColorField("tint", &table, tint)) SetTint(tint.red, tint.green, tint.blue, tint.alpha);
  DDimension2D<float> scale;
  if (ReadLuaSize("scale", &table, scale)) SetScale(scale.width, scale.height);
  // These two flags are only switched on here; false or a missing key leaves them as they were.
  if (RawBoolean(table, "hotSpotVisibility", false)) hot_spot_visible_ = true;
  if (RawBoolean(table, "collisionVisibility", false)) collision_visible_ = true;
}
