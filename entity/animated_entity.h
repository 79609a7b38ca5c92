#pragma once
// AnimatedEntity: plays frame animations from the "game_animated/" folder
// through an animated sprite, with a queue of animation names. Its hot spot
// and collision rectangle cover the union of all frames, moved so that the
// frames' common rectangle has its top-left corner at the entity's position.
#include <deque>
#include <memory>

#include "engine/render/animated_sprite.h"
#include "entity/custom_entity_2d.h"

class AnimatedEntity : public CustomEntity2D {
 public:
  static constexpr const char* kFolder = "game_animated/";

  static KVClassId ClassId();
  const char* GetClassName() const override { return "AnimatedEntity"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || KVEntity::IsKindOf(id); }
  ~AnimatedEntity() override;

  // Loads the animation when the name is not empty; not positioned.
  static std::shared_ptr<AnimatedEntity> Create(const TString& animation_name);

  // Always inside the folder; the position is not used. A missing animation
  // leaves a sprite without texture and shapes of the empty rectangle.
  void LoadImage(const TString& name, const TVec2& position) override;
  // The union of all frames; 0 without a sprite or animation.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // Truncating toward zero.
  TVec2 GetImageOffset() const override;
  // The shapes sit at the screen position minus the image offset.
  void UpdateScreenPosition() override;
  void SetPosition(const TVec2& point) override;
  void SetFrame(int32_t frame) override;
  void SetCurrentFrame(int32_t frame) override;
  void StopAnimation() override;
  // The sprite and its children.
  void PauseAnimation(bool paused) override;
  // Never restarts the current name, even once it ended.
  void PlayAnimation(const TString& name) override;
  // Appended to the queue and played at once.
  void QueueAnimation(const TString& name) override;
  void UpdateAnimationQueue() override;
  TString GetAnimationName() const override { return current_animation_; }
  bool IsAnimated() const override { return true; }
  void ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) override;
  void SaveState(KVEntityState& state) override;
  void RestoreState(const KVEntityState& state) override;
  KVEntityState& GetState() override;

  virtual int32_t GetCurrentFrame() const;
  virtual int32_t GetFrameWidth() const;
  virtual int32_t GetFrameHeight() const;
  // Only while the sprite plays, and not its children.
  virtual void PauseIfPlaying(bool paused);
  virtual void ClearAnimationQueue() { queue_.clear(); }
  // With two names or more: drops the front one and plays the next.
  virtual void PlayNextQueued();

  const std::deque<TString>& GetAnimationQueue() const { return queue_; }

 protected:
  explicit AnimatedEntity(const TString& asset_name) : CustomEntity2D(asset_name) {}

 private:
  std::shared_ptr<TAnimatedSprite> AnimatedSprite() const { return CastToAnimatedSprite(sprite_); }
  // The union bounds of the played animation; the empty rectangle without.
  TRect UnionBounds() const;
  // The current frame's bounds; all 0 without an animation.
  TRect CurrentFrameBounds() const;
  // New shapes of the union's size at the screen position.
  void RemakeShapes();

  TString current_animation_;
  std::deque<TString> queue_;
};
