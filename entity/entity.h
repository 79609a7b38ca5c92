#pragma once
// KVEntity: the base of every entity: a named object with children, a
// visibility flag, a tint, a scale and a mirror flag, and the virtual
// operations through which the game screen, the contexts and the HUD drive
// entities. Most operations are hooks with neutral answers that KVEntity2D
// and the concrete entities fill in. Its placement kind decides which list
// of the collision context holds it.
//
// Children and the parent are weak references: a child that is gone is
// skipped and dropped, a parent that is gone counts as none.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/render/draw_params.h"
#include "entity/asset_config.h"
#include "entity/dimension_2d.h"

class KVCollisionObject2D;

class KVEntity : public OXU::KVAssetConfig {
 public:
  static KVClassId ClassId();
  const char* GetClassName() const override { return "KVEntity"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || id == KVAssetConfig::ClassId(); }
  ~KVEntity() override;

  void ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) override;
  // Only the tint: parent and kind are not restored here.
  void RestoreState(const KVEntityState& state) override;
  // Then moves (or glides) to the placement's point and takes its mirror.
  void SelectPlacement(int32_t index) override;
  // Moves the entity between the collision context's lists.
  void SetPlacementKind(int32_t kind) override;
  void AttachToParent(const TString& parent_name) override;
  void DetachFromParent() override;
  void SaveState(KVEntityState& state) override;
  void PropagateToParent() override;

  virtual void Draw(const TDrawParams& /*params*/) {}
  virtual void DrawCollisionRect() {}
  virtual void ResetState() {}
  // Draw the children whose display-on-top flag is set, or clear.
  virtual void DrawChildrenOnTop(const TDrawParams& params);
  virtual void DrawChildrenBelow(const TDrawParams& params);
  virtual TVec2 GetPosition() const = 0;
  virtual void SetPosition(const TVec2& /*point*/) {}
  virtual bool OnMouseUp(const TPoint& /*point*/) { return false; }
  virtual bool OnMouseDown(const TPoint& /*point*/) { return true; }
  virtual bool OnMouseMove(const TPoint& /*point*/) { return false; }
  virtual bool OnMouseHover(const TPoint& /*point*/) { return false; }
  virtual bool OnMouseLeave(const TPoint& /*point*/) { return false; }
  virtual bool OnDrag(const TPoint& /*point*/) { return false; }
  virtual bool OnDrop(const std::shared_ptr<KVEntity>& /*dropped*/, const TPoint& /*point*/) { return false; }
  virtual bool HitTest(const TPoint& /*point*/) { return false; }
  virtual bool IsPicked(const TPoint& /*point*/) { return false; }
  // One frame of path walking; true when there was somewhere to go.
  virtual bool FollowPath(int32_t /*elapsed_ms*/) { return false; }
  // target: the entity given to MoveTo, on the last waypoint only.
  virtual bool OnWaypointReached(const std::shared_ptr<KVEntity>& /*target*/) { return true; }
  virtual void Update(int32_t /*elapsed_ms*/) {}
  virtual void UpdateScreenPosition() {}
  virtual void MoveTo(const std::shared_ptr<KVEntity>& /*target*/, const TVec2& /*point*/) {}
  virtual void SetCurrentFrame(int32_t /*frame*/) {}
  virtual void StopAnimation() {}
  virtual void SetVisible(bool visible) { visible_ = visible; }
  virtual void PauseAnimation(bool /*paused*/) {}
  virtual void SetGrabOffset(const TVec2& offset) { grab_offset_ = offset; }
  virtual void SetTint(int32_t red, int32_t green, int32_t blue, int32_t alpha);
  virtual void SetScale(float width, float height) { scale_ = {width, height}; }
  virtual std::shared_ptr<KVCollisionObject2D> GetCollisionRect() { return nullptr; }
  virtual TVec2 GetGrabOffset() const { return grab_offset_; }
  virtual TString GetAnimationName() const { return TString(); }
  virtual std::shared_ptr<KVCollisionObject2D> GetHotSpot() { return nullptr; }
  virtual bool IsAnimated() const { return false; }
  virtual void PlayAnimation(const TString& /*name*/) {}
  // Makes child a child of this entity; refuses this entity and its
  // ancestors, so the tree stays a tree.
  virtual void AddChild(const std::shared_ptr<KVEntity>& child, bool display_on_top);
  virtual void RemoveChild(const std::shared_ptr<KVEntity>& child);
  virtual void SetFlipped(bool flipped) { flipped_ = flipped; }
  virtual void UpdateAnimationQueue() {}

  const TString& GetAssetName() const { return asset_name_; }
  // The live children in the order added.
  std::vector<std::shared_ptr<KVEntity>> GetChildren();
  bool IsTemplateRegistered() const { return template_registered_; }
  bool IsVisible() const { return visible_; }
  bool IsFlipped() const { return flipped_; }
  bool IsHotSpotActive() const { return hot_spot_active_; }
  void SetHotSpotActive(bool active) { hot_spot_active_ = active; }
  int32_t GetTintRed() const { return tint_red_; }
  int32_t GetTintGreen() const { return tint_green_; }
  int32_t GetTintBlue() const { return tint_blue_; }
  int32_t GetTintAlpha() const { return tint_alpha_; }
  const DDimension2D<float>& GetScale() const { return scale_; }
  bool IsGliding() const { return gliding_; }

  // This entity's own shared pointer (empty while none exists).
  std::shared_ptr<KVEntity> SharedEntity();

 protected:
  explicit KVEntity(const TString& asset_name);

  TString asset_name_;
  std::vector<std::weak_ptr<KVEntity>> children_;
  bool template_registered_ = false;
  TVec2 grab_offset_;
  TVec2 glide_target_;
  TVec2 glide_velocity_;
  float glide_factor_ = 0.0f;
  bool gliding_ = false;
  bool hot_spot_active_ = true;
  int32_t tint_red_ = 255;
  int32_t tint_green_ = 255;
  int32_t tint_blue_ = 255;
  int32_t tint_alpha_ = 255;
  DDimension2D<float> scale_{1.0f, 1.0f};
  bool visible_ = true;
  bool flipped_ = false;

 private:
  // Calls Draw on the live children with that display-on-top flag.
  void DrawChildren(const TDrawParams& params, bool on_top);
  bool IsSelfOrAncestor(const KVEntity* entity) const;
};

// The object as an entity when it is one (IsKindOf with KVEntity's id),
// else empty; shares ownership with the object's own pointers.
std::shared_ptr<KVEntity> CastToEntity(const std::shared_ptr<OXU::KVAssetConfig>& object);
