// Scripted entities drawn and hit-tested on OpenGL (xvfb-run with Mesa): a
// static entity's place, children below and above, the sprite hit test at
// alpha 130, an animation's union bounds.
#include "entity/animated_entity.h"
#include "entity/collision_rect.h"
#include "entity/static_entity_2d.h"
#include "entity/tests/support/entity_pixel_test_support.h"

namespace {

class ScriptedPixels : public EntityPixelTest {
 protected:
  void ExpectPixels(uint32_t colour, std::initializer_list<std::pair<int, int>> points) {
    for (const auto& [x, y] : points) EXPECT_TRUE(Near(colour, Pixel(x, y), 2)) << x << ", " << y;
  }
};

TEST_F(ScriptedPixels, AStaticEntityDrawsItsImageAtItsPlace) {
  auto panel = StaticEntity2D::Create("panel.png", TVec2(200, 100));
  ASSERT_TRUE(panel->GetSprite()->GetTexture()) << "found without the folder in its name";
  EXPECT_TRUE(StaticEntity2D::Create("game_static/panel.png", TVec2())->GetSprite()->GetTexture())
      << "a name holding the folder is taken as it is";
  EXPECT_EQ(panel->GetWidth(), 100);
  EXPECT_EQ(panel->GetHeight(), 60);
  DrawFrame(panel);
  ExpectPixels(kPanelPixel, {{200, 100}, {299, 100}, {200, 159}, {299, 159}, {250, 130}});
  ExpectPixels(kBlackPixel, {{199, 100}, {300, 100}, {200, 99}, {200, 160}});

  EXPECT_TRUE(panel->HitTest(TPoint{250, 130})) << "the image-sized hot spot";
  EXPECT_FALSE(panel->HitTest(TPoint{199, 130}));
  panel->SetVisible(false);
  DrawFrame(panel);
  ExpectPixels(kBlackPixel, {{250, 130}});
  EXPECT_FALSE(panel->HitTest(TPoint{250, 130}));
  EXPECT_FALSE(panel->IsPicked(TPoint{250, 130}));
}

TEST_F(ScriptedPixels, ChildrenAreDrawnBelowAndAboveTheImage) {
  auto panel = StaticEntity2D::Create("panel.png", TVec2(100, 100));
  auto below = StaticEntity2D::Create("button_up.png", TVec2());
  auto above = StaticEntity2D::Create("button_down.png", TVec2());
  panel->AddChild(below, false);
  panel->AddChild(above, true);
  below->SetPosition(TVec2(-20, 10));  // half outside the panel
  above->SetPosition(TVec2(50, 10));
  DrawFrame(panel);
  ExpectPixels(kButtonUpPixel, {{85, 115}});     // the part of the lower child outside
  ExpectPixels(kPanelPixel, {{110, 115}});  // the panel covers the rest of it
  ExpectPixels(kButtonDownPixel, {{160, 115}});   // the upper child covers the panel
}

// Without an active hot spot the sprite's pixels decide, from alpha 130 on.
TEST_F(ScriptedPixels, TheSpriteHitTestTakesAlphaFrom130) {
  auto edge = StaticEntity2D::Create("alpha_edge.png", TVec2(50, 50));
  edge->SetHotSpotActive(false);
  struct Case {
    TPoint point;
    bool hit;
  };
  for (const Case& c : {Case{{52, 55}, false}, Case{{59, 55}, false}, Case{{60, 55}, true}, Case{{69, 59}, true},
                        Case{{70, 55}, false}, Case{{49, 55}, false}}) {
    EXPECT_EQ(edge->HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;
  }
  EXPECT_FALSE(edge->IsPicked(TPoint{60, 55})) << "only an active hot spot picks";
}

TEST_F(ScriptedPixels, AnAnimationIsSizedByTheUnionOfItsFrames) {
  auto animated = AnimatedEntity::Create("wide");
  ASSERT_TRUE(CastToAnimatedSprite(animated->GetSprite())->GetAnimatedTexture());
  EXPECT_EQ(animated->GetWidth(), 80);
  EXPECT_EQ(animated->GetHeight(), 60);
  EXPECT_TRUE(Near(TVec2(40, 30), animated->GetImageOffset()));
  animated->SetPosition(TVec2(300, 200));
  // The shapes' common rectangle has its top-left corner at the position.
  const auto* hot_spot = dynamic_cast<KVRect*>(animated->GetHotSpot().get());
  ASSERT_NE(hot_spot, nullptr);
  EXPECT_TRUE(Near(TVec2(260, 170), hot_spot->GetMin()));
  EXPECT_TRUE(Near(TVec2(340, 230), hot_spot->GetMax()));
}

// The queue plays a newly queued name at once; when it ends the front name
// is dropped, and the current name is never restarted.
TEST_F(ScriptedPixels, TheAnimationQueueNeverRestartsTheCurrentName) {
  auto animated = AnimatedEntity::Create("wide");
  animated->QueueAnimation("idle");
  animated->QueueAnimation("walk");
  EXPECT_EQ(animated->GetAnimationName(), TString("walk"));
  EXPECT_EQ(animated->GetAnimationQueue().size(), 2u);
  animated->StopAnimation();
  animated->UpdateAnimationQueue();
  EXPECT_EQ(animated->GetAnimationQueue().size(), 1u);
  EXPECT_EQ(animated->GetAnimationQueue().front(), TString("walk"));
  const auto sprite = CastToAnimatedSprite(animated->GetSprite());
  EXPECT_FALSE(sprite->IsPlaying(0)) << "walk is not played again";
  animated->PlayAnimation("walk");
  EXPECT_FALSE(sprite->IsPlaying(0)) << "the current name does not restart, even after it ended";
  animated->PlayAnimation("idle");
  EXPECT_TRUE(sprite->IsPlaying(0));
  animated->UpdateAnimationQueue();
  EXPECT_EQ(animated->GetAnimationQueue().size(), 1u) << "one name: nothing more happens";
}

}  // namespace
