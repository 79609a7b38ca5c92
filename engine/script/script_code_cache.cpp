/*
 * Lookups and registrations go through two replaceable function pointers, which start out on a
 * process-wide map of weak pointers. The map drops a dead entry when its name is looked up.
 */
#include "engine/script/script_code_cache.h"

#include <map>

#include "engine/script/script_code.h"

namespace {

std::map<TString, std::weak_ptr<TScriptCode>>& BuiltInMap() {
  static std::map<TString, std::weak_ptr<TScriptCode>> map;
  return map;
}

std::shared_ptr<TScriptCode> BuiltInFind(const TString& name) {
  auto& map = BuiltInMap();
  auto found = map.find(name);
  if (found == map.end()) return nullptr;
  std::shared_ptr<TScriptCode> code = found->second.lock();
  // The last owner is gone, so the lookup counts as a miss.
  if (!code) map.erase(found);
  return code;
}

void BuiltInAdd(const TString& name, const std::shared_ptr<TScriptCode>& code) {
  BuiltInMap()[name] = code;
}

TScriptCodeFind g_find = BuiltInFind;
TScriptCodeAdd g_add = BuiltInAdd;

}  // namespace

std::shared_ptr<TScriptCode> FindScriptCode(const TString& name) { return g_find(name); }

void AddScriptCode(const TString& name, const std::shared_ptr<TScriptCode>& code) {
  g_add(name, code);
}

void SetScriptCodeStore(TScriptCodeFind find, TScriptCodeAdd add) {
  // Each null falls back separately: passing a find alone leaves registration on the built-in map.
  g_find = find ? find : BuiltInFind;
  g_add = add ? add : BuiltInAdd;
}

void ClearScriptCodeCache() { BuiltInMap().clear(); }
