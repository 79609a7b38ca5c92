// Scripted entities without a display: class identity, reading description
// tables (missing parts, wrong types, NaN, a huge "n"), forwarding the look
// to the sprite, and entities whose image or animation is missing.
#include <climits>

#include "entity/animated_entity.h"
#include "entity/button_2d.h"
#include "entity/collision_object_2d.h"
#include "entity/collision_rect.h"
#include "entity/static_entity_2d.h"
#include "entity/tests/support/layer_script_test_support.h"
#include "entity/text_entity_2d.h"

namespace {

// Checks how scripted entities take their state from Lua description tables, and what they keep
// when parts of a table or a picture are missing. Most tests store a table expression in the
// global D, load it into an entity and compare its getters. Read bundles those steps; tests that
// need shapes set beforehand, or two loads of one table, make the entity themselves. Each run
// overwrites D, so a table must be loaded before the next one is stored.
class ScriptedEntityTest : public LayerScriptTest {
 protected:
  // A static entity read from the table expression.
  std::shared_ptr<StaticEntity2D> Read(const std::string& expression, const std::string& image = "") {
    Run("D = " + expression);
    // The default empty image name makes an entity without a sprite, enough for tests that only
    // read fields back. The look test passes a name, because it needs a sprite to inspect.
    auto entity = StaticEntity2D::Create(image.c_str(), TVec2(5, 6));
    entity->LoadFromTable(*Global("D"));
    return entity;
  }
};

// A Button2D is no StaticEntity2D, a TextEntity2D no CustomEntity2D.
TEST_F(ScriptedEntityTest, ClassIdentityAcceptsOwnEntityAndConfigIdsOnly) {
  const std::shared_ptr<KVEntity> entities[] = {
      StaticEntity2D::Create("", TVec2()), AnimatedEntity::Create(""), Button2D::Create("", ""),
      TextEntity2D::CreateAt("", 0, TVec2(), 10, 10)};
  // This list, the entities and the names run in parallel: index e must mean the same class in all
  // three.
  const KVClassId own[] = {StaticEntity2D::ClassId(), AnimatedEntity::ClassId(), Button2D::ClassId(),
                           TextEntity2D::ClassId()};
  const char* names[] = {"StaticEntity2D", "AnimatedEntity", "Button2D", "TextEntity2D"};
  const KVClassId all[] = {StaticEntity2D::ClassId(), AnimatedEntity::ClassId(), Button2D::ClassId(),
                           TextEntity2D::ClassId(),   CustomEntity2D::ClassId(), KVEntity2D::ClassId(),
                           KVEntity::ClassId(),       OXU::KVAssetConfig::ClassId()};
  for (size_t e = 0; e < 4; ++e) {
    EXPECT_STREQ(entities[e]->GetClassName(), names[e]);
    for (KVClassId id : all) {
      // Out of the eight ids each entity accepts three: its own and the two shared ones. Button2D,
      // for example, must refuse StaticEntity2D, and all four must refuse CustomEntity2D and
      // KVEntity2D.
      const bool expected = id == own[e] || id == KVEntity::ClassId() || id == OXU::KVAssetConfig::ClassId();
      EXPECT_EQ(entities[e]->IsKindOf(id), expected) << names[e];
    }
  }
}

TEST_F(ScriptedEntityTest, TheDescriptionGivesLabelIdsAndHidesTheEntity) {
  struct Case {
    const char* table;
    const char* label;
    int32_t class_id;
    int32_t id;
  };
  // Fractions are cut toward zero, so 4.9 gives 4 and -7.9 gives -7. An absent id stays -1, while
  // one of the wrong type or NaN becomes 0. The positive 1e300, outside the int range, gives
  // INT_MIN. A numeric label is taken as its text, "12"; a table as label gives an empty one.
  const Case cases[] = {
      {"{label = 'panel', ClassId = 4.9, Id = -7.9}", "panel", 4, -7},
      {"{}", "", -1, -1},
      {"{label = 12, ClassId = 0/0, Id = 1e300}", "12", 0, INT_MIN},
      {"{label = {}, ClassId = 'x', Id = true}", "", 0, 0},
  };
  for (const Case& c : cases) {
    auto entity = Read(c.table);
    EXPECT_EQ(entity->GetLabel(), TString(c.label)) << c.table;
    EXPECT_EQ(entity->GetEntityClassId(), c.class_id) << c.table;
    EXPECT_EQ(entity->GetId(), c.id) << c.table;
    EXPECT_FALSE(entity->IsVisible()) << c.table;
  }
}

// The hot spot: without the table active and unchanged; with it active only
// when the table says so, and replaced only by a rectangle without -1 sides.
TEST_F(ScriptedEntityTest, HotSpotAndCollisionRectangle) {
  struct Case {
    const char* table;
    bool active;
    bool hot_spot_replaced;
    bool collision_replaced;
  };
  // A HotSpot that is no table counts as absent. Where it is a table, x and y may be missing, but
  // a width of -1 keeps the old shape even though the flag is still read. A collision rectangle
  // without its height is not taken either. NaN and 1e300 differ from -1, so they do replace the
  // shape.
  const Case cases[] = {
      {"{}", true, false, false},
      {"{HotSpot = {x = 0, y = 0, w = 30, h = 20}}", false, true, false},
      {"{HotSpot = {w = 30, h = 20, HotSpotActive = true}}", true, true, false},
      {"{HotSpot = {w = -1, h = 20, HotSpotActive = true}}", true, false, false},
      {"{HotSpot = 5}", true, false, false},
      {"{CollisionRect = {x = 1, y = 2, w = 3, h = 4}}", true, false, true},
      {"{CollisionRect = {x = 1, y = 2, w = 3}}", true, false, false},
      {"{HotSpot = {w = 0/0, h = 1e300}}", false, true, false},
  };
  for (const Case& c : cases) {
    Run(std::string("D = ") + c.table);
    auto entity = StaticEntity2D::Create("", TVec2());
    // Replacement is judged by pointer: a kept shape is still this very object, whatever its size.
    const auto hot_spot = KVRect::Create(0, 0, 1, 1);
    const auto collision = KVRect::Create(0, 0, 1, 1);
    entity->SetHotSpot(hot_spot);
    entity->SetCollisionRect(collision);
    // Switched off first, so that an active hot spot after loading shows that the reading turned
    // it on.
    entity->SetHotSpotActive(false);
    entity->LoadFromTable(*Global("D"));
    EXPECT_EQ(entity->IsHotSpotActive(), c.active) << c.table;
    EXPECT_EQ(entity->GetHotSpot() != hot_spot, c.hot_spot_replaced) << c.table;
    EXPECT_EQ(entity->GetCollisionRect() != collision, c.collision_replaced) << c.table;
  }
  auto entity = Read("{HotSpot = {x = 0, y = 0, w = 30, h = 20}}");
  // The entity hands out its shape by the base type; the cast reaches the rectangle's size. The
  // raw pointer is valid only while the entity holds the shape.
  const auto* rect = dynamic_cast<KVRect*>(entity->GetHotSpot().get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetWidth(), 30);
  EXPECT_EQ(rect->GetHeight(), 20);
}

TEST_F(ScriptedEntityTest, PlacementsAreReadInOrderUpToTheFirstNonTable) {
  // The fifth entry is a string, so the list ends there after four placements: {x = 9} is not
  // reached, and the huge n does not matter.
  auto entity = Read(
      "{position = {n = 2147483647,"
      "  {x = 1, y = 2},"
      "  {x = 3, y = 4, collisionContext = 'dynamic', flipHorizontal = true},"
      "  {x = 5, collisionContext = 'child', parent = 'panel', displayOnTop = false},"
      "  {collisionContext = 'layered'},"
      "  'end',"
      "  {x = 9}}}");
  const auto& placements = entity->GetPlacements();
  // Must stop the test on a wrong count, as the loop below indexes four placements.
  ASSERT_EQ(placements.size(), 4u);
  struct Expected {
    TVec2 point;
    int32_t kind;
    const char* parent;
    bool on_top;
    bool flip;
  };
  // Shows the defaults too: a missing coordinate is 0, a missing context is kPlacementDepth, the
  // parent is empty, and a placement is on top and unflipped unless the table says otherwise.
  const Expected expected[] = {
      {TVec2(1, 2), kPlacementDepth, "", true, false},
      {TVec2(3, 4), kPlacementDynamic, "", true, true},
      {TVec2(5, 0), kPlacementChild, "panel", false, false},
      {TVec2(0, 0), kPlacementLayered, "", true, false},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Near(expected[i].point, placements[i].point)) << i;
    EXPECT_EQ(placements[i].kind, expected[i].kind) << i;
    EXPECT_EQ(placements[i].parent_name, TString(expected[i].parent)) << i;
    EXPECT_EQ(placements[i].display_on_top, expected[i].on_top) << i;
    EXPECT_EQ(placements[i].flip_horizontal, expected[i].flip) << i;
  }
  EXPECT_TRUE(Read("{position = 'none'}")->GetPlacements().empty());
}

