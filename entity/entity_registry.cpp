/*
 * Holds weak references to entities by label in one map made on demand, so a lookup has to lock an
 * entry before use, and a dead entry stays until its label is registered again or Reset drops the
 * map.
 */
#include "entity/entity_registry.h"

#include <vector>

#include "engine/foundation/trace_log.h"
#include "entity/entity.h"

namespace {

std::unique_ptr<KVEntityRegistry> g_entity_registry;

}  // namespace

bool KVEntityRegistry::Register(const std::shared_ptr<KVEntity>& entity) {
  if (!entity || entity->GetLabel().IsEmpty()) {
    TraceLog("Entity registry: an entity without a label cannot be registered");
    return false;
  }
  if (!g_entity_registry) g_entity_registry = std::make_unique<KVEntityRegistry>();
  g_entity_registry->entries_[entity->GetLabel()] = entity;
  return true;
}

std::shared_ptr<KVEntity> KVEntityRegistry::Find(const TString& label) {
  if (!g_entity_registry) return nullptr;
  auto it = g_entity_registry->entries_.find(label);
  return it == g_entity_registry->entries_.end() ? nullptr : it->second.lock();
}

void KVEntityRegistry::PauseAll(bool paused) {
  if (!g_entity_registry) return;
  // A paused entity may register or drop others: walk the entities taken
  // before the first call.
  std::vector<std::shared_ptr<KVEntity>> entities;
  for (const auto& [label, entry] : g_entity_registry->entries_) {
    // The strong references gathered here keep every collected entity alive until the second loop
    // ends, even when an earlier PauseAnimation call releases its last other owner; entries that
    // are already dead are skipped.
    if (std::shared_ptr<KVEntity> entity = entry.lock()) entities.push_back(std::move(entity));
  }
  for (const std::shared_ptr<KVEntity>& entity : entities) entity->PauseAnimation(paused);
}

bool KVEntityRegistry::Exists() { return g_entity_registry != nullptr; }

void KVEntityRegistry::Reset() { g_entity_registry.reset(); }
