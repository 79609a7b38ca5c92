// TTexture on the fake display: fetching and its cache keys and flags, the
// surface side of loading, render targets and their keys, the walks of the
// asset manager, and the quads Draw hands to the device.
#include "engine/render/texture.h"

#include <cmath>
#include <numbers>

#include "engine/foundation/config.h"
#include "engine/render/png_decoder.h"
#include "engine/render/tests/texture/texture_support.h"

namespace {

// Fetching tests ask TTexture for a name and then look for the result in the asset manager, whose
// key is built from the name, the mask and the requested options. Entries are weak, so a test must
// hold a texture for as long as it expects the cache to return it. Render targets need no file and
// serve as plain subjects for the drawing, locking and blit tests. Draws reach the fake device
// only between Begin2d and End2d, where the recorded vertices are compared corner by corner; blits
// work only outside a frame.
constexpr const char* kRgb = "fixtures/png_decoder/rgb8.png";
constexpr const char* kRgba = "fixtures/png_decoder/rgba8.png";

// [SECTION] Fetching

TEST_F(TextureTest, GetSetsFlagsAndCachesByKey) {
  struct Row {
    const char* name;
    int32_t flags;
    const char* key;
    uint8_t set;    // flags that must be on after the load
    uint8_t clear;  // flags that must be off
  };
  // With no alpha flag the picture decides: rgba8 turns alpha on, rgb8 leaves it off, and both are
  // marked kTextureAutoAlpha. Asking for alpha, by flag or by "?alpha", sets it outright without
  // that mark. Flags add ":a" and ":m" to the key, while options in the name stay part of the
  // name.
  const Row rows[] = {
      {kRgba, 0, "fixtures/png_decoder/rgba8.png:tex", kTextureAlpha | kTextureAutoAlpha, kTextureMipmap},
      {kRgb, 0, "fixtures/png_decoder/rgb8.png:tex", kTextureAutoAlpha, kTextureAlpha},
      {kRgb, kTextureGetAlpha, "fixtures/png_decoder/rgb8.png:a:tex", kTextureAlpha, kTextureAutoAlpha},
      {kRgba, kTextureGetMipmap | kTextureGetAlpha, "fixtures/png_decoder/rgba8.png:a:m:tex",
       kTextureAlpha | kTextureMipmap, kTextureAutoAlpha},
      {"fixtures/png_decoder/rgb8.png?alpha", 0, "fixtures/png_decoder/rgb8.png?alpha:tex", kTextureAlpha,
       kTextureAutoAlpha | kTextureSimple},
      {"fixtures/png_decoder/rgb8?mipmap", 0, "fixtures/png_decoder/rgb8?mipmap:tex", kTextureMipmap, 0},
  };
  // Keeps the textures alive; otherwise the entries would expire, and the comparisons by row index
  // after the loop would have nothing to compare.
  std::vector<TTexturePtr> held;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    TTexturePtr t = TTexture::Get(r.name, r.flags);
    ASSERT_NE(nullptr, t);
    held.push_back(t);
    EXPECT_EQ(t, TTexture::Find(r.key));
    // Masking with r.set and comparing with it demands all of the listed bits, not just one of
    // them.
    EXPECT_EQ(r.set, t->GetData()->flags & r.set);
    EXPECT_EQ(0, t->GetData()->flags & r.clear);
    EXPECT_EQ(t, TTexture::Get(r.name, r.flags)) << "a second fetch is served from the cache";
    EXPECT_STREQ("TTexture", t->GetClassName());
    EXPECT_TRUE(t->IsKindOf(TTexture::ClassId()) && t->IsKindOf(TAsset::ClassId()));
  }
  // Both separators give one texture; an option suffix gives another.
  EXPECT_EQ(held[1], TTexture::Get("fixtures\\png_decoder\\rgb8.png"));
  EXPECT_NE(held[1], held[4]);
  // The probed name is recorded with its options.
  EXPECT_STREQ("fixtures/png_decoder/rgb8.png?mipmap", held[5]->GetData()->image_name.CStr());
}