TEST_F(ScriptedEntityTest, ReadingRegistersWithTheTimeContextOnce) {
  Run("D = {label = 'ticked'}");
  auto entity = StaticEntity2D::Create("", TVec2());
  entity->LoadFromTable(*Global("D"));
  // The second load must not add a second entry, which would make the list {"ticked", "ticked"}.
  // The exact comparison also needs a time context with no other entities in it.
  entity->LoadFromTable(*Global("D"));
  EXPECT_EQ(Labels(KVTimeContext::Instance()->GetEntities()), (std::vector<std::string>{"ticked"}));
}

// The look goes to the sprite; an entity without a sprite only keeps it.
TEST_F(ScriptedEntityTest, TintScaleRotationAndMirrorReachTheSprite) {
  auto entity = Read("{tint = {r = 255, g = 255, b = 255}, scale = {w = 2, h = 7}, hotSpotVisibility = true}",
                     "missing");
  const TSpritePtr sprite = entity->GetSprite();
  ASSERT_TRUE(sprite) << "a missing image still gets its sprite";
  EXPECT_EQ(sprite->GetDrawParams().alpha, 0.0f) << "a tint without alpha is invisible";
  EXPECT_EQ(sprite->GetDrawParams().colour.x, 1.0f);
  EXPECT_FALSE(sprite->IsVisible()) << "hidden by the reading";
  EXPECT_TRUE(entity->IsHotSpotVisible());
  EXPECT_FALSE(entity->IsCollisionVisible());

  entity->SetTint(51, 102, 0, 255);
  // Components are divided by 255: 51 gives 0.2 and 102 gives 0.4.
  EXPECT_FLOAT_EQ(sprite->GetDrawParams().colour.x, 0.2f);
  EXPECT_FLOAT_EQ(sprite->GetDrawParams().colour.y, 0.4f);
  EXPECT_FLOAT_EQ(sprite->GetDrawParams().alpha, 1.0f);

  // Held by reference, so the check after SetScale sees the changed matrix without fetching it
  // again.
  const TMat3& m = sprite->GetDrawParams().matrix;
  EXPECT_FLOAT_EQ(m.At(0, 0), 2.0f) << "scaled by the width only";
  EXPECT_FLOAT_EQ(m.At(1, 1), 2.0f);
  // The matrix gathers both scales, 2 * 2 = 4, while GetScale reports just the last one set, 2.
  entity->SetScale(2, 1);
  EXPECT_FLOAT_EQ(m.At(0, 0), 4.0f) << "scales multiply";
  EXPECT_EQ(entity->GetScale().width, 2.0f);

  entity->Rotate(0.5f);
  EXPECT_FLOAT_EQ(entity->GetRotation(), 0.5f);
  auto bare = StaticEntity2D::Create("", TVec2());
  bare->Rotate(0.5f);
  EXPECT_EQ(bare->GetRotation(), 0.0f) << "without a sprite nothing turns";

  // Repeated values matter: a SetFlipped that toggled the flag would fail at the second true.
  for (bool flip : {true, true, false, false, true}) {
    entity->SetFlipped(flip);
    EXPECT_EQ(sprite->GetDrawParams().flags & kDrawFlipHorizontal, flip ? kDrawFlipHorizontal : 0);
    EXPECT_EQ(entity->IsFlipped(), flip);
  }
}

