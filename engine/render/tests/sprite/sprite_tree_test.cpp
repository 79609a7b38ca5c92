// The sprite tree without pictures: child order, moving and removing
// children, cycles refused, the live count and the empty rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/render/sprite.h"

namespace {

// Every child points back at its parent and the list is the model's: each
// re-sort is stable, so equal layers keep the order they had before it.
void ExpectTreeSound(const TSprite& parent, std::vector<TSprite*>& model) {
  // Sorts the caller's model in place, so the order of ties carries over to the next call. With A
  // on layer 1 and B on layer 0 the order is B, A; when B moves to layer 1 it stays B, A, which
  // sorting afresh from the order of adding would get wrong.
  std::stable_sort(model.begin(), model.end(),
                   [](const TSprite* a, const TSprite* b) { return a->GetLayer() < b->GetLayer(); });
  const auto& children = parent.GetChildren();
  // Fatal, since the loop below indexes both lists by the same position. It leaves only this
  // helper, so a caller that loops has to check HasFatalFailure itself.
  ASSERT_EQ(model.size(), children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(&parent, children[i]->GetParent());
    EXPECT_EQ(model[i], children[i].get()) << "at " << i;
  }
}

std::vector<int32_t> Layers(const TSprite& parent) {
  std::vector<int32_t> layers;
  for (const TSpritePtr& c : parent.GetChildren()) layers.push_back(c->GetLayer());
  return layers;
}

// Runs random adds, removals and layer changes on one root next to a plain vector model, and
// compares the two after each step. Five layers for 24 sprites make ties frequent, which is what
// puts stability to the test.
TEST(SpriteTree, ChildrenStaySortedAndStableThroughRandomEdits) {
  std::mt19937 rng(18);
  TSpritePtr root = TSprite::Create(0);
  // The pool owns the sprites throughout, so the model's raw pointers stay valid after a removal.
  std::vector<TSpritePtr> pool;
  for (int i = 0; i < 24; ++i) pool.push_back(TSprite::Create(static_cast<int32_t>(rng() % 5) - 2));
  std::vector<TSprite*> model;  // the root's children, in their expected order
  for (int step = 0; step < 400; ++step) {
    TSpritePtr s = pool[rng() % pool.size()];
    switch (rng() % 3) {
      case 0:
        // Has to be asked before AddChild, which sets the parent. A sprite that is already a child
        // keeps its place, so the model gets no second entry; a new one goes to the end and so
        // sorts after its equals.
        if (s->GetParent() != root.get()) model.push_back(s.get());
        EXPECT_TRUE(root->AddChild(s));
        break;
      case 1: {
        // Read before the removal clears the parent. Removing a sprite that isn't a child must
        // return false and change nothing.
        const bool was_child = s->GetParent() == root.get();
        EXPECT_EQ(was_child, root->RemoveChild(s.get()));
        EXPECT_EQ(nullptr, s->GetParent());
        std::erase(model, s.get());
        break;
      }
      // The sprite may be detached at this point; its new layer then counts once it is added.
      default:
        // A new layer re-sorts at once.
        s->SetLayer(static_cast<int32_t>(rng() % 5) - 2);
        break;
    }
    ExpectTreeSound(*root, model);
    if (HasFatalFailure()) return;
  }
}

TEST(SpriteTree, AddingTwiceKeepsOneEntryAndAnotherParentTakesTheChild) {
  TSpritePtr first = TSprite::Create(0);
  TSpritePtr second = TSprite::Create(0);
  TSpritePtr child = TSprite::Create(1);
  EXPECT_TRUE(first->AddChild(child));
  // Adding a present child again succeeds without a duplicate entry.
  EXPECT_TRUE(first->AddChild(child));
  EXPECT_EQ(1u, first->GetChildren().size());
  EXPECT_TRUE(second->AddChild(child));
  EXPECT_TRUE(first->GetChildren().empty());
  ASSERT_EQ(1u, second->GetChildren().size());
  EXPECT_EQ(second.get(), child->GetParent());
  // The former parent no longer knows the child, so the removal reports false.
  EXPECT_FALSE(first->RemoveChild(child.get()));
}

TEST(SpriteTree, MovingTheOnlyReferenceBetweenParentsKeepsTheChildAlive) {
  TSpritePtr first = TSprite::Create(0);
  TSpritePtr second = TSprite::Create(0);
  // No local handle is kept, so the first parent's list is the sole owner. The child must stay
  // owned while it leaves one list and enters the other.
  first->AddChild(TSprite::Create(3));
  // The argument is the first parent's own entry, its last owner.
  EXPECT_TRUE(second->AddChild(first->GetChildren()[0]));
  ASSERT_EQ(1u, second->GetChildren().size());
  EXPECT_EQ(3, second->GetChildren()[0]->GetLayer());
  EXPECT_EQ(second.get(), second->GetChildren()[0]->GetParent());
}

TEST(SpriteTree, CyclesAreRefused) {
  TSpritePtr a = TSprite::Create(0);
  TSpritePtr b = TSprite::Create(0);
  TSpritePtr c = TSprite::Create(0);
  ASSERT_TRUE(a->AddChild(b));
  ASSERT_TRUE(b->AddChild(c));
  // Covers the sprite itself, an ancestor two levels up, the direct parent and null.
  EXPECT_FALSE(a->AddChild(a));
  EXPECT_FALSE(c->AddChild(a));
  EXPECT_FALSE(c->AddChild(b));
  EXPECT_FALSE(a->AddChild(nullptr));
  // Nothing moved.
  EXPECT_EQ(nullptr, a->GetParent());
  EXPECT_EQ(a.get(), b->GetParent());
  EXPECT_EQ(b.get(), c->GetParent());
  EXPECT_TRUE(c->GetChildren().empty());
  // Within the tree a move downwards that makes no cycle is fine.
  EXPECT_TRUE(a->AddChild(c));
  EXPECT_EQ(a.get(), c->GetParent());
  EXPECT_TRUE(b->GetChildren().empty());
}

TEST(SpriteTree, LayerOrderTable) {
  struct Case {
    std::vector<int32_t> added;
    std::vector<int32_t> sorted;
  };
  const Case cases[] = {
      {{0, -1}, {-1, 0}},
      {{2, 1, 0, -1, -2}, {-2, -1, 0, 1, 2}},
      {{1, 1, -1, 1}, {-1, 1, 1, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    TSpritePtr root = TSprite::Create(0);
    // Kept in the order of adding; ExpectTreeSound then checks which sprite stands where among
    // equal layers, which the layer numbers alone can't show.
    std::vector<TSprite*> added;
    for (int32_t layer : c.added) {
      TSpritePtr s = TSprite::Create(layer);
      added.push_back(s.get());
      root->AddChild(s);
    }
    EXPECT_EQ(c.sorted, Layers(*root));
    ExpectTreeSound(*root, added);
  }
}

TEST(SpriteTree, DestroyingAParentFreesChildrenHeldElsewhere) {
  TSpritePtr child = TSprite::Create(0);
  std::weak_ptr<TSprite> only_in_tree;
  {
    TSpritePtr parent = TSprite::Create(0);
    parent->AddChild(child);
    TSpritePtr owned = TSprite::Create(0);
    // A weak reference adds no owner, so it expires once the parent's entry is gone.
    only_in_tree = owned;
    parent->AddChild(owned);
  }
  // The outside handle keeps this child alive, so its parent pointer must be cleared or it would
  // dangle.
  EXPECT_EQ(nullptr, child->GetParent());
  EXPECT_TRUE(only_in_tree.expired());
}

TEST(SpriteTree, TheLiveCountFollowsEveryConstructionAndDestruction) {
  ClearConfig();
  // Counts are compared with this base, so sprites alive before the test don't matter.
  const int32_t base = TSprite::GetLiveCount();
  auto published = [] { return GetConfig("current_sprite_count"); };
  {
    TSpritePtr a = TSprite::Create(0);
    EXPECT_EQ(base + 1, TSprite::GetLiveCount());
    EXPECT_EQ(TString::Format("%d", base + 1), published());
    {
      TSpritePtr b = TSprite::Create(0);
      a->AddChild(b);
      a->AddChild(TSprite::Create(0));
      // Three above the base: a, b and the unnamed child that only the tree holds.
      EXPECT_EQ(TString::Format("%d", base + 3), published());
    }
    EXPECT_EQ(base + 3, TSprite::GetLiveCount());  // both live on in the tree
  }
  EXPECT_EQ(base, TSprite::GetLiveCount());
  EXPECT_EQ(TString::Format("%d", base), published());
  ClearConfig();
}

TEST(SpriteTree, ANodeWithoutPictureOrChildrenHasTheEmptyRectangle) {
  TSpritePtr s = TSprite::Create(0);
  const TDrawParams origin(TVec2(0, 0), 1.0f, 1.0f, 0);
  for (int32_t depth : {0, 1, -1}) {
    EXPECT_EQ(kEmptySpriteRect, s->GetRect(origin, depth));
    // The empty rectangle contains no point, not even the sprite's own position.
    EXPECT_FALSE(RectContains(s->GetRect(origin, depth), TPoint{0, 0}));
  }
  // A picture-less node is not hit unless "hittestchildren" is set.
  EXPECT_FALSE(s->HitTest(TPoint{0, 0}, origin, -1, -1));
}

}  // namespace
