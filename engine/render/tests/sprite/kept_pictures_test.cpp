// Sprites keep their pictures from frame to frame: random runs of every
// kind of change (a sprite's parameters, visibility, layer, texture and
// frame; its parents; a reloaded animation; the view and the root's
// parameters) must give each frame the draws a tree that builds every
// picture anew gives.
#include <list>
#include <random>
#include <string>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/tests/texture/texture_support.h"

namespace {

// The strip fixture: four frames, one moved with alpha 0.5, one scaled.
constexpr const char* kStrip = "fixtures/anim_xml_reader/strip";

// A frame's draws as the fake device took them, and the blend mode after.
struct RecordedFrame {
  std::vector<uint32_t> kinds;  // type, fvf, counts per draw
  std::vector<std::vector<uint8_t>> vertices;
  std::vector<const IDxSurface*> textures;
  int32_t blend_mode = 0;
  friend bool operator==(const RecordedFrame&, const RecordedFrame&) = default;
};

class KeptPicturesTest : public TextureTest {
 public:
  void TearDown() override {
    TSprite::SetKeepPictures(true);
    TextureTest::TearDown();
  }
  // A two-frame animation over the strip, its frames chosen by the variant,
  // under one memory name: reloading it replaces its frame table.
  void WriteAnimation(int variant) {
    const std::string frames =
        variant == 0 ? "<frame x=\"0\" y=\"0\" w=\"32\" h=\"24\" regx=\"16\" regy=\"24\"/>"
                       "<frame x=\"32\" y=\"0\" w=\"32\" h=\"24\" regx=\"3\" regy=\"5\"/>"
                     : "<frame x=\"64\" y=\"0\" w=\"16\" h=\"12\" regx=\"2\" regy=\"7\"/>"
                       "<frame x=\"96\" y=\"4\" w=\"40\" h=\"20\" regx=\"20\" regy=\"1\"/>";
    files_.push_back("<sequence><img name=\"strip.png\"/><framelist>" + frames + "</framelist></sequence>");
    RegisterMemoryFile("mem/reloaded.xml", files_.back().data(), files_.back().size());
    Alias("mem/strip.png", "anim_xml_reader/strip.png");
  }
  // The frame from the same start: a plain sprite showing an animation
  // draws the frame the last player of it selected.
  RecordedFrame DrawFrame(TSprite& root, const TDrawParams& parent, const std::vector<TAnimatedTexturePtr>& shared) {
    for (const TAnimatedTexturePtr& texture : shared) texture->SelectFrame(0);
    Device().draws.clear();
    Renderer()->BeginDraw(false);
    Renderer()->Begin2d();
    root.Draw(parent, -1);
    Renderer()->End2d();
    Renderer()->EndDraw(false);
    RecordedFrame frame;
    for (const FakeDraw& d : Device().draws) {
      frame.kinds.insert(frame.kinds.end(), {d.type, d.fvf, d.vertex_count, d.index_count});
      frame.vertices.push_back(d.vertices);
      frame.textures.push_back(d.texture.get());
    }
    frame.blend_mode = Data().blend_mode;
    return frame;
  }
  std::list<std::string> files_;
};

TEST_F(KeptPicturesTest, EveryFrameDrawsWhatPicturesBuiltAnewDraw) {
  std::mt19937 rng(43);
  const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  const auto between = [&](float low, float high) {
    return low + (high - low) * static_cast<float>(rng() % 1000) / 1000.0f;
  };
  WriteAnimation(0);
  TAnimatedTexturePtr reloaded = TAnimatedTexture::Get("mem/reloaded.xml");
  TAnimatedTexturePtr strip = TAnimatedTexture::Get(kStrip);
  TTexturePtr rgb = TTexture::Get("fixtures/png_decoder/rgb8.png");
  TTexturePtr rgba = TTexture::Get("fixtures/png_decoder/rgba8.png");
  ASSERT_TRUE(reloaded && strip && rgb && rgba);
  const std::vector<TTexturePtr> textures = {rgb, rgba, strip, reloaded, nullptr};

  // A root holding three levels; half of them animated sprites, which select
  // their own frame of a texture they may share with a child behind them.
  TSpritePtr root = TSprite::Create(0);
  std::vector<TSpritePtr> sprites;
  std::vector<std::shared_ptr<TAnimatedSprite>> animated;
  for (int i = 0; i < 10; ++i) {
    TSpritePtr sprite;
    if (i % 2 == 0) {
      auto a = TAnimatedSprite::Create(static_cast<int32_t>(i % 3) - 1);
      animated.push_back(a);
      sprite = a;
    } else {
      sprite = TSprite::Create(static_cast<int32_t>(i % 3) - 1);
    }
    sprite->SetTexture(textures[static_cast<size_t>(i) % textures.size()]);
    sprite->GetDrawParams().matrix.row[2] = TVec3(between(-60, 60), between(-60, 60), 1.0f);
    (i < 3 ? root : sprites[static_cast<size_t>(i) / 3 - 1])->AddChild(sprite);
    sprites.push_back(sprite);
  }
  TDrawParams parent(TVec2(400, 300), 1.0f, 1.0f, 0);
  int variant = 0;
  size_t draws = 0;

  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE(step);
    // One to three changes between frames; now and then none.
    const size_t changes = pick(4);
    for (size_t c = 0; c < changes; ++c) {
      TSprite& s = *sprites[pick(sprites.size())];
      TDrawParams& p = s.GetDrawParams();
      switch (pick(15)) {
        case 0:
          p.matrix.row[2] = TVec3(between(-80, 80), between(-80, 80), 1.0f);
          break;
        case 1:
        case 2: {
          // A new turn and scale, kept in bounds.
          const TVec3 at = p.matrix.row[2];
          p.matrix = TMat3();
          p.matrix.Rotate(between(-1, 1));
          p.matrix.Scale(between(0.5f, 1.5f));
          p.matrix.row[2] = at;
          break;
        }
        case 3:
          p.alpha = between(0, 1);
          break;
        case 4:
          p.colour = TVec4(between(0, 1), between(0, 1), between(0, 1), between(0, 1));
          break;
        case 5:
          p.flags ^= 1 << pick(4);  // flips, source rectangle, pivot
          p.pivot = TVec2(between(-8, 8), between(-8, 8));
          p.source_rect = TRect{static_cast<int32_t>(pick(4)), static_cast<int32_t>(pick(4)),
                                static_cast<int32_t>(4 + pick(30)), static_cast<int32_t>(4 + pick(20))};
          break;
        case 6:
          p.blend_mode = static_cast<int32_t>(pick(4)) - 1;
          break;
        case 7:
          s.SetVisible(pick(3) != 0);
          break;
        case 8:
          s.SetTexture(textures[pick(textures.size())]);
          break;
        case 9:
          animated[pick(animated.size())]->SetCurrentFrame(static_cast<int32_t>(pick(4)));
          break;
        case 10: {
          // Another parent (refused when it would make a cycle).
          TSprite* to = pick(2) == 0 ? root.get() : sprites[pick(sprites.size())].get();
          to->AddChild(sprites[pick(sprites.size())]);
          break;
        }
        case 11:
          s.SetLayer(static_cast<int32_t>(pick(3)) - 1);
          break;
        case 12: {
          TMat4 view;
          view.row[0] = TVec4(between(0.5f, 2), 0, 0, 0);
          view.row[1] = TVec4(0, between(0.5f, 2), 0, 0);
          view.row[3] = TVec4(between(-50, 50), between(-50, 50), 0, 1);
          Renderer()->SetViewTransform(view);
          break;
        }
        case 13:
          parent.matrix.row[2] = TVec3(between(300, 500), between(200, 400), 1.0f);
          parent.alpha = between(0.5f, 1);
          parent.flags = static_cast<int32_t>(pick(4)) & (kDrawFlipHorizontal | kDrawFlipVertical);
          break;
        default:
          // The same name loaded again, with the other frame table.
          variant = 1 - variant;
          WriteAnimation(variant);
          ASSERT_TRUE(reloaded->Load(TString(), TString()));
          break;
      }
    }
    TSprite::SetKeepPictures(true);
    const RecordedFrame kept = DrawFrame(*root, parent, {strip, reloaded});
    TSprite::SetKeepPictures(false);
    const RecordedFrame anew = DrawFrame(*root, parent, {strip, reloaded});
    ASSERT_TRUE(kept == anew) << kept.vertices.size() << " draws kept, " << anew.vertices.size() << " built anew";
    draws += kept.vertices.size();

  }
  // Most frames draw most pictures: the comparison is not an empty one.
  EXPECT_GT(draws, 1500u * 3);
}

}  // namespace