// A missing image or animation is traced, not dereferenced, and leaves
// shapes of the empty sprite rectangle that no point is inside.
TEST_F(ScriptedEntityTest, AMissingPictureHitsNothing) {
  auto still = StaticEntity2D::Create("nowhere", TVec2(0, 0));
  auto moving = AnimatedEntity::Create("nowhere");
  moving->SetPosition(TVec2(0, 0));
  // The casts give the list one element type, which the braces need to hold two different classes.
  for (const std::shared_ptr<CustomEntity2D>& entity :
       {std::static_pointer_cast<CustomEntity2D>(still), std::static_pointer_cast<CustomEntity2D>(moving)}) {
    EXPECT_EQ(entity->GetWidth(), 0) << entity->GetClassName();
    EXPECT_EQ(entity->GetHeight(), 0) << entity->GetClassName();
    ASSERT_TRUE(entity->GetHotSpot());
    // Both entities stand at the origin, so (0, 0) is the point a zero-sized shape would hit if
    // its corner counted as inside.
    for (const TPoint& p : {TPoint{0, 0}, TPoint{1, 1}, TPoint{-1, -1}, TPoint{10000000, 10000000}}) {
      EXPECT_FALSE(entity->HitTest(p)) << entity->GetClassName() << " " << p.x;
      EXPECT_FALSE(entity->GetCollisionRect()->ContainsPoint(p)) << entity->GetClassName();
    }
    // Nothing is compared here: drawing without a picture only has to return.
    entity->Draw(CustomEntity2D::NeutralParams());
  }
  // With no animation loaded these calls must return without touching one, and the image offset
  // stays 0.
  moving->PlayAnimation("idle");
  moving->QueueAnimation("walk");
  moving->UpdateAnimationQueue();
  EXPECT_EQ(moving->GetImageOffset().x, 0.0f);
}

