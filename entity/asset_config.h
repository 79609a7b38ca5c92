#pragma once
// OXU::KVAssetConfig: the root of every entity. It holds what an entity is
// before it is drawn: its label and ids, the placements it may take and the
// one selected, its parent and a saved-state record. KVEntity and
// KVEntity2D give the virtual operations their real behaviour.
//
// Objects of the layer live in shared pointers made by factories; each keeps
// a weak reference to itself to register with the contexts.
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "entity/class_id.h"
#include "entity/entity_state.h"
#include "entity/entity_template.h"
#include "entity/placement.h"

class KVEntity;

namespace OXU {

class KVAssetConfig : public std::enable_shared_from_this<KVAssetConfig> {
 public:
  KVAssetConfig(const KVAssetConfig&) = delete;
  KVAssetConfig& operator=(const KVAssetConfig&) = delete;

  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "KVAssetConfig"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }
  virtual ~KVAssetConfig();

  virtual void ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) = 0;
  virtual void QueueAnimation(const TString& /*name*/) {}
  // The stored state as last saved, not refreshed.
  virtual KVEntityState& GetState() { return state_; }
  virtual void RestoreState(const KVEntityState& state);
  // Takes entry index of the placement list; an index outside it does
  // nothing.
  virtual void SelectPlacement(int32_t index);
  virtual void SetPlacementKind(int32_t kind) { placement_kind_ = kind; }
  virtual void AttachToParent(const TString& /*parent_name*/) {}
  virtual void DetachFromParent() { parent_name_ = TString(); }
  virtual void Refresh() {}
  // Fills the record (overrides their own fields first, then the base's)
  // and keeps a copy as the stored state, so both agree afterwards.
  virtual void SaveState(KVEntityState& state);
  virtual void PropagateToParent() = 0;

  // Appends a placement without a parent; the kind comes from the
  // collision-context name (PlacementKindFromName). The reference stays
  // valid: entries are never removed.
  KVPlacement& AddPlacement(const TVec2& point, const TString& context_name);
  // Appends a child placement under the entity labelled parent_name.
  KVPlacement& AddChildPlacement(const TVec2& point, const TString& parent_name, bool display_on_top);
  const std::deque<KVPlacement>& GetPlacements() const { return placements_; }
  const KVPlacement& GetCurrentPlacement() const { return current_placement_; }
  int32_t GetSelectedPlacement() const { return selected_placement_; }
  bool HasPlacement(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < placements_.size(); }

  const TString& GetLabel() const { return label_; }
  void SetLabel(const TString& label) { label_ = label; }
  int32_t GetPlacementKind() const { return placement_kind_; }
  int32_t GetEntityClassId() const { return class_id_; }
  void SetEntityClassId(int32_t class_id) { class_id_ = class_id; }
  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  const TString& GetParentName() const { return parent_name_; }
  void SetParentName(const TString& name) { parent_name_ = name; }
  // Empty when there is none or it is gone: the entity does not keep its
  // parent alive.
  std::shared_ptr<KVEntity> GetParent() const { return parent_.lock(); }
  bool GetDisplayOnTop() const { return display_on_top_; }

 protected:
  KVAssetConfig() = default;

  // Only a parent's AddChild and RemoveChild set it, so that no cycle of
  // parents can form.
  void SetParent(const std::weak_ptr<KVEntity>& parent) { parent_ = parent; }

  std::deque<KVPlacement> placements_;
  KVPlacement current_placement_;
  TString label_;
  int32_t placement_kind_ = kPlacementNone;
  int32_t selected_placement_ = -1;
  int32_t class_id_ = -1;
  int32_t id_ = -1;
  TString parent_name_;
  std::weak_ptr<KVEntity> parent_;
  KVEntityState state_;
  bool display_on_top_ = true;
};

}  // namespace OXU
