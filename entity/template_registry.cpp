/*
 * Every method works on one file-level instance, made by the first addition that is not null.
 * Additions prune expired entries and reads skip them. A reset drops the whole list, after which
 * the next addition starts a new one.
 */
#include "entity/template_registry.h"

#include <algorithm>

#include "entity/entity.h"

namespace {

std::unique_ptr<KVTemplateRegistry> g_template_registry;

}  // namespace

void KVTemplateRegistry::Add(const std::shared_ptr<KVEntity>& entity) {
  if (!entity) return;
  if (!g_template_registry) g_template_registry = std::make_unique<KVTemplateRegistry>();
  std::vector<std::weak_ptr<KVEntity>>& entries = g_template_registry->entries_;
  std::erase_if(entries, [](const std::weak_ptr<KVEntity>& e) { return e.expired(); });
  for (const std::weak_ptr<KVEntity>& e : entries) {
    if (e.lock() == entity) return;
  }
  entries.push_back(entity);
}

void KVTemplateRegistry::Remove(const KVEntity* entity) {
  if (!g_template_registry) return;
  std::vector<std::weak_ptr<KVEntity>>& entries = g_template_registry->entries_;
  // An expired entry locks to null, so a null argument erases the first dead entry. A live entity
  // can match only once, since Add refuses duplicates.
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const std::weak_ptr<KVEntity>& e) { return e.lock().get() == entity; });
  if (it != entries.end()) entries.erase(it);
}

std::vector<std::shared_ptr<KVEntity>> KVTemplateRegistry::Entities() {
  std::vector<std::shared_ptr<KVEntity>> live;
  if (!g_template_registry) return live;
  for (const std::weak_ptr<KVEntity>& e : g_template_registry->entries_) {
    if (std::shared_ptr<KVEntity> entity = e.lock()) live.push_back(std::move(entity));
  }
  return live;
}

bool KVTemplateRegistry::Exists() { return g_template_registry != nullptr; }

void KVTemplateRegistry::Reset() { g_template_registry.reset(); }
