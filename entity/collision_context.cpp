#include "entity/collision_context.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entity/collision_object_2d.h"
#include "entity/entity.h"

namespace {

constinit std::shared_ptr<KVCollisionContext> g_collision_context;

// y as a sort key: NaN gets a fixed place (last), so the order stays strict
// and such an entity is still drawn.
float DepthKey(const KVEntity& entity) {
  const float y = entity.GetPosition().y;
  return std::isnan(y) ? std::numeric_limits<float>::infinity() : y;
}

// Drops the first occurrence; false when there is none.
template <typename List>
bool EraseFirst(List& list, const std::shared_ptr<KVEntity>& entity) {
  auto it = std::find(list.begin(), list.end(), entity);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

std::shared_ptr<KVCollisionContext> KVCollisionContext::Instance() {
  if (!g_collision_context) g_collision_context.reset(new KVCollisionContext());
  return g_collision_context;
}

void KVCollisionContext::Reset() { g_collision_context.reset(); }

KVClassId KVCollisionContext::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVCollisionContext::~KVCollisionContext() = default;

// ---------------------------------------------------------------------------
// Lists

void KVCollisionContext::AddSortedEntity(const std::shared_ptr<KVEntity>& entity) {
  if (!entity) return;
  depth_.push_back(entity);
  SortDepthList();
  MarkDirtyAndRebuild();
}

void KVCollisionContext::RemoveSortedEntity(const std::shared_ptr<KVEntity>& entity) {
  if (!EraseFirst(depth_, entity)) {
    dirty_ = true;
    return;
  }
  SortDepthList();
  MarkDirtyAndRebuild();
}

void KVCollisionContext::AddDynamicEntity(const std::shared_ptr<KVEntity>& entity) {
  if (!entity) return;
  moving_.push_back(entity);
  MarkDirtyAndRebuild();
}

void KVCollisionContext::RemoveDynamicEntity(const std::shared_ptr<KVEntity>& entity) {
  if (EraseFirst(moving_, entity)) {
    MarkDirtyAndRebuild();
  } else {
    dirty_ = true;
  }
}

void KVCollisionContext::AddLayeredEntity(const std::shared_ptr<KVEntity>& entity) {
  if (entity && std::find(layered_.begin(), layered_.end(), entity) == layered_.end()) layered_.push_back(entity);
}

void KVCollisionContext::RemoveLayeredEntity(const std::shared_ptr<KVEntity>& entity) {
  EraseFirst(layered_, entity);
}

void KVCollisionContext::ClearLayeredEntities() { layered_.clear(); }

void KVCollisionContext::AddObstacle(const std::shared_ptr<KVCollisionObject2D>& obstacle) {
  if (obstacle) obstacles_.push_back(obstacle);
}

void KVCollisionContext::ClearObstacles() { obstacles_.clear(); }

void KVCollisionContext::Save(KVCollisionSnapshot& snapshot) const {
  snapshot.moving = moving_;
  snapshot.depth = depth_;
  snapshot.layered = layered_;
  snapshot.obstacles = obstacles_;
  snapshot.draw_order = draw_order_;
}

void KVCollisionContext::Restore(const KVCollisionSnapshot& snapshot) {
  moving_ = snapshot.moving;
  depth_ = snapshot.depth;
  layered_ = snapshot.layered;
  obstacles_ = snapshot.obstacles;
  draw_order_ = snapshot.draw_order;
}

// ---------------------------------------------------------------------------
// Draw order

void KVCollisionContext::SortDepthList() {
  // A kind-0 entity that moves keeps its place until the list next changes.
  std::vector<std::pair<float, std::shared_ptr<KVEntity>>> keyed;
  keyed.reserve(depth_.size());
  for (std::shared_ptr<KVEntity>& entity : depth_) {
    const float key = DepthKey(*entity);
    keyed.emplace_back(key, std::move(entity));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) depth_[i] = std::move(keyed[i].second);
}

void KVCollisionContext::MarkDirtyAndRebuild() {
  dirty_ = true;
  RebuildDrawOrder();
}

void KVCollisionContext::RebuildDrawOrder() {
  if (!dirty_ && !draw_order_.empty()) return;
  // The moving queue ordered by whole-pixel y, in queue order within a row.
  struct Moving {
    float row;
    float y;
    const std::shared_ptr<KVEntity>* entity;
  };
  std::vector<Moving> moving;
  moving.reserve(moving_.size());
  for (const std::shared_ptr<KVEntity>& entity : moving_) {
    const float y = DepthKey(*entity);
    moving.push_back(Moving{std::trunc(y), y, &entity});
  }
  std::stable_sort(moving.begin(), moving.end(), [](const Moving& a, const Moving& b) { return a.row < b.row; });

  // Merged into the depth list: a moving entity goes before the first depth
  // entity whose y is greater than its own (the depth entity first on equal
  // y).
  draw_order_.clear();
  draw_order_.reserve(depth_.size() + moving.size());
  size_t next = 0;
  for (const std::shared_ptr<KVEntity>& entity : depth_) {
    const float y = DepthKey(*entity);
    while (next < moving.size() && moving[next].y < y) draw_order_.push_back(*moving[next++].entity);
    draw_order_.push_back(entity);
  }
  while (next < moving.size()) draw_order_.push_back(*moving[next++].entity);
}

// ---------------------------------------------------------------------------
// Frame

void KVCollisionContext::Step(int32_t elapsed_ms) {
  dirty_ = false;
  if (elapsed_ms == 0) return;
  // Walkers may leave the queue, add to it or reset the context: walk the
  // entities taken before the first step, and keep this context alive.
  const std::shared_ptr<KVCollisionContext> self = shared_from_this();
  const std::deque<std::shared_ptr<KVEntity>> walking = moving_;
  for (const std::shared_ptr<KVEntity>& entity : walking) {
    if (entity->FollowPath(elapsed_ms)) dirty_ = true;
  }
  RebuildDrawOrder();
}

void KVCollisionContext::Draw(const TDrawParams& params) {
  const std::shared_ptr<KVCollisionContext> self = shared_from_this();
  const std::vector<std::shared_ptr<KVEntity>> order = draw_order_;
  const std::vector<std::shared_ptr<KVEntity>> layered = layered_;
  for (const std::shared_ptr<KVEntity>& entity : order) entity->Draw(params);
  for (const std::shared_ptr<KVEntity>& entity : layered) entity->Draw(params);
}