TEST_F(TextureTest, TheFirstFetchDecidesAlphaForBoth) {
  // Bit 2 (no alpha) is not part of the key.
  TTexturePtr opaque = TTexture::Get(kRgba, kTextureGetNoAlpha);
  ASSERT_NE(nullptr, opaque);
  EXPECT_FALSE(opaque->HasAlpha());
  // The key is the same, so the opaque texture comes back although a first fetch with flags 0
  // would have found alpha. This holds only while the first pointer is kept.
  EXPECT_EQ(opaque, TTexture::Get(kRgba, 0));
  EXPECT_FALSE(opaque->HasAlpha());
}

TEST_F(TextureTest, MaskedAndSimpleFetches) {
  Alias("a.png", "png_decoder/rgb8.png");
  Alias("m.png", "png_decoder/mask.png");
  TTexturePtr masked = TTexture::GetMasked("a.png", "m", kTextureGetMipmap);
  ASSERT_NE(nullptr, masked);
  // The first "m" is the mask's name as it was asked for, the second marks mipmaps. The probed
  // name, "m.png", appears only in mask_name.
  EXPECT_EQ(masked, TTexture::Find("a.png:m:m:tex"));
  // rgb8.png has no alpha of its own, so it comes from the mask.
  EXPECT_TRUE(masked->HasAlpha());
  EXPECT_TRUE(masked->GetData()->HasFlag(kTextureMipmap));
  EXPECT_STREQ("m.png", masked->GetData()->mask_name.CStr());

  TTexturePtr simple = TTexture::GetSimple("a.png");
  ASSERT_NE(nullptr, simple);
  EXPECT_EQ(simple, TTexture::Find("a.png:s:tex"));
  EXPECT_TRUE(simple->IsSimple());
  EXPECT_TRUE(simple->GetData()->HasFlag(kTextureAutoAlpha));
  // The simple surface has ":s" in its key, so the ordinary fetch cannot be handed the simple one.
  EXPECT_NE(simple, TTexture::Get("a.png"));
}

TEST_F(TextureTest, FailedLoadsGiveNothingAndLeaveAnExpiredEntry) {
  for (const char* name : {"missing.png", "missing", "fixtures/png_decoder/bad_truncated.png",
                           "fixtures/png_decoder/size1025x10.png", "fixtures/png_decoder/rgb8.bmp"}) {
    SCOPED_TRACE(name);
    const int before = assets.GetCount();
    EXPECT_EQ(nullptr, TTexture::Get(name));
    EXPECT_EQ(nullptr, TTexture::GetSimple(name));
    // Get and GetSimple use different keys, so each failed name leaves two dead entries. They are
    // counted, but Find answers null for them.
    EXPECT_EQ(before + 2, assets.GetCount());
    EXPECT_EQ(nullptr, TTexture::Find(TTexture::MakeKey(name, false, false, false)));
  }
  // The walk also clears out expired entries, and nothing here is alive, so the manager ends up
  // empty.
  assets.ReleaseAll();
  EXPECT_EQ(0, assets.GetCount());
}

// [SECTION] The surface side of loading

TEST_F(TextureTest, LoadSizesTheSurfaceAndUploadsThePixels) {
  // 300 x 200: a 512 square from the decoder, a 512 x 256 surface here.
  TTexturePtr t = TTexture::Get("fixtures/png_decoder/size300x200");
  ASSERT_NE(nullptr, t);
  const TTextureData& d = *t->GetData();
  EXPECT_STREQ("fixtures/png_decoder/size300x200.png", d.image_name.CStr());
  EXPECT_EQ(300, t->GetWidth());
  EXPECT_EQ(200, t->GetHeight());
  // The margins follow the real surface: (512 - 300) / 2 = 106 and (256 - 200) / 2 = 28.
  EXPECT_EQ(106, d.margin_x);
  EXPECT_EQ(28, d.margin_y);
  EXPECT_EQ((TPoint{512, 256}), t->GetSurfaceSize());
  EXPECT_EQ(512u, d.surface_width);
  EXPECT_EQ(256u, d.surface_height);

  // The surface holds what the decoder gave, pixel for pixel.
  for (const char* name : {kRgb, kRgba, "fixtures/png_decoder/palette8_trns.png"}) {
    SCOPED_TRACE(name);
    TDecodedImage decoded;
    ASSERT_TRUE(DecodePngFile(name, kMaxTextureSide, &decoded));
    // Alpha is requested for all three pictures, so that the surface has an alpha channel and
    // whole 32 bit values can be compared.
    TTexturePtr loaded = TTexture::Get(name, kTextureGetAlpha);
    ASSERT_NE(nullptr, loaded);
    // The buffer is as wide as the decoder's square, so a pixel sits at y * side + x. Only the
    // image's own width and height are compared, not the padding.
    std::vector<uint32_t> pixels(decoded.side * decoded.side, 0xDEADBEEF);
    ASSERT_TRUE(DxData(loaded)->GetPixels(decoded.side, decoded.side, pixels.data()));
    for (uint32_t y = 0; y < decoded.height; ++y)
      for (uint32_t x = 0; x < decoded.width; ++x)
        ASSERT_EQ(reinterpret_cast<const uint32_t*>(decoded.Row(y))[x], pixels[y * decoded.side + x])
            << x << "," << y;
  }
}

