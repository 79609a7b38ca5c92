/*
 * Keeps an entity's placement, tint and place in the parent-child tree consistent with the
 * registries and collision lists that refer to it. Templates choose a placement, which moves the
 * entity at once or sets up a glide. Parent links change through AddChild and RemoveChild, which
 * update both ends together. Much of this needs the entity to be held by a shared pointer, since
 * lists and links are given that pointer.
 */
#include "entity/entity.h"

#include <algorithm>

#include "engine/foundation/trace_log.h"
#include "entity/collision_context.h"
#include "entity/entity_registry.h"
#include "entity/template_registry.h"

KVClassId KVEntity::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVEntity::KVEntity(const TString& asset_name) : asset_name_(asset_name) {}

KVEntity::~KVEntity() = default;

// weak_from_this yields an empty pointer for an unshared entity, where shared_from_this would
// throw.
std::shared_ptr<KVEntity> KVEntity::SharedEntity() { return CastToEntity(weak_from_this().lock()); }

std::shared_ptr<KVEntity> CastToEntity(const std::shared_ptr<OXU::KVAssetConfig>& object) {
  // The kind check is what makes the static cast below valid.
  if (!object || !object->IsKindOf(KVEntity::ClassId())) return nullptr;
  return std::static_pointer_cast<KVEntity>(object);
}

// ---------------------------------------------------------------------------
// Placement and state

void KVEntity::ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& entity_template) {
  if (!entity_template) return;
  template_registered_ = entity_template->template_registered;
  if (template_registered_) {
    KVTemplateRegistry::Add(SharedEntity());
  } else {
    KVTemplateRegistry::Remove(this);
  }
  // An index outside the list selects nothing, so it starts no glide either.
  if (entity_template->placement_index != selected_placement_ && HasPlacement(entity_template->placement_index)) {
    // Set before SelectPlacement, which reads the flag to choose between gliding and jumping.
    gliding_ = entity_template->gliding;
    if (gliding_) glide_factor_ = entity_template->glide_factor;
    SelectPlacement(entity_template->placement_index);
  }
  SetVisible(entity_template->visible);
}

void KVEntity::RestoreState(const KVEntityState& state) {
  SetTint(state.tint_red, state.tint_green, state.tint_blue, state.tint_alpha);
}

void KVEntity::SelectPlacement(int32_t index) {
  KVAssetConfig::SelectPlacement(index);
  if (!HasPlacement(index)) return;
  if (gliding_) {
    glide_target_ = current_placement_.point;
    // This is the whole remaining way, not yet scaled by glide_factor_: from (10, 10) to (110, 60)
    // it is (100, 50).
    glide_velocity_ = glide_target_ - GetPosition();
  } else {
    SetPosition(current_placement_.point);
  }
  SetFlipped(current_placement_.flip_horizontal);
}

void KVEntity::SetPlacementKind(int32_t kind) {
  const int32_t old_kind = placement_kind_;
  // The old list is left before the new one is joined, so the entity is not held under two kinds.
  // Setting the same kind again touches no list.
  if (kind != old_kind) {
    const std::shared_ptr<KVEntity> self = SharedEntity();
    if (!self && (kind != kPlacementNone || old_kind != kPlacementNone)) {
      TraceLog("Entity %s is not held by a shared pointer: no collision list", label_.CStr());
    }
    if (old_kind == kPlacementChild) {
      // Leaving the child kind means leaving the parent. The reverse does not hold: taking the
      // child kind attaches nothing here, as AttachToParent does that.
      DetachFromParent();
    } else if (self) {
      KVCollisionContext& context = *KVCollisionContext::Instance();
      if (old_kind == kPlacementDepth) context.RemoveSortedEntity(self);
      if (old_kind == kPlacementDynamic) context.RemoveDynamicEntity(self);
      if (old_kind == kPlacementLayered) context.RemoveLayeredEntity(self);
    }
    if (self) {
      KVCollisionContext& context = *KVCollisionContext::Instance();
      if (kind == kPlacementDepth) context.AddSortedEntity(self);
      if (kind == kPlacementDynamic) context.AddDynamicEntity(self);
      if (kind == kPlacementLayered) context.AddLayeredEntity(self);
    }
  }
  // Stored even for an unshared entity, which then has the kind without being in the matching
  // list.
  placement_kind_ = kind;
}

void KVEntity::SaveState(KVEntityState& state) {
  state.tint_red = tint_red_;
  state.tint_green = tint_green_;
  state.tint_blue = tint_blue_;
  state.tint_alpha = tint_alpha_;
  KVAssetConfig::SaveState(state);
}

void KVEntity::SetTint(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  tint_red_ = red;
  tint_green_ = green;
  tint_blue_ = blue;
  tint_alpha_ = alpha;
}

// ---------------------------------------------------------------------------
// The tree