TEST_F(ScriptedEntityTest, StaticEntityFactoriesPlaceTheEntity) {
  Run("Where = {x = 12, y = 34}");
  struct Case {
    const char* table;
    TVec2 point;
  };
  // CreateAt takes the name of a global table, not the table itself. An empty name and an unknown
  // one both place the entity at (0, 0).
  for (const Case& c : {Case{"Where", TVec2(12, 34)}, Case{"", TVec2(0, 0)}, Case{"Missing", TVec2(0, 0)}}) {
    auto entity = StaticEntity2D::CreateAt("", c.table);
    EXPECT_TRUE(Near(c.point, entity->GetPosition())) << c.table;
    EXPECT_FALSE(entity->GetSprite()) << "no image, no sprite";
  }
  auto entity = StaticEntity2D::Create("", TVec2(3, 4));
  // Has to come before ChangeImage, since the pivot is refused only while there is no sprite.
  entity->SetPivot(TVec2(9, 9));
  EXPECT_TRUE(Near(TVec2(0, 0), entity->GetPivot())) << "no sprite: the pivot stays";
  entity->ChangeImage("other");
  EXPECT_TRUE(entity->GetSprite()) << "a changed image makes a sprite";
  EXPECT_TRUE(Near(TVec2(3, 4), entity->GetState().position)) << "the state is saved afresh";
}

}  // namespace