TEST_F(TextureTest, SquareOnlyDevicesGetASquareSurface) {
  // Must be set before the fetch, because the surface gets its size while loading.
  Data().square_textures_only = true;
  TTexturePtr t = TTexture::Get("fixtures/png_decoder/size300x200.png");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(512u, t->GetData()->surface_height);
  EXPECT_EQ((TPoint{512, 512}), t->GetSurfaceSize());
}

TEST_F(TextureTest, TheSizeRule) {
  EXPECT_NE(nullptr, TTexture::Get("fixtures/png_decoder/size1024x1024.png"));
  EXPECT_EQ(nullptr, TTexture::Get("fixtures/png_decoder/size1025x10.png"));
  // The option lifts the limit of 1024 per side, but the picture then lives in a simple surface,
  // which Draw does not draw.
  TTexturePtr slow = TTexture::Get("fixtures/png_decoder/size1025x10.png?slow");
  ASSERT_NE(nullptr, slow);
  EXPECT_TRUE(slow->IsSimple());
  EXPECT_TRUE(slow->GetData()->HasFlag(kTextureSlow));
}

TEST_F(TextureTest, ReleaseAndRestoreReloadFromTheFile) {
  TTexturePtr t = TTexture::Get(kRgba);
  ASSERT_NE(nullptr, t);
  // Only the surface goes; the texture object stays and, being held here, is refilled in place and
  // still served from the cache.
  assets.ReleaseAll();
  EXPECT_EQ(nullptr, DxData(t)->Surface());
  assets.RestoreAll();
  ASSERT_NE(nullptr, DxData(t)->Surface());
  EXPECT_TRUE(t->HasAlpha());
  EXPECT_EQ(t, TTexture::Get(kRgba));
}

// [SECTION] Render targets

TEST_F(TextureTest, RenderTargetsRegisterUnderTheirAddressAndRemoveTheirKey) {
  TTexturePtr a = TTexture::CreateRenderTarget(16, 8, true);
  TTexturePtr b = TTexture::CreateRenderTarget(16, 8, false);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(a->HasAlpha());
  EXPECT_FALSE(b->HasAlpha());
  EXPECT_TRUE(a->GetData()->HasFlag(kTextureRenderTarget));
  EXPECT_EQ(16, a->GetWidth());
  EXPECT_EQ(8, a->GetHeight());
  // The key is built from the object's address, so it is taken while the target is alive. Two
  // targets of equal size still get different keys.
  const TString key_a = TTexture::MakeRenderTargetKey(a.get());
  EXPECT_NE(key_a, TTexture::MakeRenderTargetKey(b.get()));
  EXPECT_EQ(a, TTexture::Find(key_a));
  EXPECT_EQ(2, assets.GetCount());
  a.reset();
  EXPECT_EQ(1, assets.GetCount()) << "a render target removes its own entry";
  // A file texture's entry only expires.
  TTexture::Get(kRgb);
  EXPECT_EQ(2, assets.GetCount());

  EXPECT_EQ(nullptr, TTexture::CreateRenderTarget(0, 8, true));
  EXPECT_EQ(nullptr, TTexture::CreateRenderTarget(8, -1, true));
}

// An asset that lets a render target go when it is released.
class TargetHolder : public TAsset {
 public:
  void Release() override {
    ++releases;
    // This is the last reference, so the target is destroyed here and removes its own key while
    // the manager is still walking its entries.
    target.reset();
  }
  void Restore() override { ++restores; }
  // Must stay the only owner, or the reset in Release would not destroy the target.
  TTexturePtr target;
  int releases = 0;
  int restores = 0;
};

