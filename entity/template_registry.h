#pragma once
// KVTemplateRegistry: the process-wide list of entities that a template
// marked as template-registered, in the order they joined. It starts out
// absent and is made by the first addition; it keeps no entity alive.
#include <memory>
#include <vector>

class KVEntity;

class KVTemplateRegistry {
 public:
  // Appends the entity unless it is already listed.
  static void Add(const std::shared_ptr<KVEntity>& entity);
  // Drops the first entry of the entity.
  static void Remove(const KVEntity* entity);
  // The live entries in order; empty while the registry is absent.
  static std::vector<std::shared_ptr<KVEntity>> Entities();
  static bool Exists();
  static void Reset();

 private:
  std::vector<std::weak_ptr<KVEntity>> entries_;
};
