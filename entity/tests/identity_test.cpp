// Class identity of the layer's classes, and the root's placements and
// saved state.
#include <map>

#include "entity/collision_ray_2d.h"
#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

namespace {

// The root and the entity base with no identity of their own.
class PlainConfig : public OXU::KVAssetConfig {
 public:
  void ApplyTemplate(const std::shared_ptr<KVEntityTemplate>& /*t*/) override {}
  void PropagateToParent() override {}
};

// Declares no class name or id, so it answers with those of KVEntity, which is how the table below
// lists it.
class PlainEntity : public KVEntity {
 public:
  PlainEntity() : KVEntity("plain") {}
  TVec2 GetPosition() const override { return TVec2(); }
};

// The collision objects, the path and the contexts share no class id with the entities, so two
// callables stand in for a common base and let one loop check them all.
struct Identity {
  std::function<const char*()> class_name;
  std::function<bool(KVClassId)> is_kind_of;
};

template <typename T>
Identity IdentityOf(const std::shared_ptr<T>& object) {
  // Both lambdas copy the shared pointer, which keeps objects created inside the table's
  // initializer alive until the loop has asked them.
  return Identity{[object] { return object->GetClassName(); },
                  [object](KVClassId id) { return object->IsKindOf(id); }};
}

TEST_F(EntityTest, EveryClassAcceptsExactlyItsTableOfIds) {
  const std::map<std::string, KVClassId> ids = {
      {"KVAssetConfig", OXU::KVAssetConfig::ClassId()},
      {"KVEntity", KVEntity::ClassId()},
      {"KVEntity2D", KVEntity2D::ClassId()},
      {"KVCollisionObject2D", KVCollisionObject2D::ClassId()},
      {"KVRect", KVRect::ClassId()},
      {"KVRay2D", KVRay2D::ClassId()},
      {"KVPath", KVPath::ClassId()},
      {"KVCollisionContext", KVCollisionContext::ClassId()},
      {"KVMouseContext", KVMouseContext::ClassId()},
      {"KVTimeContext", KVTimeContext::ClassId()},
  };
  struct Case {
    Identity object;
    std::vector<std::string> accepted;
  };
  // The first name must be the class's own, as GetClassName is compared with it; the order of the
  // others doesn't matter.
  const Case cases[] = {
      {IdentityOf(std::make_shared<PlainConfig>()), {"KVAssetConfig"}},
      {IdentityOf(std::make_shared<PlainEntity>()), {"KVEntity", "KVAssetConfig"}},
      {IdentityOf(TestEntity::Create()), {"KVEntity2D", "KVEntity", "KVAssetConfig"}},
      {IdentityOf(KVRect::Create(0, 0, 1, 1)), {"KVRect", "KVCollisionObject2D"}},
      {IdentityOf(KVRay2D::Create(TVec2(), TVec2(1, 0))), {"KVRay2D", "KVCollisionObject2D"}},
      {IdentityOf(KVPath::Create(nullptr, TVec2())), {"KVPath"}},
      {IdentityOf(KVCollisionContext::Instance()), {"KVCollisionContext"}},
      {IdentityOf(KVMouseContext::Instance()), {"KVMouseContext"}},
      {IdentityOf(KVTimeContext::Instance()), {"KVTimeContext"}},
  };
  for (const Case& c : cases) {
    const std::string name = c.object.class_name();
    EXPECT_EQ(c.accepted.front(), name);
    // Each of the 9 objects is asked about all 10 ids, so a wrongly accepted id fails as well as a
    // missing one: KVRect, for example, has to refuse KVAssetConfig and KVRay2D.
    for (const auto& [id_name, id] : ids) {
      const bool expected = std::find(c.accepted.begin(), c.accepted.end(), id_name) != c.accepted.end();
      EXPECT_EQ(expected, c.object.is_kind_of(id)) << name << " against " << id_name;
    }
    EXPECT_FALSE(c.object.is_kind_of(nullptr)) << name;
  }
}

TEST_F(EntityTest, CastToEntityTestsTheEntityId) {
  const std::shared_ptr<TestEntity> entity = TestEntity::Create("e");
  const std::shared_ptr<OXU::KVAssetConfig> as_config = entity;
  EXPECT_EQ(entity, CastToEntity(as_config));
  // A config that is no entity gives null instead of a pointer of the wrong type.
  EXPECT_EQ(nullptr, CastToEntity(std::make_shared<PlainConfig>()));
  EXPECT_EQ(nullptr, CastToEntity(nullptr));
}

TEST_F(EntityTest, AddPlacementTakesItsKindFromTheContextName) {
  // The name has to match exactly: a capital or a trailing space falls back to the depth kind. So
  // does "child", because the child kind comes from AddChildPlacement and not from a name.
  const struct {
    const char* name;
    int32_t kind;
  } cases[] = {
      {"dynamic", kPlacementDynamic}, {"layered", kPlacementLayered}, {"", kPlacementDepth},
      {"child", kPlacementDepth},     {"Dynamic", kPlacementDepth},   {"dynamic ", kPlacementDepth},
  };
  PlainConfig config;
  for (const auto& c : cases) {
    KVPlacement& entry = config.AddPlacement(TVec2(1, 2), c.name);
    EXPECT_EQ(c.kind, entry.kind) << '"' << c.name << '"';
    EXPECT_TRUE(entry.parent_name.IsEmpty());
    EXPECT_FALSE(entry.flip_horizontal);
  }
  KVPlacement& child = config.AddChildPlacement(TVec2(3, 4), "boss", false);
  child.flip_horizontal = true;  // the reference stays valid after more entries
  config.AddPlacement(TVec2(), "");
  // The six cases took indexes 0 to 5, so the child is entry 6 and the last addition entry 7.
  EXPECT_EQ(kPlacementChild, config.GetPlacements()[6].kind);
  EXPECT_EQ(TString("boss"), config.GetPlacements()[6].parent_name);
  EXPECT_FALSE(config.GetPlacements()[6].display_on_top);
  EXPECT_TRUE(config.GetPlacements()[6].flip_horizontal);
}

// The root's selection in its five steps, seen through a config that
// records its virtual calls.
class RecordingConfig : public PlainConfig {
 public:
  // The kind and the detachment go on to the root after being recorded, so its state changes; an
  // attachment is only recorded, so no parent named boss has to exist.
  void SetPlacementKind(int32_t kind) override {
    calls.push_back("kind " + std::to_string(kind));
    PlainConfig::SetPlacementKind(kind);
  }
  void AttachToParent(const TString& name) override { calls.push_back(std::string("attach ") + name.CStr()); }
  void DetachFromParent() override {
    calls.push_back("detach");
    PlainConfig::DetachFromParent();
  }
  std::vector<std::string> calls;
};

TEST_F(EntityTest, SelectPlacementCopiesTheEntrySetsTheKindThenAttachesOrDetaches) {
  RecordingConfig config;
  config.AddPlacement(TVec2(5, 6), "layered");
  config.AddChildPlacement(TVec2(7, 8), "boss", false);

  config.SelectPlacement(1);
  // Kind 2 is kPlacementChild, and it is set before the parent is attached.
  EXPECT_EQ((std::vector<std::string>{"kind 2", "attach boss"}), config.calls);
  EXPECT_EQ(1, config.GetSelectedPlacement());
  EXPECT_FALSE(config.GetDisplayOnTop());
  EXPECT_EQ(TVec2(7, 8), config.GetCurrentPlacement().point);

  config.calls.clear();
  // The recording AttachToParent changes no state, so the name is set by hand to give the
  // detachment something to clear.
  config.SetParentName("boss");
  config.SelectPlacement(0);
  EXPECT_EQ((std::vector<std::string>{"kind 3", "detach"}), config.calls);
  EXPECT_TRUE(config.GetParentName().IsEmpty());
  EXPECT_EQ(0, config.GetSelectedPlacement());

  // Outside the list nothing happens.
  config.calls.clear();
  // With two entries, 2 is the first index past the end. The selection and the layered kind taken
  // from entry 0 stay.
  for (int32_t index : {-1, 2, 1000}) config.SelectPlacement(index);
  EXPECT_TRUE(config.calls.empty());
  EXPECT_EQ(0, config.GetSelectedPlacement());
  EXPECT_EQ(kPlacementLayered, config.GetPlacementKind());
}

TEST_F(EntityTest, RootSaveAndRestoreKeepKindAndParent) {
  RecordingConfig config;
  config.SetPlacementKind(kPlacementLayered);
  config.SetParentName("boss");
  KVEntityState state;
  config.SaveState(state);
  EXPECT_EQ(kPlacementLayered, state.placement_kind);
  EXPECT_EQ(TString("boss"), state.parent_name);
  EXPECT_EQ(TString("boss"), config.GetState().parent_name);

  // Drops the "kind 3" recorded by the setup, so that the calls seen are those of the restore. It
  // attaches first and sets the kind second, the reverse of a selection.
  config.calls.clear();
  config.RestoreState(state);
  EXPECT_EQ((std::vector<std::string>{"attach boss", "kind 3"}), config.calls);
  EXPECT_EQ(kPlacementLayered, config.GetPlacementKind());

  KVEntityState fresh;
  EXPECT_EQ(255, fresh.tint_alpha);
  EXPECT_FLOAT_EQ(1.0f, fresh.draw_params.alpha);
  // The default matrix leaves the sampled point where it is, as the identity does.
  EXPECT_EQ(TVec2(4, 5), fresh.draw_params.matrix.Transform(TVec2(4, 5)));
}

}  // namespace