TEST_F(TextureTest, AssetWalksSurviveADyingRenderTarget) {
  // Keys in order: the holders' keys sort around the render target's, so a
  // walk meets the holder first and the target's entry vanishes under it.
  TTexturePtr file = TTexture::Get(kRgb);
  std::vector<std::shared_ptr<TargetHolder>> holders;
  for (const char* key : {"0", "zzz"}) {
    auto h = std::make_shared<TargetHolder>();
    h->target = TTexture::CreateRenderTarget(8, 8, false);
    assets.Add(key, h);
    holders.push_back(h);
  }
  // One file texture, two holders and their two render targets.
  EXPECT_EQ(5, assets.GetCount());
  assets.ReleaseAll();
  EXPECT_EQ(3, assets.GetCount());
  EXPECT_EQ(nullptr, DxData(file)->Surface());
  assets.RestoreAll();
  EXPECT_NE(nullptr, DxData(file)->Surface());
  for (auto& h : holders) {
    // Exactly one call each: the walk neither skipped a holder nor met it twice when entries
    // vanished.
    EXPECT_EQ(1, h->releases);
    EXPECT_EQ(1, h->restores);
  }
}

TEST_F(TextureTest, LockReachesTheSurface) {
  TTexturePtr t = TTexture::CreateRenderTarget(4, 4, true);
  ASSERT_NE(nullptr, t);
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  ASSERT_TRUE(t->Lock(&pixels, &pitch));
  // Row 1, column 2. The surface's pitch need not be 4, so it is used here, while the tightly
  // packed read below has the pixel at 1 * 4 + 2 = 6.
  pixels[pitch + 2] = 0x80112233;
  t->Unlock();
  std::vector<uint32_t> read(16);
  ASSERT_TRUE(DxData(t)->GetPixels(4, 4, read.data()));
  EXPECT_EQ(0x80112233u, read[6]);
  // Without a surface object nothing is locked.
  TTexture bare{std::unique_ptr<TTextureData>()};
  EXPECT_FALSE(bare.Lock(&pixels, &pitch));
  bare.Unlock();
  EXPECT_EQ(0, bare.GetWidth());
}

// [SECTION] Drawing

