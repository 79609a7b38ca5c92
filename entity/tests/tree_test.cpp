// The entity base: collision-context lists by placement kind, children and
// parents, the registries, templates and saved state.
#include "entity/tests/support/entity_test_support.h"

namespace {

// Asks for the instance on every call, because tests reset the context midway.
KVCollisionContext& Context() { return *KVCollisionContext::Instance(); }

// Which list of the context holds the entity ("" for none).
std::string ListOf(const std::shared_ptr<KVEntity>& entity) {
  // Adds a name for every occurrence, so an entity left in two lists gives "depth moving " and one
  // listed twice gives "depth depth ". The expected strings keep the trailing space.
  std::string lists;
  auto count = [&](const auto& list, const char* name) {
    for (const auto& e : list) {
      if (e == entity) lists += name;
    }
  };
  count(Context().GetDepthList(), "depth ");
  count(Context().GetMovingQueue(), "moving ");
  count(Context().GetLayeredList(), "layered ");
  return lists;
}

// Runs all 25 changes between the kinds -1 to 3, staying on the same kind included. Afterwards the
// entity must be in the one list of its new kind, or in none for -1 and for a child, whatever kind
// it came from.
TEST_F(EntityTest, KindChangesMoveTheEntityBetweenListsAndParents) {
  const struct {
    int32_t from;
    int32_t to;
    const char* lists;  // afterwards
    bool has_parent;    // afterwards
  } cases[] = {
      {-1, -1, "", false}, {-1, 0, "depth ", false}, {-1, 1, "moving ", false},
      {-1, 2, "", true}, {-1, 3, "layered ", false},
      {0, -1, "", false}, {0, 0, "depth ", false}, {0, 1, "moving ", false},
      {0, 2, "", true}, {0, 3, "layered ", false},
      {1, -1, "", false}, {1, 0, "depth ", false}, {1, 1, "moving ", false},
      {1, 2, "", true}, {1, 3, "layered ", false},
      {2, -1, "", false}, {2, 0, "depth ", false}, {2, 1, "moving ", false},
      {2, 2, "", true}, {2, 3, "layered ", false},
      {3, -1, "", false}, {3, 0, "depth ", false}, {3, 1, "moving ", false},
      {3, 2, "", true}, {3, 3, "layered ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    // Each pair starts with empty lists and registry, so a leftover of one pair cannot show up in
    // the next.
    KVCollisionContext::Reset();
    KVEntityRegistry::Reset();
    const auto parent = TestEntity::Create("parent");
    const auto entity = TestEntity::Create("entity");
    // The child placement names its parent by label, which is looked up in the registry, so the
    // parent must be registered before the placement is selected.
    ASSERT_TRUE(KVEntityRegistry::Register(parent));
    entity->AddChildPlacement(TVec2(), "parent", true);
    // Becoming a child goes through the placement, since that is what carries the parent's name;
    // the other kinds can be set directly.
    if (c.from == kPlacementChild) {
      entity->SelectPlacement(0);
    } else {
      entity->SetPlacementKind(c.from);
    }
    if (c.to == kPlacementChild) {
      entity->SelectPlacement(0);
    } else {
      entity->SetPlacementKind(c.to);
    }
    EXPECT_EQ(c.to, entity->GetPlacementKind());
    EXPECT_EQ(c.lists, ListOf(entity));
    EXPECT_EQ(c.has_parent, entity->GetParent() == parent);
    // The link is checked from both ends. For 2 -> 2 the same placement is selected twice and the
    // parent must still list the child once.
    EXPECT_EQ(c.has_parent ? 1u : 0u, parent->GetChildren().size());
    EXPECT_EQ(c.has_parent, entity->GetParentName() == TString("parent"));
  }
}

// The flag decides which of the two draw calls a child answers. Within one call children keep the
// order in which they were added, so "above" comes before "above2".
TEST_F(EntityTest, ChildrenAreDrawnOnTopOrBelowByTheirFlag) {
  std::vector<std::string> log;
  const auto parent = TestEntity::Create("parent");
  const auto above = TestEntity::Create("above");
  const auto below = TestEntity::Create("below");
  const auto above2 = TestEntity::Create("above2");
  for (const auto& e : {above, below, above2}) e->draw_log = &log;
  parent->AddChild(above, true);
  parent->AddChild(below, false);
  parent->AddChild(above2, true);
  const TDrawParams params(TVec2(), 1.0f, 1.0f, 0);
  parent->DrawChildrenBelow(params);
  parent->DrawChildrenOnTop(params);
  EXPECT_EQ((std::vector<std::string>{"below", "above", "above2"}), log);
}

// The second call finds the child already listed, so the list stays at one entry and only the flag
// turns from true to false.
TEST_F(EntityTest, AddingAnExistingChildRefreshesItsFlagOnly) {
  const auto parent = TestEntity::Create("parent");
  const auto child = TestEntity::Create("child");
  parent->AddChild(child, true);
  parent->AddChild(child, false);
  EXPECT_EQ(1u, parent->GetChildren().size());
  EXPECT_FALSE(child->GetDisplayOnTop());
  EXPECT_EQ(TString("parent"), child->GetParentName());

  // Removing something that is not a child changes nothing.
  const auto stranger = TestEntity::Create("stranger");
  parent->RemoveChild(stranger);
  parent->RemoveChild(nullptr);
  EXPECT_EQ(1u, parent->GetChildren().size());
  // Removal clears the parent's entry, the child's parent and the stored parent name together.
  parent->RemoveChild(child);
  EXPECT_TRUE(parent->GetChildren().empty());
  EXPECT_EQ(nullptr, child->GetParent());
  EXPECT_TRUE(child->GetParentName().IsEmpty());
}

// When b takes its own parent a as a child, the link from a to b is removed first. Keeping both
// would leave two entities that are each other's parent, and any walk along the tree would not
// end.
TEST_F(EntityTest, SwappingParentAndChildDropsTheOldLinkFirst) {
  const auto a = TestEntity::Create("a");
  const auto b = TestEntity::Create("b");
  a->AddChild(b, true);
  b->AddChild(a, true);
  EXPECT_TRUE(a->GetChildren().empty());
  EXPECT_EQ(nullptr, b->GetParent());
  ASSERT_EQ(1u, b->GetChildren().size());
  EXPECT_EQ(b, a->GetParent());
  EXPECT_EQ(TString("b"), a->GetParentName());
}

// With a -> b -> c in place, c may not take a, and a may not take itself. A refused call leaves
// both sides untouched, so a still has b as its only child and no parent.
TEST_F(EntityTest, CyclesLongerThanTwoAreRefused) {
  const auto a = TestEntity::Create("a");
  const auto b = TestEntity::Create("b");
  const auto c = TestEntity::Create("c");
  a->AddChild(b, true);
  b->AddChild(c, true);
  c->AddChild(a, true);  // a is c's grandparent
  EXPECT_TRUE(c->GetChildren().empty());
  EXPECT_EQ(nullptr, a->GetParent());
  a->AddChild(a, true);
  EXPECT_EQ(1u, a->GetChildren().size());
  EXPECT_EQ(nullptr, a->GetParent());
  // The tree still moves and draws without end.
  a->SetPosition(TVec2(10, 10));
  // b and c stand at (0, 0), so c's screen position is just what it inherits from a, two levels
  // up.
  EXPECT_EQ(TVec2(10, 10), c->GetScreenPosition());
  // Nothing is compared here; the check is that the call returns.
  c->PropagateToParent();
}

// An entity has one parent at a time: adding it to y also takes it out of x's list.
TEST_F(EntityTest, AChildMovedToAnotherParentLeavesTheFirst) {
  const auto x = TestEntity::Create("x");
  const auto y = TestEntity::Create("y");
  const auto child = TestEntity::Create("child");
  x->AddChild(child, true);
  y->AddChild(child, true);
  EXPECT_TRUE(x->GetChildren().empty());
  EXPECT_EQ(y, child->GetParent());
  // Through x's stale list, child -> x would have closed a loop.
  child->AddChild(x, true);
  // The tree is now the chain y -> child -> x, and moving y has to come to an end.
  EXPECT_EQ(child, x->GetParent());
  y->SetPosition(TVec2(1, 1));
}

// Links in both directions are weak. Whoever creates an entity must hold it, and either end may
// die first.
TEST_F(EntityTest, ChildrenAndParentsDoNotKeepEachOtherAlive) {
  std::vector<std::string> log;
  const auto parent = TestEntity::Create("parent");
  auto child = TestEntity::Create("child");
  const auto kept = TestEntity::Create("kept");
  kept->draw_log = &log;
  parent->AddChild(child, true);
  parent->AddChild(kept, true);
  const std::weak_ptr<TestEntity> watch = child;
  // This was the only strong reference, so the entity dies although the parent still lists it.
  child.reset();
  EXPECT_TRUE(watch.expired());
  // Drawing passes over the dead child, and afterwards the list counts only the living one.
  parent->DrawChildrenOnTop(TDrawParams(TVec2(), 1.0f, 1.0f, 0));
  EXPECT_EQ((std::vector<std::string>{"kept"}), log);
  EXPECT_EQ(1u, parent->GetChildren().size());

  auto dying = TestEntity::Create("dying");
  // Takes kept away from its first parent, so the parent that dies next is its current one.
  dying->AddChild(kept, true);
  dying.reset();
  // A dead parent reads as null, and from then on the child's screen position is its own position.
  EXPECT_EQ(nullptr, kept->GetParent());
  kept->SetPosition(TVec2(3, 4));
  EXPECT_EQ(TVec2(3, 4), kept->GetScreenPosition());
  kept->PropagateToParent();
}

TEST_F(EntityTest, AttachToParentFindsTheParentByLabelInTheRegistry) {
  const auto boss = TestEntity::Create("boss");
  const auto other = TestEntity::Create("other");
  const auto entity = TestEntity::Create("entity");
  // Holds because the fixture's reset leaves no registry behind. Looking up a label must not
  // create one either, which is checked again after the call; the first Register does.
  EXPECT_FALSE(KVEntityRegistry::Exists());
  entity->AttachToParent("boss");  // no registry: nothing
  EXPECT_EQ(nullptr, entity->GetParent());
  EXPECT_FALSE(KVEntityRegistry::Exists());

  ASSERT_TRUE(KVEntityRegistry::Register(boss));
  ASSERT_TRUE(KVEntityRegistry::Register(other));
  EXPECT_TRUE(KVEntityRegistry::Exists());
  // An unknown label leaves the entity as it was.
  entity->AttachToParent("nobody");
  EXPECT_EQ(nullptr, entity->GetParent());

  entity->AttachToParent("boss");
  EXPECT_EQ(boss, entity->GetParent());
  // Attaching to a second parent leaves the first without a separate detach.
  entity->AttachToParent("other");
  EXPECT_TRUE(boss->GetChildren().empty());
  EXPECT_EQ(other, entity->GetParent());
  entity->DetachFromParent();
  EXPECT_TRUE(other->GetChildren().empty());
  EXPECT_EQ(nullptr, entity->GetParent());

  // A child added directly, its parent's label unregistered, still leaves
  // its parent when it is detached.
  const auto loose = TestEntity::Create("loose");
  // This parent was never registered, so a search by label could not find it. Leaving the child
  // kind has to follow the link itself.
  loose->AddChild(entity, true);
  entity->SetPlacementKind(kPlacementChild);
  entity->SetPlacementKind(kPlacementDepth);
  EXPECT_TRUE(loose->GetChildren().empty());
  EXPECT_EQ(nullptr, entity->GetParent());
}

// Registered as c, a, b but paused as a, c: the order is that of the labels, and the dead b is
// skipped.
TEST_F(EntityTest, TheRegistryHoldsWeakEntriesAndPausesInLabelOrder) {
  std::vector<std::string> log;
  auto make = [&](const char* label) {
    auto e = TestEntity::Create(label);
    e->draw_log = &log;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a lambda that returns the entity.
    EXPECT_TRUE(KVEntityRegistry::Register(e));
    return e;
  };
  const auto c = make("c");
  const auto a = make("a");
  auto gone = make("b");
  gone.reset();
  // An empty label and a null entity are both refused, so neither can be found later.
  EXPECT_FALSE(KVEntityRegistry::Register(TestEntity::Create("")));
  EXPECT_FALSE(KVEntityRegistry::Register(nullptr));
  EXPECT_EQ(nullptr, KVEntityRegistry::Find("b"));
  EXPECT_EQ(nullptr, KVEntityRegistry::Find(""));
  KVEntityRegistry::PauseAll(true);
  EXPECT_EQ((std::vector<std::string>{"a paused", "c paused"}), log);

  // A later entity of a label replaces the earlier.
  const auto a2 = make("a");
  EXPECT_EQ(a2, KVEntityRegistry::Find("a"));
}

// Applying a template selects its placement, starts the glide, sets visibility and enters the
// entity in the template registry or takes it out.
TEST_F(EntityTest, TemplatesSwitchPlacementGlideAndVisibility) {
  const auto entity = TestEntity::Create("entity");
  entity->AddPlacement(TVec2(0, 0), "");
  entity->AddPlacement(TVec2(100, 40), "layered");
  entity->SelectPlacement(0);

  auto t = std::make_shared<KVEntityTemplate>();
  t->placement_index = 1;
  t->gliding = true;
  t->glide_factor = 0.25f;
  t->visible = false;
  t->template_registered = true;
  // The index and the kind change at once; only the position follows later, through the updates.
  entity->ApplyTemplate(t);
  EXPECT_EQ(1, entity->GetSelectedPlacement());
  EXPECT_EQ(kPlacementLayered, entity->GetPlacementKind());
  EXPECT_FALSE(entity->IsVisible());
  EXPECT_TRUE(entity->IsTemplateRegistered());
  EXPECT_EQ(std::vector<std::shared_ptr<KVEntity>>{entity}, KVTemplateRegistry::Entities());
  entity->ApplyTemplate(t);  // listed once
  EXPECT_EQ(1u, KVTemplateRegistry::Entities().size());

  // The glide reaches the placement in 1 / 0.25 updates.
  for (int i = 0; i < 3; ++i) {
    // Calls the base update directly, past the recording override of TestEntity.
    entity->KVEntity2D::Update(16);
    EXPECT_TRUE(entity->IsGliding()) << i;
  }
  entity->KVEntity2D::Update(16);
  EXPECT_FALSE(entity->IsGliding());
  EXPECT_EQ(TVec2(100, 40), entity->GetPosition());
  // A further update after the glide has ended must not carry the entity past its target.
  entity->KVEntity2D::Update(16);
  EXPECT_EQ(TVec2(100, 40), entity->GetPosition());

  // The same index only sets visibility; an index outside the list does
  // nothing but that either.
  t->template_registered = false;
  t->visible = true;
  t->gliding = false;
  entity->ApplyTemplate(t);
  EXPECT_TRUE(entity->IsVisible());
  EXPECT_TRUE(KVTemplateRegistry::Entities().empty());
  // The entity has placements 0 and 1 only. With index 7 no glide starts even though the template
  // asks for one, and the selection stays at 1.
  t->placement_index = 7;
  t->gliding = true;
  entity->ApplyTemplate(t);
  EXPECT_FALSE(entity->IsGliding());
  EXPECT_EQ(1, entity->GetSelectedPlacement());
  EXPECT_EQ(TVec2(100, 40), entity->GetPosition());
  // A null template is accepted and ignored.
  entity->ApplyTemplate(nullptr);
}

TEST_F(EntityTest, TheTemplateRegistryKeepsNoEntityAlive) {
  auto entity = TestEntity::Create("entity");
  auto t = std::make_shared<KVEntityTemplate>();
  t->template_registered = true;
  entity->ApplyTemplate(t);
  // The registry still lists the entity at this point, so the weak pointer expires only if that
  // entry is weak too.
  const std::weak_ptr<TestEntity> watch = entity;
  entity.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(KVTemplateRegistry::Entities().empty());
}

TEST_F(EntityTest, SelectingAPlacementMovesAndMirrors) {
  const auto entity = TestEntity::Create("entity");
  // AddPlacement returns the stored placement, so the flag is set on the entry that
  // SelectPlacement reads next. The name "dynamic" stands for the kind kept in the moving queue.
  entity->AddPlacement(TVec2(30, 40), "dynamic").flip_horizontal = true;
  entity->SelectPlacement(0);
  EXPECT_EQ(TVec2(30, 40), entity->GetPosition());
  EXPECT_TRUE(entity->IsFlipped());
  EXPECT_EQ("moving ", ListOf(entity));
}

// Fills a state, changes every value that is to come back, restores it and compares. Kind and
// parent name are saved as well, but restoring does not apply them.
TEST_F(EntityTest, SaveAndRestoreStateRoundTrip) {
  const auto boss = TestEntity::Create("boss");
  ASSERT_TRUE(KVEntityRegistry::Register(boss));
  const auto entity = TestEntity::Create("entity");
  entity->AddChildPlacement(TVec2(), "boss", true);
  entity->SelectPlacement(0);
  entity->SetTint(1, 2, 3, 4);
  entity->SetAnchor(kAnchorCentre);
  entity->SetPivot(TVec2(5, 5));
  entity->Rotate(0.5f);
  entity->SetPosition(TVec2(20, 30));

  KVEntityState saved;
  entity->SaveState(saved);
  EXPECT_EQ(TVec2(20, 30), saved.position);
  EXPECT_EQ(kAnchorCentre, saved.anchor);
  EXPECT_FLOAT_EQ(0.5f, saved.rotation);
  EXPECT_EQ(4, saved.tint_alpha);
  EXPECT_EQ(kPlacementChild, saved.placement_kind);
  EXPECT_EQ(TString("boss"), saved.parent_name);
  // GetState returns the same data by value, without a state passed in.
  EXPECT_EQ(TVec2(20, 30), entity->GetState().position);

  // These values all differ from the saved ones, so a restore that skipped a field would show.
  entity->SetTint(255, 255, 255, 255);
  entity->SetAnchor(kAnchorTopLeft);
  entity->SetPivot(TVec2());
  entity->Rotate(1.0f);
  entity->SetPosition(TVec2());
  entity->RestoreState(saved);
  EXPECT_EQ(TVec2(20, 30), entity->GetPosition());
  EXPECT_EQ(TVec2(5, 5), entity->GetPivot());
  EXPECT_EQ(kAnchorCentre, entity->GetAnchor());
  EXPECT_FLOAT_EQ(0.5f, entity->GetRotation());
  EXPECT_EQ(1, entity->GetTintRed());
  EXPECT_EQ(4, entity->GetTintAlpha());
  // Kind and parent are left as they are, not restored.
  EXPECT_EQ(kPlacementChild, entity->GetPlacementKind());
  EXPECT_EQ(boss, entity->GetParent());
  // The saved state still says child of "boss" while the entity is now layered and has no parent.
  // Restoring must neither bring back the kind nor attach it again.
  entity->SetPlacementKind(kPlacementLayered);
  entity->RestoreState(saved);
  EXPECT_EQ(kPlacementLayered, entity->GetPlacementKind());
  EXPECT_EQ(nullptr, entity->GetParent());
}

}  // namespace