void KVEntity::PropagateToParent() {
  // Climbs to the root by recursion and does nothing else; a subclass adds its own work by
  // overriding it.
  if (std::shared_ptr<KVEntity> parent = GetParent()) parent->PropagateToParent();
}

void KVEntity::AttachToParent(const TString& parent_name) {
  if (parent_name == parent_name_) return;
  // The old parent is left before the new one is looked up, so an unknown name leaves the entity
  // with no parent.
  if (!parent_name_.IsEmpty()) DetachFromParent();
  std::shared_ptr<KVEntity> parent = KVEntityRegistry::Find(parent_name);
  if (!parent) {
    TraceLog("Entity %s: no registered parent %s", label_.CStr(), parent_name.CStr());
    return;
  }
  parent->AddChild(SharedEntity(), display_on_top_);
}

void KVEntity::DetachFromParent() {
  // Copied because the member is cleared on the next line, while the lookup below still needs the
  // name.
  const TString old_name = parent_name_;
  parent_name_ = TString();
  if (old_name.IsEmpty()) return;
  // The parent this entity knows stands in when its label is not registered,
  // so a child never stays in the list of a parent it left.
  std::shared_ptr<KVEntity> parent = KVEntityRegistry::Find(old_name);
  if (!parent) parent = GetParent();
  if (parent) parent->RemoveChild(SharedEntity());
}

bool KVEntity::IsSelfOrAncestor(const KVEntity* entity) const {
  std::vector<const KVEntity*> seen;
  for (const KVEntity* at = this; at; at = at->parent_.lock().get()) {
    // The walk starts at this entity, so it also catches an entity added to itself. If A is the
    // parent of B and B of C, asking C about A answers true, and C cannot take A as a child.
    if (at == entity) return true;
    // A parent chain never loops, as AddChild refuses cycles; this only
    // bounds the walk.
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) return false;
    seen.push_back(at);
  }
  return false;
}

void KVEntity::AddChild(const std::shared_ptr<KVEntity>& child, bool display_on_top) {
  if (!child) return;
  const std::shared_ptr<KVEntity> self = SharedEntity();
  // An entity is never both parent and child of another: this also lets A
  // become B's child after B was A's.
  child->RemoveChild(self);
  if (IsSelfOrAncestor(child.get())) {
    TraceLog("Entity %s cannot take %s as a child: it would be its own ancestor", label_.CStr(),
             child->label_.CStr());
    return;
  }
  // A child sits in its parent's list only, so that no list can lead back
  // to an ancestor and nothing is drawn twice.
  const std::shared_ptr<KVEntity> old_parent = child->GetParent();
  // Must come before the links are set below: RemoveChild clears the child's parent name along
  // with its parent.
  if (old_parent && old_parent != self) old_parent->RemoveChild(child);
  child->parent_ = self;
  child->parent_name_ = label_;
  child->display_on_top_ = display_on_top;
  for (const std::shared_ptr<KVEntity>& c : GetChildren()) {
    // Adding a present child again only refreshes its links and display flag; its place in the
    // drawing order stays.
    if (c == child) return;
  }
  children_.push_back(child);
  // Setting the unchanged position runs the virtual SetPosition with the new child already in the
  // list, so an override can place it.
  SetPosition(GetPosition());
}

void KVEntity::RemoveChild(const std::shared_ptr<KVEntity>& child) {
  if (!child) return;
  // A child that already points to another parent keeps that link; only its entry in this list
  // goes.
  if (child->parent_.lock().get() == this) {
    child->parent_.reset();
    child->parent_name_ = TString();
  }
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::weak_ptr<KVEntity>& c) { return c.lock() == child; });
  if (it != children_.end()) children_.erase(it);
}

std::vector<std::shared_ptr<KVEntity>> KVEntity::GetChildren() {
  // Expired entries are dropped first, so each lock below succeeds. The result owns the children:
  // they stay alive while a caller walks it, and changes to children_ during the walk do not
  // disturb the loop.
  std::erase_if(children_, [](const std::weak_ptr<KVEntity>& c) { return c.expired(); });
  std::vector<std::shared_ptr<KVEntity>> live;
  live.reserve(children_.size());
  for (const std::weak_ptr<KVEntity>& c : children_) live.push_back(c.lock());
  return live;
}

void KVEntity::DrawChildren(const TDrawParams& params, bool on_top) {
  for (const std::shared_ptr<KVEntity>& child : GetChildren()) {
    // Children with the other flag value are left to the second pass, so a caller that runs both
    // passes draws each child once.
    if (child->display_on_top_ == on_top) child->Draw(params);
  }
}

void KVEntity::DrawChildrenOnTop(const TDrawParams& params) { DrawChildren(params, true); }

void KVEntity::DrawChildrenBelow(const TDrawParams& params) { DrawChildren(params, false); }
