#pragma once
// CustomEntity2D: the drawable entity. It owns an engine sprite and forwards
// its look (visibility, tint, scale, rotation, mirror) to it, and reads an
// entity description table: label and ids, hot spot and collision
// rectangle, placements, tint and scale. The concrete entities load their
// image in their own way.
#include <cstdint>
#include <memory>

#include "engine/render/sprite.h"
#include "entity/entity_2d.h"

class TLuaTable;
class TTexture;

// The alpha a drawn pixel must reach for a sprite hit test of the layer.
inline constexpr int32_t kEntityHitAlpha = 130;

class CustomEntity2D : public KVEntity2D {
 public:
  static KVClassId ClassId();
  const char* GetClassName() const override { return "CustomEntity2D"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || KVEntity::IsKindOf(id); }
  ~CustomEntity2D() override;

  // The template's tint first, then the entity's behaviour.
  void ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) override;
  // Children below, the sprite (unless template-registered), children on top.
  void Draw(const TDrawParams& params) override;
  // The hot spot while active, else the sprite's pixels (alpha reaching
  // kEntityHitAlpha); false when invisible.
  bool HitTest(const TPoint& point) override;
  // Only the active hot spot picks.
  bool IsPicked(const TPoint& point) override;
  void SetVisible(bool visible) override;
  // The sprite's colour is the tint / 255 and its alpha a / 255.
  void SetTint(int32_t red, int32_t green, int32_t blue, int32_t alpha) override;
  // Multiplies the sprite's matrix by the width, uniformly.
  void SetScale(float width, float height) override;
  // Without a sprite nothing changes.
  void Rotate(float angle) override;
  // Toggles the sprite's horizontal-mirror bit when the flag changes.
  void SetFlipped(bool flipped) override;
  void LoadImage(const TString& /*name*/, const TVec2& /*position*/) override {}

  // Where the picture's top-left corner sits relative to the position.
  virtual TVec2 GetImageOffset() const { return TVec2(); }
  // Gives the sprite the texture; answers false.
  virtual bool SetSpriteTexture(const std::shared_ptr<TTexture>& texture);
  // Reads the description table (hides the entity and registers it with the
  // time context). Missing parts leave their state as it was.
  virtual void LoadFromTable(const TLuaTable& table);

  const TSpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(const TSpritePtr& sprite) { sprite_ = sprite; }
  bool IsHotSpotVisible() const { return hot_spot_visible_; }
  bool IsCollisionVisible() const { return collision_visible_; }

  // A sprite's pixel test with a neutral drawing record; false without one.
  static bool SpriteHit(const TSpritePtr& sprite, const TPoint& point);
  // The identity record at (0, 0).
  static TDrawParams NeutralParams() { return TDrawParams(TVec2(), 1.0f, 1.0f, 0); }

 protected:
  explicit CustomEntity2D(const TString& asset_name) : KVEntity2D(asset_name) {}

  TSpritePtr sprite_;
  bool hot_spot_visible_ = false;
  bool collision_visible_ = false;
};
