// What a texture keeps on OpenGL: a picture is held once, by OpenGL, from
// its load on, at its own size (an even size above a side that is no power
// of two, not the next power), and reads back as written when something
// locks it again; a mipmapped picture shows its chain where it is drawn
// smaller, and its texels where it is drawn at its size, and makes the
// chain only once a draw shows it smaller, or when told to. A buffer
// written from memory shows what was written and keeps no copy of it; a
// read keeps its copy only until the buffer is drawn on.
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_objects.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "engine/render/texture.h"

namespace {

uint32_t PatternPixel(uint32_t x, uint32_t y) { return 0xFF000000u | (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | 0x40; }

std::vector<uint32_t> Pattern(uint32_t w, uint32_t h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = PatternPixel(x, y);
  return pixels;
}

// One-pixel black and white checks, 64 x 64: their average is mid grey.
std::vector<uint32_t> Checks() {
  std::vector<uint32_t> checks(64 * 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) checks[y * 64 + x] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
  return checks;
}

// The heap in use; none under AddressSanitizer, whose allocator is not
// the one mallinfo2 reports.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRANE_HEAP_MEASURED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_HEAP_MEASURED 0
#endif
#endif
#ifndef KESTRANE_HEAP_MEASURED
#define KESTRANE_HEAP_MEASURED 1
#endif
size_t HeapInUse() { return mallinfo2().uordblks; }

class GlTextureMemoryTest : public GlTest {
 protected:
  // One frame of the quad at (x, y), drawn at its size with point sampling.
  void DrawFrame(const std::shared_ptr<TTexture>& t, float x, float y, float w, float h, int filter = 0) {
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    Renderer()->SetTextureFilter(filter);
    Quad(t, x, y, w, h);
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }
  // Checks (Checks) drawn at a quarter of their size show the chain's mid
  // grey; at their size, their texels.
  void ExpectGreyWhenSmaller(const std::shared_ptr<TTexture>& t) {
    Background(TVec4(0, 0, 1, 1));
    DrawFrame(t, 100, 100, 16, 16, 1);
    for (int x = 2; x < 14; x += 3) EXPECT_TRUE(Near(0xFF808080u, Pixel(100 + x, 108), 24)) << x;
  }
  void ExpectTexelsAtSize(const std::shared_ptr<TTexture>& t, const std::vector<uint32_t>& checks) {
    Background(TVec4(0, 0, 1, 1));
    DrawFrame(t, 100, 100, 64, 64, 1);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(100 + x, 100), checks[static_cast<size_t>(x)]) << x;
  }
};

TEST_F(GlTextureMemoryTest, APictureIsHeldOnceAtItsOwnSizeAndReadsBackAsWritten) {
  struct Case {
    uint32_t w, h;
    bool alpha;
    uint32_t surface_w, surface_h;
  };
  const Case cases[] = {
      {1000, 600, true, 1002, 602},
      {1000, 601, false, 1002, 602},
      {64, 32, true, 64, 32},
  };
  // The drawing state's first use, and a large picture's first upload,
  // cost OpenGL memory of its own.
  DrawFrame(Texture(1000, 600, Pattern(1000, 600)), 0, 0, 800, 600);
  DrawFrame(Texture(1000, 600, Pattern(1000, 600), false), 0, 0, 800, 600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w * 10000 + c.h);
    const std::vector<uint32_t> pattern = Pattern(c.w, c.h);
    auto t = host.MakeTexture(c.alpha ? kTextureAlpha : 0);
    ASSERT_TRUE(DxData(t)->Create(c.w, c.h, false));
    EXPECT_EQ(DxData(t)->surface_width, c.surface_w);
    EXPECT_EQ(DxData(t)->surface_height, c.surface_h);
    // The copy goes when the picture is loaded, not at its first draw: a
    // picture loaded ahead of its use is not held twice meanwhile.
    const size_t before = HeapInUse();
    ASSERT_TRUE(DxData(t)->SetPixels(c.w, c.h, pattern.data()));
    const size_t loaded = HeapInUse();
    DrawFrame(t, 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    const size_t drawn = HeapInUse();
    if (KESTRANE_HEAP_MEASURED && c.w * c.h >= 100000) {
      const size_t copy = static_cast<size_t>(c.surface_w) * c.surface_h * 4;
      EXPECT_LT(loaded + copy * 3 / 4, before) << "the copy in memory outlives the load";
      EXPECT_LT(drawn + copy * 3 / 4, before) << "the first draw keeps a copy";
    }
    // Read back as written, then changed through a lock and drawn again.
    for (auto [x, y] : {std::pair{0u, 0u}, {c.w - 1, 0u}, {c.w / 2, c.h - 1}, {c.w - 1, c.h - 1}}) {
      EXPECT_EQ(TexturePixel(t, static_cast<int>(x), static_cast<int>(y)), PatternPixel(x, y)) << x << "," << y;
    }
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(DxData(t)->Lock(&pixels, &pitch));
    pixels[3 * pitch + 5] = 0xFF00FF00;
    DxData(t)->Unlock();
    Background(TVec4(0, 0, 0, 1));
    DrawFrame(t, 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    EXPECT_EQ(Pixel(5, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(6, 3), PatternPixel(6, 3));
    EXPECT_EQ(TexturePixel(t, 5, 3), 0xFF00FF00u);
  }
}

TEST_F(GlTextureMemoryTest, AMipmappedPictureShowsItsChainOnlyWhereDrawnSmaller) {
  const std::vector<uint32_t> checks = Checks();
  auto t = host.MakeTexture(kTextureAlpha | kTextureMipmap);
  ASSERT_TRUE(DxData(t)->Create(64, 64, false));
  ASSERT_TRUE(DxData(t)->SetPixels(64, 64, checks.data()));
  ExpectTexelsAtSize(t, checks);
  ExpectGreyWhenSmaller(t);
  // Drawn at its size again, the texels show.
  ExpectTexelsAtSize(t, checks);
}

// Pictures drawn through the projection, as sprites are, are followed as
// closely as those drawn at screen pixels: one only ever drawn at its size
// is never given a chain.
TEST_F(GlTextureMemoryTest, AMipmappedPictureMakesItsChainOnlyOnceDrawnSmaller) {
  auto t = host.MakeTexture(kTextureAlpha | kTextureMipmap);
  ASSERT_TRUE(DxData(t)->Create(256, 128, false));
  ASSERT_TRUE(DxData(t)->SetPixels(256, 128, Pattern(256, 128).data()));
  auto* surface = dynamic_cast<GlTextureSurface*>(DxData(t)->Surface().get());
  ASSERT_NE(surface, nullptr);
  DrawFrame(t, 0, 0, 256, 128, 1);
  DrawFrame(t, 300, 50.5f, 256, 128, 1);
  EXPECT_TRUE(surface->MipmapsUnasked()) << "drawn at its size";
  DrawFrame(t, 0, 0, 128, 64, 1);
  EXPECT_FALSE(surface->MipmapsUnasked()) << "drawn smaller";
}

// A picture about to be drawn smaller (the board's, as the game loads)
// makes its chain when told, before any draw; one without mipmaps has none
// to make.
TEST_F(GlTextureMemoryTest, AMipmappedPictureToldToMakeItsChainHasItBeforeItsFirstDraw) {
  const std::vector<uint32_t> checks = Checks();
  for (const bool mipmapped : {true, false}) {
    SCOPED_TRACE(mipmapped);
    auto t = host.MakeTexture(kTextureAlpha | (mipmapped ? kTextureMipmap : 0));
    ASSERT_TRUE(DxData(t)->Create(64, 64, false));
    ASSERT_TRUE(DxData(t)->SetPixels(64, 64, checks.data()));
    auto* surface = dynamic_cast<GlTextureSurface*>(DxData(t)->Surface().get());
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->MipmapsMade());
    DxData(t)->MakeMipmaps();
    EXPECT_EQ(surface->MipmapsMade(), mipmapped);
    if (!mipmapped) continue;
    ExpectGreyWhenSmaller(t);
    ExpectTexelsAtSize(t, checks);
  }
}

// A render target's picture copied into the back buffer at its start goes
// through memory: the buffer shows it, and the buffer-sized copy is not kept.
TEST_F(GlTextureMemoryTest, ABufferWrittenFromMemoryShowsItAndKeepsNoCopy) {
  auto t = Texture(64, 32, Pattern(64, 32));
  IDxSurface* back = Data().back_buffer.get();
  DxRect area{10, 20, 74, 52};
  const size_t before = HeapInUse();
  ASSERT_TRUE(DxSucceeded(back->Blt(&area, DxData(t)->Surface().get(), nullptr, DDBLT_WAIT, nullptr)));
  if (KESTRANE_HEAP_MEASURED) {
    EXPECT_LT(HeapInUse(), before + 800 * 600) << "the buffer keeps its copy";
  }
  EXPECT_EQ(Pixel(10, 20), PatternPixel(0, 0));
  EXPECT_EQ(Pixel(73, 51), PatternPixel(63, 31));
  EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
}

// The wait for a frame's drawing reads a pixel of the back buffer, and the
// pixel tests read pixel after pixel: the buffer-sized copy made for a read
// serves the reads that follow it and goes when the buffer is drawn on
// again; reads and writes see the buffer as it stands.
TEST_F(GlTextureMemoryTest, AReadOfTheBackBufferKeepsNoCopyPastTheNextDrawing) {
  IDxSurface* back = Data().back_buffer.get();
  auto* memory = dynamic_cast<DxMemorySurface*>(back);
  ASSERT_NE(memory, nullptr);
  const size_t copy = static_cast<size_t>(memory->Pitch()) * memory->Height();
  Background(TVec4(1, 0, 0, 1));
  const size_t before = HeapInUse();
  Renderer()->FinishDrawing();
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(799, 599), 0xFFFF0000u);
  Background(TVec4(1, 0, 0, 1));
  EXPECT_EQ(memory->PixelAt(0, 0), 0u) << "the drawing keeps the read's copy";
  // OpenGL's first read of the buffer keeps some memory of its own, a
  // third of the copy's size.
  if (KESTRANE_HEAP_MEASURED) {
    EXPECT_LT(HeapInUse(), before + copy * 3 / 4) << "the drawing keeps the read's copy";
  }
  // One pixel written alone, then read and changed in one lock: each
  // changes only its own, and the next read sees it.
  struct Case {
    uint32_t flags;
    uint32_t read;  // what the lock reads; 0 for a lock that only writes
    uint32_t written;
  };
  for (const Case& c : {Case{DDLOCK_WRITEONLY, 0, 0xFF00FF00u}, Case{0, 0xFF00FF00u, 0xFF0000FFu}}) {
    SCOPED_TRACE(c.flags);
    DxRect one{5, 5, 6, 6};
    DxSurfaceDesc d;
    ASSERT_TRUE(DxSucceeded(back->Lock(&one, &d, c.flags | DDLOCK_WAIT)));
    auto* pixel = static_cast<uint8_t*>(d.surface);
    const int bpp = DxBytesPerPixel(d.format);
    if (c.read) {
      EXPECT_EQ(DxUnpackPixel(d.format, DxReadPixel(pixel, bpp)) | 0xFF000000u, c.read);
    }
    DxWritePixel(pixel, bpp, DxPackPixel(d.format, c.written));
    back->Unlock(&one);
    EXPECT_EQ(Pixel(5, 5), c.written);
    EXPECT_EQ(Pixel(6, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 4), 0xFFFF0000u);
  }
  Background(TVec4(0, 0, 1, 1));
  EXPECT_EQ(memory->PixelAt(5, 5), 0u) << "the drawing keeps the copy of a later read or write";
  if (KESTRANE_HEAP_MEASURED) {
    EXPECT_LT(HeapInUse(), before + copy * 3 / 4) << "the drawing keeps the copy of a later read or write";
  }
}

}  // namespace