TEST_F(TextureTest, DrawPlacesTheQuadByPivotFlipsAndSourceRectangle) {
  TTexturePtr t = TTexture::CreateRenderTarget(64, 32, true);
  ASSERT_NE(nullptr, t);
  Begin2d();
  struct Row {
    const char* what;
    int32_t flags;
    TVec2 pivot;
    TRect source;
    float quad[4][4];  // x, y, u, v of corners 0..3
  };
  // Without a pivot the quad is centred on (100, 50): 64 x 32 gives 68..132 by 34..66. Pivot (10,
  // 4) puts the top left corner at (90, 46). Flips swap the positions and leave each corner's
  // texture coordinates alone. A caller's pivot is not mirrored, so the flipped quad still covers
  // 90..154. The source rectangle (16, 8, 48, 24) is 32 x 16, is centred by that size, and starts
  // at u = 16 / 64 = 0.25.
  const Row rows[] = {
      {"centred", 0, {}, {}, {{68, 34, 0, 0}, {132, 34, 1, 0}, {132, 66, 1, 1}, {68, 66, 0, 1}}},
      {"horizontal flip", kDrawFlipHorizontal, {}, {}, {{132, 34, 0, 0}, {68, 34, 1, 0}, {68, 66, 1, 1}, {132, 66, 0, 1}}},
      {"vertical flip", kDrawFlipVertical, {}, {}, {{68, 66, 0, 0}, {132, 66, 1, 0}, {132, 34, 1, 1}, {68, 34, 0, 1}}},
      {"both flips: a half turn", kDrawFlipHorizontal | kDrawFlipVertical, {}, {},
       {{132, 66, 0, 0}, {68, 66, 1, 0}, {68, 34, 1, 1}, {132, 34, 0, 1}}},
      {"pivot", kDrawPivotValid, {10, 4}, {}, {{90, 46, 0, 0}, {154, 46, 1, 0}, {154, 78, 1, 1}, {90, 78, 0, 1}}},
      {"source rectangle", kDrawSourceRectValid, {}, {16, 8, 48, 24},
       {{84, 42, .25f, .25f}, {116, 42, .75f, .25f}, {116, 58, .75f, .75f}, {84, 58, .25f, .75f}}},
      {"flipped about a pivot", kDrawPivotValid | kDrawFlipHorizontal, {10, 4}, {},
       {{154, 46, 0, 0}, {90, 46, 1, 0}, {90, 78, 1, 1}, {154, 78, 0, 1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TDrawParams p(TVec2(100, 50), 1.0f, 1.0f, r.flags);
    p.pivot = r.pivot;
    p.source_rect = r.source;
    // The count before and after shows that a draw makes exactly one call, so ExpectQuad cannot be
    // looking at an older quad.
    const size_t before = DrawCount();
    t->Draw(p);
    ASSERT_EQ(before + 1, DrawCount());
    EXPECT_EQ(6u, Device().draws.back().type) << "a triangle fan";
    ExpectQuad(r.quad);
  }
  EXPECT_EQ(DxData(t)->Surface(), Device().draws.back().texture);
}

TEST_F(TextureTest, DrawTransformsAndColours) {
  TTexturePtr t = TTexture::CreateRenderTarget(64, 32, true);
  ASSERT_NE(nullptr, t);
  Begin2d();
  // A quarter turn about (100, 50), doubled in size.
  t->DrawAt(100, 50, 1.0f, 2.0f, std::numbers::pi_v<float> / 2, 0);
  // Corner 0 lies at (-32, -16) from the centre, doubled (-64, -32). The quarter turn maps (x, y)
  // to (-y, x), which gives (32, -64) and so (132, -14).
  ExpectQuad({{132, -14, 0, 0}, {132, 114, 1, 0}, {68, 114, 1, 1}, {68, -14, 0, 1}});
  // Colour channels and alpha clamp to 0..1; z and the reserved word fixed.
  TDrawParams p(TVec2(0, 0), 1.5f, 1.0f, 0);
  p.colour = TVec4(2.0f, -1.0f, 0.5f, 1.0f);
  t->Draw(p);
  std::vector<TVertex> q = LastQuad();
  ASSERT_EQ(4u, q.size());
  for (const TVertex& v : q) {
    // Alpha 1.5 and red 2 clamp to FF and green -1 to 00; blue 0.5 * 255 = 127.5 is cut to 7F.
    EXPECT_EQ(0xFFFF007Fu, v.diffuse);
    EXPECT_EQ(0xFF000000u, v.specular);
    EXPECT_FLOAT_EQ(0.1f, v.z);
    EXPECT_FLOAT_EQ(0.5f, v.w);
  }
  p.alpha = -0.5f;
  t->Draw(p);
  // Only alpha changed, and it clamps to 00; the colour set earlier is still in p.
  EXPECT_EQ(0x00FF007Fu, LastQuad()[0].diffuse);
  // A blend mode other than -1 is set before the draw.
  p.blend_mode = kBlendAdditive;
  t->Draw(p);
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_ONE), Device().RenderState(D3DRENDERSTATE_DESTBLEND));
}

TEST_F(TextureTest, UvCoordinatesAreRelativeToTheSurface) {
  TTexturePtr t = TTexture::Get("fixtures/png_decoder/size300x200.png");
  ASSERT_NE(nullptr, t);
  Begin2d();
  t->Draw(TDrawParams(TVec2(150, 100), 1.0f, 1.0f, 0));
  // The image fills only part of its 512 x 256 surface, so u ends at 300 / 512 and v at 200 / 256,
  // not at 1. The centre (150, 100) puts the top left corner on the origin.
  ExpectQuad({{0, 0, 0, 0}, {300, 0, 300 / 512.0f, 0}, {300, 200, 300 / 512.0f, 200 / 256.0f}, {0, 200, 0, 200 / 256.0f}});
}

TEST_F(TextureTest, DrawsNothingWhereItMustNot) {
  TTexturePtr target = TTexture::CreateRenderTarget(8, 8, false);
  TTexturePtr simple = TTexture::GetSimple(kRgb);
  TTexturePtr unsized = host.MakeTexture(0);  // a surface object never created
  TTexture bare{std::unique_ptr<TTextureData>()};
  ASSERT_NE(nullptr, simple);
  const TDrawParams p(TVec2(10, 10), 1.0f, 1.0f, 0);

  // Outside 2D drawing.
  target->Draw(p);
  target->DrawAt(1, 1, 1, 1, 0, 0);
  EXPECT_EQ(0u, DrawCount());

  // From here 2D drawing is open, so the textures themselves are the reason that nothing is drawn.
  Begin2d();
  simple->Draw(p);
  simple->DrawAt(1, 1, 1, 1, 0, 0);
  unsized->Draw(p);
  bare.Draw(p);
  bare.DrawAt(1, 1, 1, 1, 0, 0);
  EXPECT_EQ(0u, DrawCount());
  // The counterpart: the same frame does draw a render target, so the zero above is not due to a
  // closed frame.
  target->Draw(p);
  EXPECT_EQ(1u, DrawCount());
}

TEST_F(TextureTest, SoftwareCullingDropsQuadsOutsideTheClip) {
  TTexturePtr t = TTexture::CreateRenderTarget(16, 16, false);
  Begin2d();
  Renderer()->PushClipRect(TRect{0, 0, 800, 600});
  // 16 pixels centred on -20 cover -28..-12, wholly left of the clip.
  t->Draw(TDrawParams(TVec2(-20, 50), 1.0f, 1.0f, 0));
  EXPECT_EQ(1u, DrawCount()) << "culling is off unless set";
  SetConfig("softwaretextureculling", "1");
  t->Draw(TDrawParams(TVec2(-20, 50), 1.0f, 1.0f, 0));
  // Covers rows 692..708, below the clip's bottom edge at 600.
  t->Draw(TDrawParams(TVec2(400, 700), 1.0f, 1.0f, 0));
  EXPECT_EQ(1u, DrawCount());
  // Covers -12..4. Part of it is inside, so it must not be dropped.
  t->Draw(TDrawParams(TVec2(-4, 50), 1.0f, 1.0f, 0));  // straddles the left edge
  EXPECT_EQ(2u, DrawCount());
}

// [SECTION] Blits

TEST_F(TextureTest, BlitClampsItsRectangleAndSkipsAnEmptyOne) {
  TTexturePtr source = TTexture::CreateRenderTarget(8, 8, true);
  TTexturePtr target = TTexture::CreateRenderTarget(16, 16, true);
  ASSERT_NE(nullptr, source);
  ASSERT_NE(nullptr, target);
  std::vector<uint32_t> red(64, 0xFFFF0000);
  ASSERT_TRUE(source->GetData()->SetPixels(8, 8, red.data()));
  auto read = [&] {
    std::vector<uint32_t> p(256);
    EXPECT_TRUE(DxData(target)->GetPixels(16, 16, p.data()));
    return p;
  };
  // Counts exact matches of the source's red, so a pixel the blit did not write does not add to
  // the count.
  auto count_red = [](const std::vector<uint32_t>& p) { return std::count(p.begin(), p.end(), 0xFFFF0000u); };

  const TRect outside{9, 0, 20, 4};  // clamped to (9, 0, 8, 4): empty
  source->Blit(0, 0, &outside, target.get());
  EXPECT_EQ(0, count_red(read()));

  // Inside a frame nothing is blitted.
  const TRect corner{-5, -5, 2, 3};
  Begin2d();
  // The same call copies six pixels once the frame is closed, so here the open frame alone holds
  // it back.
  source->Blit(0, 0, &corner, target.get());
  // 2D drawing ends before the frame does; both must be closed for the next blit to take place.
  Renderer()->End2d();
  Renderer()->EndDraw(false);
  EXPECT_EQ(0, count_red(read()));

  // (-5, -5, 2, 3) is clamped to (0, 0, 2, 3).
  source->Blit(4, 4, &corner, target.get());
  std::vector<uint32_t> p = read();
  // 2 x 3 = 6 pixels. Clamping the source does not shift the destination, so they still start at
  // (4, 4) and end at column 5, row 6.
  EXPECT_EQ(6, count_red(p));
  EXPECT_EQ(0xFFFF0000u, p[4 * 16 + 4]);
  EXPECT_EQ(0xFFFF0000u, p[6 * 16 + 5]);
}

}  // namespace
