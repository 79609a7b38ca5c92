#pragma once
// KVCollisionContext: the process-wide scene of the entity layer. It holds
// the entities drawn directly (not by a parent) in three lists chosen by
// their placement kind: a depth list sorted by y, a moving queue of
// entities that walk paths, and a layered list drawn over everything. Each
// frame the game screen steps it (the moving entities walk) and draws it
// (the merged depth order, then the layered list). It also runs the path
// search that turns a move request into waypoints around obstacle shapes.
//
// The one instance sits in a global shared pointer, made on first use and
// dropped by Reset; the game resets it before the platform goes, so nothing
// is freed in static destruction.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/draw_params.h"
#include "entity/class_id.h"
#include "entity/path.h"

class KVCollisionObject2D;
class KVEntity;
class KVRay2D;

// The lists of a context, parked while another screen uses the layer. The
// entities are shared, not copied.
struct KVCollisionSnapshot {
  std::deque<std::shared_ptr<KVEntity>> moving;
  std::vector<std::shared_ptr<KVEntity>> depth;
  std::vector<std::shared_ptr<KVEntity>> layered;
  std::vector<std::shared_ptr<KVCollisionObject2D>> obstacles;
  std::vector<std::shared_ptr<KVEntity>> draw_order;
};

class KVCollisionContext : public std::enable_shared_from_this<KVCollisionContext> {
 public:
  // The path search ends after this many probes with a straight last leg,
  // so that no layout of obstacles can hold up a frame.
  static constexpr int kMaxPathProbes = 64;

  static std::shared_ptr<KVCollisionContext> Instance();
  // Drops the instance; the next Instance makes an empty one.
  static void Reset();

  KVCollisionContext(const KVCollisionContext&) = delete;
  KVCollisionContext& operator=(const KVCollisionContext&) = delete;
  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "KVCollisionContext"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }
  virtual ~KVCollisionContext();

  // The lists. Each works on the first occurrence of the entity.
  void AddSortedEntity(const std::shared_ptr<KVEntity>& entity);
  void RemoveSortedEntity(const std::shared_ptr<KVEntity>& entity);
  // The moving queue takes an entity as often as it is added.
  void AddDynamicEntity(const std::shared_ptr<KVEntity>& entity);
  void RemoveDynamicEntity(const std::shared_ptr<KVEntity>& entity);
  // The layered list holds an entity once.
  void AddLayeredEntity(const std::shared_ptr<KVEntity>& entity);
  void RemoveLayeredEntity(const std::shared_ptr<KVEntity>& entity);
  void ClearLayeredEntities();

  // The shapes the path search goes around; the game adds none.
  void AddObstacle(const std::shared_ptr<KVCollisionObject2D>& obstacle);
  void ClearObstacles();

  // One frame: every moving entity walks (nothing at 0 ms), then the draw
  // order is rebuilt when something moved.
  void Step(int32_t elapsed_ms);
  // Draws the depth order, then the layered list. Children are drawn by
  // their parents.
  void Draw(const TDrawParams& params);

  // Appends waypoints to the queue that lead, along the axes only, from
  // start (or from the queue's last waypoint) around the obstacles to the
  // path's point, and then the path itself. False when the search hit its
  // probe limit and the last leg runs straight from where it stopped; false,
  // queueing nothing, when the point or the start is not finite.
  bool BuildPath(const TVec2& start, KVWaypointQueue& waypoints, const std::shared_ptr<KVPath>& path);
  // Whether the probe meets an obstacle; the nearest hit is kept (the first
  // obstacle among equals).
  bool FindPathObstacle(const std::shared_ptr<KVRay2D>& probe);
  // Takes a hit more than 1 pixel away and nearer than the best so far.
  bool RecordHit(float distance, const TVec2& point);

  void Save(KVCollisionSnapshot& snapshot) const;
  void Restore(const KVCollisionSnapshot& snapshot);

  const std::deque<std::shared_ptr<KVEntity>>& GetMovingQueue() const { return moving_; }
  const std::vector<std::shared_ptr<KVEntity>>& GetDepthList() const { return depth_; }
  const std::vector<std::shared_ptr<KVEntity>>& GetLayeredList() const { return layered_; }
  const std::vector<std::shared_ptr<KVEntity>>& GetDrawOrder() const { return draw_order_; }
  const std::vector<std::shared_ptr<KVCollisionObject2D>>& GetObstacles() const { return obstacles_; }
  bool IsDirty() const { return dirty_; }
  float GetBestHitDistance() const { return best_hit_distance_; }
  const TVec2& GetHitPoint() const { return hit_point_; }
  const std::shared_ptr<KVCollisionObject2D>& GetHitObject() const { return hit_object_; }

 private:
  KVCollisionContext() = default;

  void SortDepthList();
  // The depth list merged with the moving queue ordered by whole-pixel y;
  // only when dirty or when the order is empty.
  void RebuildDrawOrder();
  void MarkDirtyAndRebuild();

  std::deque<std::shared_ptr<KVEntity>> moving_;
  std::vector<std::shared_ptr<KVEntity>> depth_;
  std::vector<std::shared_ptr<KVEntity>> layered_;
  std::vector<std::shared_ptr<KVCollisionObject2D>> obstacles_;
  std::vector<std::shared_ptr<KVEntity>> draw_order_;
  bool dirty_ = true;
  float best_hit_distance_ = 1e9f;
  TVec2 hit_point_;
  std::shared_ptr<KVCollisionObject2D> hit_object_;
};
