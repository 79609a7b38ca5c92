/*
 * Placements are appended to a list, and SelectPlacement copies one entry out and applies its
 * kind, parent and display flag. Kind and parent go through virtual calls, so derived classes can
 * react to the change. SaveState and RestoreState carry the kind and parent name through a state
 * record.
 */
#include "entity/asset_config.h"

#include "engine/foundation/trace_log.h"

// Matching is exact; an empty or unknown name falls through to depth placement.
int32_t PlacementKindFromName(const TString& name) {
  if (name == TString("dynamic")) return kPlacementDynamic;
  if (name == TString("layered")) return kPlacementLayered;
  return kPlacementDepth;
}

namespace OXU {

KVClassId KVAssetConfig::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVAssetConfig::~KVAssetConfig() = default;

void KVAssetConfig::RestoreState(const KVEntityState& state) {
  // An empty parent name leaves the present parent alone instead of detaching from it.
  if (!state.parent_name.IsEmpty()) AttachToParent(state.parent_name);
  SetPlacementKind(state.placement_kind);
}

void KVAssetConfig::SelectPlacement(int32_t index) {
  if (index < 0) return;
  if (!HasPlacement(index)) {
    TraceLog("Entity %s has no placement %d", label_.CStr(), index);
    return;
  }
  current_placement_ = placements_[index];
  SetPlacementKind(current_placement_.kind);
  if (current_placement_.parent_name.IsEmpty()) {
    DetachFromParent();
  } else {
    AttachToParent(current_placement_.parent_name);
  }
  display_on_top_ = current_placement_.display_on_top;
  // Written last, so overrides called above still see the previous index.
  selected_placement_ = index;
}

void KVAssetConfig::SaveState(KVEntityState& state) {
  state.placement_kind = placement_kind_;
  state.parent_name = parent_name_;
  state_ = state;
}

KVPlacement& KVAssetConfig::AddPlacement(const TVec2& point, const TString& context_name) {
  KVPlacement& entry = placements_.emplace_back();
  entry.point = point;
  entry.kind = PlacementKindFromName(context_name);
  return entry;
}

KVPlacement& KVAssetConfig::AddChildPlacement(const TVec2& point, const TString& parent_name, bool display_on_top) {
  KVPlacement& entry = placements_.emplace_back();
  entry.point = point;
  entry.parent_name = parent_name;
  entry.kind = kPlacementChild;
  entry.display_on_top = display_on_top;
  return entry;
}

}  // namespace OXU
