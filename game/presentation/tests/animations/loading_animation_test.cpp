// The loading piles: the tree of piles and slots, which draws put which pack
// where, slots opening in order and packs rising 10 pixels each over many
// ticks, the pack textures, Release, and the game's own random stream left
// untouched by the loading frames and the flying notes.
#include "game/presentation/loading_animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/foundation/game_random.h"
#include "game/presentation/money_animation_emitter.h"
#include "game/presentation/tests/animations/animation_test_support.h"

namespace {

TVec2 PlaceOf(const TSpritePtr& sprite) {
  const TMat3& m = sprite->GetDrawParams().matrix;
  return TVec2(m.row[2].x, m.row[2].y);
}

class LoadingTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    UseShippedAssets();
    LoadingAnimation::LoadPackTextures();
  }
  void TearDown() override {
    LoadingAnimation::ReleasePackTextures();
    AnimationTest::TearDown();
  }
  // A tick with these draws of the engine's generator.
  void TickWith(std::vector<uint32_t> draws) {
    platform_.scripted.assign(draws.begin(), draws.end());
    loading_.Tick();
    EXPECT_TRUE(platform_.scripted.empty()) << "draws left over";
  }
  int PacksIn(int pile, int slot) const { return loading_.GetPiles()[pile].slots[slot].packs; }

  LoadingAnimation loading_;
};

TEST_F(LoadingTest, BuildsFivePilesOfSixSlots) {
  ASSERT_TRUE(loading_.GetRoot());
  ASSERT_EQ(5u, loading_.GetPiles().size());
  ASSERT_EQ(5u, loading_.GetRoot()->GetChildren().size());
  const TVec2 piles[] = {{150, 400}, {250, 500}, {350, 400}, {450, 500}, {650, 400}};
  const TVec2 slots[] = {{0, 0}, {20, 40}, {20, -40}, {40, 0}, {60, 25}, {-25, 50}};
  for (int p = 0; p < 5; ++p) {
    const LoadingAnimation::Pile& pile = loading_.GetPiles()[p];
    EXPECT_EQ(loading_.GetRoot()->GetChildren()[p], pile.sprite);
    EXPECT_TRUE(PlaceOf(pile.sprite) == piles[p]) << p;
    EXPECT_EQ(0, pile.used_slots);
    for (int s = 0; s < 6; ++s) {
      EXPECT_EQ(pile.sprite.get(), pile.slots[s].sprite->GetParent());
      EXPECT_TRUE(PlaceOf(pile.slots[s].sprite) == slots[s]) << s;
      EXPECT_EQ(s % 2 == 1, pile.slots[s].mirrored) << s;
      EXPECT_EQ(0, pile.slots[s].packs);
    }
  }
  EXPECT_EQ(2u, LoadingAnimation::GetPackTextures().size());
}

TEST_F(LoadingTest, DrawsChooseThePileTheSlotThePackAndItsPlace) {
  struct Step {
    std::vector<uint32_t> draws;  // pile, slot, texture, x
    int pile, slot, used_after;
    int texture;
    float x, y;
  };
  const Step steps[] = {
      {{6, 0, 1, 0}, 0, 0, 1, 1, -1, 0},     // pile 0 opens slot 0
      {{0, 3, 0, 5}, 0, 1, 2, 0, 1, 0},      // 3 % 2 = 1: slot 1 opens
      {{12, 4, 2, 4}, 0, 1, 2, 0, 0, -10},   // 4 % 3 = 1: onto slot 1, 10 pixels up
      {{3, 0, 0, 1}, 3, 0, 1, 0, 0, 0},      // pile 3
      {{24, 2, 0, 1}, 0, 2, 3, 0, 0, 0},     // 2 % 3 = 2: slot 2 opens
      {{4, 7, 1, 2}, 4, 0, 1, 1, 1, 0},      // 7 % 1 = 0
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "pile " << step.pile << " slot " << step.slot);
    const LoadingAnimation::Slot& slot = loading_.GetPiles()[step.pile].slots[step.slot];
    const size_t before = slot.sprite->GetChildren().size();
    TickWith(step.draws);
    EXPECT_EQ(step.used_after, loading_.GetPiles()[step.pile].used_slots);
    ASSERT_EQ(before + 1, slot.sprite->GetChildren().size());
    const TSpritePtr& pack = slot.sprite->GetChildren().back();
    EXPECT_EQ(LoadingAnimation::GetPackTextures()[step.texture], pack->GetTexture());
    EXPECT_TRUE(PlaceOf(pack) == TVec2(step.x, step.y));
    EXPECT_EQ(slot.mirrored ? kDrawFlipHorizontal : 0, pack->GetDrawParams().flags);
  }
  // a % 6 of 5 adds nothing and draws no more.
  TickWith({5});
  TickWith({11});
  // A full pile draws a seventh slot now and then: nothing is added.
  for (int s = 0; s < 6; ++s) TickWith({1, static_cast<uint32_t>(s), 0, 0});
  EXPECT_EQ(6, loading_.GetPiles()[1].used_slots);
  TickWith({1, 6});
  EXPECT_EQ(6, loading_.GetPiles()[1].used_slots);
  int packs = 0;
  for (int s = 0; s < 6; ++s) packs += PacksIn(1, s);
  EXPECT_EQ(6, packs);
}

