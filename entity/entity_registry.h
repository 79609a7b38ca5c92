#pragma once
// KVEntityRegistry: the process-wide map from a label to an entity, through
// which entities find their parent by name. It starts out absent and is
// made by the first registration; entities enter it only by an explicit
// Register. It keeps no entity alive: an entry whose entity is gone counts
// as not registered.
#include <map>
#include <memory>

#include "engine/foundation/tstring.h"

class KVEntity;

class KVEntityRegistry {
 public:
  // Registers the entity under its label, replacing an earlier entity of
  // that label; an empty label or entity is refused (false, traced).
  static bool Register(const std::shared_ptr<KVEntity>& entity);
  // The live entity of that label; empty when the registry is absent or
  // holds none.
  static std::shared_ptr<KVEntity> Find(const TString& label);
  // PauseAnimation (paused) on every live entry, in label order.
  static void PauseAll(bool paused);
  static bool Exists();
  // Drops the registry; the next registration makes a new one.
  static void Reset();

 private:
  std::map<TString, std::weak_ptr<KVEntity>> entries_;
};
