#pragma once
// KVEntity2D: an entity with a place on the screen. Its local position is
// relative to its parent; the screen position follows from it through the
// anchor mode and the parent's screen position. It walks queued waypoints
// at a fixed speed, glides toward a newly selected placement, and carries a
// hot spot for hit tests and a collision rectangle that follow its screen
// position. It draws nothing itself: the concrete entities draw and give
// their width and height.
//
// Units: float pixels with y growing downward, pixels per second,
// milliseconds, radians.
#include <cstdint>
#include <memory>

#include "entity/entity.h"
#include "entity/path.h"

// Anchor modes: which point of the image the local position names.
enum KVAnchor : int32_t {
  kAnchorTopLeft = 0,
  kAnchorTopRight = 1,
  kAnchorBottomLeft = 2,
  kAnchorBottomRight = 3,
  kAnchorMiddleLeft = 4,
  kAnchorMiddleRight = 5,
  kAnchorTopCentre = 6,
  kAnchorBottomCentre = 7,
  kAnchorCentre = 8,
};

class KVEntity2D : public KVEntity {
 public:
  static KVClassId ClassId();
  const char* GetClassName() const override { return "KVEntity2D"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || KVEntity::IsKindOf(id); }
  ~KVEntity2D() override;

  // The local position.
  TVec2 GetPosition() const override { return local_position_; }
  // Places this entity and then every child again, so the subtree follows.
  void SetPosition(const TVec2& point) override;
  void UpdateScreenPosition() override;
  // Grabs the entity at the point.
  bool OnMouseDown(const TPoint& point) override;
  // Moves the grabbed point to the point.
  bool OnDrag(const TPoint& point) override;
  // Whether the hot spot holds the point; false when invisible or without one.
  bool HitTest(const TPoint& point) override;
  bool FollowPath(int32_t elapsed_ms) override;
  // The placement glide: one step per call, whatever the elapsed time.
  void Update(int32_t elapsed_ms) override;
  // Queues the collision context's path from the last queued waypoint (or
  // the local position) to the point, ending with a waypoint for target.
  void MoveTo(const std::shared_ptr<KVEntity>& target, const TVec2& point) override;
  void DrawCollisionRect() override;
  std::shared_ptr<KVCollisionObject2D> GetCollisionRect() override { return collision_rect_; }
  std::shared_ptr<KVCollisionObject2D> GetHotSpot() override { return hot_spot_; }
  void SaveState(KVEntityState& state) override;
  void RestoreState(const KVEntityState& state) override;

  virtual void LoadImage(const TString& name, const TVec2& position) = 0;
  virtual void DrawHotSpot();
  virtual float GetRotation() const { return rotation_; }
  virtual TVec2 GetLocalPosition() const { return local_position_; }
  virtual TVec2 GetPivot() const { return pivot_; }
  // Adds the parent's screen position; no change without a parent.
  virtual void AddParentOffset(TVec2& point) const;
  virtual void SetAnchor(int32_t anchor) { anchor_ = anchor; }
  virtual void SetPivot(const TVec2& pivot) { pivot_ = pivot; }
  virtual void ComputeScreenPosition();
  virtual void Rotate(float angle) { rotation_ += angle; }
  // Whole pixels.
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  virtual void SetFrame(int32_t frame) { frame_ = frame; }
  virtual int32_t GetFrame() const { return frame_; }
  // The direction of each path step, and the end of the path.
  virtual void OnMoveUp() {}
  virtual void OnMoveDown() {}
  virtual void OnMoveLeft() {}
  virtual void OnMoveRight() {}
  virtual void OnPathFinished() {}

  const TVec2& GetScreenPosition() const { return screen_position_; }
  int32_t GetAnchor() const { return anchor_; }
  float GetSpeed() const { return speed_; }
  void SetSpeed(float pixels_per_second) { speed_ = pixels_per_second; }
  const KVWaypointQueue& GetWaypoints() const { return waypoints_; }
  void SetCollisionRect(const std::shared_ptr<KVCollisionObject2D>& rect) { collision_rect_ = rect; }
  void SetHotSpot(const std::shared_ptr<KVCollisionObject2D>& hot_spot) { hot_spot_ = hot_spot; }

 protected:
  explicit KVEntity2D(const TString& asset_name) : KVEntity(asset_name) {}

  TVec2 screen_position_;
  TVec2 local_position_;
  float speed_ = 100.0f;
  TVec2 pivot_;
  float rotation_ = 0.0f;
  KVWaypointQueue waypoints_;
  std::shared_ptr<KVCollisionObject2D> collision_rect_;
  std::shared_ptr<KVCollisionObject2D> hot_spot_;
  int32_t anchor_ = kAnchorTopLeft;
  int32_t frame_ = 0;
};