TEST_F(LoadingTest, SlotsOpenInOrderAndPacksRiseTenPixelsEach) {
  // Varied draws from a fixed sequence.
  uint32_t x = 12345;
  for (int tick = 0; tick < 3000; ++tick) {
    for (int i = 0; i < 4; ++i) {
      x = x * 1103515245u + 12345u;
      platform_.scripted.push_back(x >> 8);
    }
    loading_.Tick();
    platform_.scripted.clear();
  }
  int total = 0;
  for (const LoadingAnimation::Pile& pile : loading_.GetPiles()) {
    EXPECT_EQ(6, pile.used_slots);
    for (int s = 0; s < 6; ++s) {
      const LoadingAnimation::Slot& slot = pile.slots[s];
      // Every open slot was opened by a pack.
      EXPECT_EQ(s < pile.used_slots, slot.packs > 0) << s;
      ASSERT_EQ(static_cast<size_t>(slot.packs), slot.sprite->GetChildren().size());
      for (int k = 0; k < slot.packs; ++k) {
        const TVec2 place = PlaceOf(slot.sprite->GetChildren()[k]);
        EXPECT_FLOAT_EQ(-10.0f * static_cast<float>(k), place.y);
        EXPECT_TRUE(place.x == -1 || place.x == 0 || place.x == 1);
      }
      total += slot.packs;
    }
  }
  EXPECT_GT(total, 2000);
}

TEST_F(LoadingTest, OpensSlotsOneAfterAnother) {
  // Ticks that always draw the newest slot open them 0 to 5 in turn.
  for (int s = 0; s < 6; ++s) {
    TickWith({2, static_cast<uint32_t>(s), 0, 1});
    EXPECT_EQ(s + 1, loading_.GetPiles()[2].used_slots);
    EXPECT_EQ(1, PacksIn(2, s));
  }
}

TEST_F(LoadingTest, WithoutPackTexturesOrAfterReleaseNothingIsAdded) {
  LoadingAnimation::ReleasePackTextures();
  const int draws = platform_.draws;
  loading_.Tick();
  EXPECT_EQ(draws, platform_.draws);
  EXPECT_EQ(0, loading_.GetPiles()[0].used_slots);

  // Missing files: none loaded, none added.
  ClearVirtualFiles();
  LoadingAnimation::LoadPackTextures();
  EXPECT_TRUE(LoadingAnimation::GetPackTextures().empty());
  loading_.Tick();
  // Loaded later, once: a second call keeps them.
  UseShippedAssets();
  LoadingAnimation::LoadPackTextures();
  ASSERT_EQ(2u, LoadingAnimation::GetPackTextures().size());
  const TTexturePtr first = LoadingAnimation::GetPackTextures()[0];
  LoadingAnimation::LoadPackTextures();
  EXPECT_EQ(first, LoadingAnimation::GetPackTextures()[0]);

  loading_.Release();
  EXPECT_FALSE(loading_.GetRoot());
  EXPECT_TRUE(loading_.GetPiles().empty());
  loading_.Tick();
}

TEST_F(LoadingTest, LoadingFramesAndFlyingNotesLeaveTheGamesDiceAlone) {
  GameSrand(4242);
  const int expected[3] = {GameRand(), GameRand(), GameRand()};
  GameSrand(4242);
  MoneyAnimationEmitter emitter;
  emitter.SetArc(0, 20);
  emitter.Start(nullptr, nullptr, 2370, 150, TVec2(), TVec2(500, 0), 400, 0);
  const int draws = platform_.draws;
  for (int i = 0; i < 300; ++i) {
    Frame();
    loading_.Tick();
    emitter.Tick();
  }
  EXPECT_GT(platform_.draws - draws, 300);
  EXPECT_EQ(MoneyAnimationEmitter::kIdle, emitter.GetState());
  for (int value : expected) EXPECT_EQ(value, GameRand());
}

}  // namespace
