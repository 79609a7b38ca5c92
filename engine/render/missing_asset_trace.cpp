/*
 * Keeps each reported pair of kind and name until the process ends, so one name can be traced once
 * as each kind.
 */
#include "engine/render/missing_asset_trace.h"

#include <set>
#include <utility>

#include "engine/foundation/trace_log.h"

void TraceMissingAsset(TMissingAssetKind kind, const TString& name) {
  static std::set<std::pair<TMissingAssetKind, TString>> traced;
  if (!traced.emplace(kind, name).second) return;
  TraceLog(kind == TMissingAssetKind::kTexture ? "Texture asset not found: %s" : "Animated texture asset not found: %s",
           name.CStr());
}
