// The display interface's shared parts: pixel formats, memory surfaces and
// the fake's script.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "engine/platform/dx_memory_surface.h"
#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/fake_dx_system.h"

namespace {

// Pins the exact bits and result codes of pixel conversion, in-memory surfaces and the scripted
// fakes. The surface tests share two helpers: Surface makes a zeroed surface in a given format,
// and Get reads back the stored bits without turning them into ARGB. In between, a fill, a copy, a
// flip or a raw write changes the pixels. The tests of the fakes set failures in a script first
// and then make the calls that meet them. Each test builds its own objects, so no state passes
// from one to the next.
TEST(DxPixelFormat, PackKeepsTheTopBitsAndUnpackShiftsThemBack) {
  struct Case {
    DxTextureFormat format;
    uint32_t argb;
    uint32_t packed;
    uint32_t unpacked;
  };
  // R5G6B5 with 0x123456: red 0x12 >> 3 is 2, green 0x34 >> 2 is 13 and blue 0x56 >> 3 is 10,
  // which pack to 0x1000 + 0x1A0 + 0xA = 0x11AA. Unpacking shifts back to 0x10, 0x34 and 0x50, so
  // the lost low bits come back as zeros and white returns as F8FCF8. A format without alpha
  // unpacks as opaque.
  const Case cases[] = {
      {DxTextureFormat::kR5G6B5, 0xFFFFFFFF, 0xFFFF, 0xFFF8FCF8},
      {DxTextureFormat::kR5G6B5, 0x00123456, 0x11AA, 0xFF103450},
      {DxTextureFormat::kX1R5G5B5, 0xFFFFFFFF, 0x7FFF, 0xFFF8F8F8},
      {DxTextureFormat::kA1R5G5B5, 0x80FF0000, 0xFC00, 0x80F80000},
      {DxTextureFormat::kA4R4G4B4, 0x80FF0000, 0x8F00, 0x80F00000},
      {DxTextureFormat::kA8R8G8B8, 0x12345678, 0x12345678, 0x12345678},
      {DxTextureFormat::kX8R8G8B8, 0x12345678, 0x00345678, 0xFF345678},
      {DxTextureFormat::kR8G8B8, 0x12345678, 0x345678, 0xFF345678},
  };
  for (const Case& c : cases) {
    DxPixelFormat f = DxFormatFor(c.format);
    EXPECT_EQ(c.packed, DxPackPixel(f, c.argb)) << std::hex << c.argb;
    EXPECT_EQ(c.unpacked, DxUnpackPixel(f, c.packed)) << std::hex << c.argb;
    // X8R8G8B8 and R8G8B8 pack a colour to the same bits, so the way back to the format has to
    // look at the pixel size too.
    EXPECT_EQ(c.format, DxTextureFormatOf(f));
  }
  // An 8-bit 3-3-2 layout has no matching format and must not be taken for a near one.
  EXPECT_EQ(DxTextureFormat::kUnknown, DxTextureFormatOf(DxPixelFormat{DDPF_RGB, 8, 0xE0, 0x1C, 0x3, 0}));
}

std::shared_ptr<DxMemorySurface> Surface(DxTextureFormat f, uint32_t w, uint32_t h) {
  return std::make_shared<DxMemorySurface>(w, h, DxFormatFor(f), DxSurfaceCaps{DDSCAPS_OFFSCREENPLAIN, 0});
}

// The result is in the surface's own format, 16 bits wide for R5G6B5, say. Nothing here checks x
// and y, so they must lie inside the surface.
uint32_t Get(DxMemorySurface& s, int x, int y) {
  return DxReadPixel(s.Row(static_cast<uint32_t>(y)) + x * s.BytesPerPixel(), s.BytesPerPixel());
}

TEST(DxMemorySurface, FillsCopiesAndStretches) {
  auto a = Surface(DxTextureFormat::kA8R8G8B8, 8, 8);
  DxBltFx fx;
  fx.fill_color = 0x11223344;
  // Right and bottom are exclusive: the fill covers columns and rows 2 and 3, so (3, 3) is set and
  // (4, 4) is still zero.
  DxRect r{2, 2, 4, 4};
  ASSERT_EQ(DD_OK, a->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx));
  EXPECT_EQ(0x11223344u, Get(*a, 3, 3));
  EXPECT_EQ(0u, Get(*a, 4, 4));
  // Same depth: bits move unchanged, alpha byte and all.
  auto x = Surface(DxTextureFormat::kX8R8G8B8, 8, 8);
  ASSERT_EQ(DD_OK, x->BltFast(0, 0, a.get(), nullptr, 0));
  // Packing for X8R8G8B8 would have cleared the 0x11, so its presence shows that no conversion
  // took place.
  EXPECT_EQ(0x11223344u, Get(*x, 2, 2));
  // Another depth: converted.
  auto h = Surface(DxTextureFormat::kR5G6B5, 8, 8);
  ASSERT_EQ(DD_OK, h->BltFast(0, 0, a.get(), nullptr, 0));
  // 0x22, 0x33 and 0x44 become 4, 12 and 8, packed as 0x2188.
  EXPECT_EQ(DxPackPixel(h->Format(), 0x11223344), Get(*h, 3, 2));
  // Stretched by the nearest pixel.
  auto big = Surface(DxTextureFormat::kA8R8G8B8, 16, 16);
  // Null rectangles mean the whole of both surfaces, so 8 pixels spread over 16. Source columns 2
  // and 3 land on 4 to 7, and column 8 reads source column 4, which was not filled.
  ASSERT_EQ(DD_OK, big->Blt(nullptr, a.get(), nullptr, 0, nullptr));
  EXPECT_EQ(0x11223344u, Get(*big, 4, 4));
  EXPECT_EQ(0x11223344u, Get(*big, 7, 7));
  EXPECT_EQ(0u, Get(*big, 8, 8));
  // Rectangles outside the surface are refused.
  DxRect outside{6, 6, 9, 9};
  EXPECT_EQ(DDERR_INVALIDRECT, a->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx));
  // The whole 8 x 8 source placed at (7, 7) would reach 15; the copy is refused, not clipped.
  EXPECT_EQ(DDERR_INVALIDRECT, a->BltFast(7, 7, x.get(), nullptr, 0));
}

TEST(DxMemorySurface, AnOverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  auto s = Surface(DxTextureFormat::kA8R8G8B8, 4, 1);
  for (uint32_t i = 0; i < 4; ++i) DxWritePixel(s->Row(0) + 4 * i, 4, i + 1);
  DxRect from{0, 0, 3, 1};
  // Moves 1, 2, 3 one pixel to the right over themselves. A plain copy from left to right would
  // read pixels it had just written and give 1, 1, 1, 1.
  ASSERT_EQ(DD_OK, s->BltFast(1, 0, s.get(), &from, 0));
  EXPECT_EQ(1u, Get(*s, 0, 0));
  EXPECT_EQ(1u, Get(*s, 1, 0));
  EXPECT_EQ(2u, Get(*s, 2, 0));
  EXPECT_EQ(3u, Get(*s, 3, 0));
}

TEST(DxMemorySurface, LockingLossAndFlipping) {
  auto s = Surface(DxTextureFormat::kR8G8B8, 5, 3);
  DxSurfaceDesc d;
  DxRect r{1, 1, 3, 2};
  ASSERT_EQ(DD_OK, s->Lock(&r, &d, 0));
  EXPECT_EQ(16, d.pitch);  // 15 bytes rounded up to 4
  // The pointer is to the locked rectangle's corner, not the surface's: row 1, then one pixel of 3
  // bytes.
  EXPECT_EQ(s->Row(1) + 3, d.surface);
  EXPECT_EQ(DDERR_SURFACEBUSY, s->Lock(nullptr, &d, 0));
  EXPECT_EQ(DD_OK, s->Unlock(nullptr));
  EXPECT_EQ(DDERR_NOTLOCKED, s->Unlock(nullptr));
  s->SetLost(true);
  EXPECT_EQ(DDERR_SURFACELOST, s->Lock(nullptr, &d, 0));
  EXPECT_EQ(DDERR_SURFACELOST, s->IsLost());
  auto other = Surface(DxTextureFormat::kR8G8B8, 5, 3);
  // A lost source fails the copy even though the destination is intact.
  EXPECT_EQ(DDERR_SURFACELOST, other->BltFast(0, 0, s.get(), nullptr, 0));
  EXPECT_EQ(DD_OK, s->Restore());

  auto front = std::make_shared<DxMemorySurface>(2, 2, DxFormatFor(DxTextureFormat::kX8R8G8B8),
                                                 DxSurfaceCaps{DDSCAPS_PRIMARYSURFACE, 0});
  auto back = std::make_shared<DxMemorySurface>(2, 2, DxFormatFor(DxTextureFormat::kX8R8G8B8),
                                                DxSurfaceCaps{DDSCAPS_BACKBUFFER, 0});
  ASSERT_EQ(DD_OK, front->AddAttachedSurface(back));
  DxWritePixel(back->Row(0), 4, 0xABCDEF);
  // With no target named, the flip goes to the attached back buffer. The two exchange pixels, so
  // the back buffer ends with the front's zeros, while each object keeps its role and is still
  // found by its caps below.
  ASSERT_EQ(DD_OK, front->Flip(nullptr, 0));
  EXPECT_EQ(0xABCDEFu, Get(*front, 0, 0));
  EXPECT_EQ(0u, Get(*back, 0, 0));
  std::shared_ptr<IDxSurface> found;
  EXPECT_EQ(DD_OK, front->GetAttachedSurface(DxSurfaceCaps{DDSCAPS_BACKBUFFER, 0}, &found));
  EXPECT_EQ(back, found);
  EXPECT_EQ(DDERR_NOTFOUND, front->GetAttachedSurface(DxSurfaceCaps{DDSCAPS_ZBUFFER, 0}, &found));
}

TEST(DxMemorySurface, LoadingFromMemoryKeepsTheRowPitchWhereTheSurfaceCutsTheRectangle) {
  auto s = Surface(DxTextureFormat::kA4R4G4B4, 2, 2);
  const uint32_t buffer[3 * 3] = {0xFF112233, 0xFF445566, 0xFF778899, 0x80FF0000, 0x80FF0000,
                                  0x80FF0000, 0,          0,          0};
  // One pixel wider and higher than the surface. Were the row pitch taken from the cut width of 2,
  // the second row would start at 0xFF778899 and read 0xF789.
  DxRect dest{0, 0, 3, 3};
  ASSERT_EQ(DD_OK, DxLoadSurfaceFromMemory(s.get(), buffer, DxTextureFormat::kA8R8G8B8, D3DX_DEFAULT, &dest));
  EXPECT_EQ(0xF123u, Get(*s, 0, 0));
  EXPECT_EQ(0x8F00u, Get(*s, 0, 1));  // the second row starts 3 pixels on
}

TEST(FakeDxScript, AnswersLogsAndCounts) {
  FakeDxScript script;
  // The last argument is how many calls fail; -1 below fails them until Clear.
  script.Fail("Call", DDERR_GENERIC, 2);
  script.Fail("Other", DDERR_SURFACELOST, -1);
  EXPECT_EQ(DDERR_GENERIC, script.Answer("Call", "Call a"));
  EXPECT_EQ(DDERR_GENERIC, script.Answer("Call", "Call b"));
  EXPECT_EQ(DD_OK, script.Answer("Call", "Call c"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DDERR_SURFACELOST, script.Peek("Other"));
  EXPECT_EQ(3, script.Count("Call"));
  EXPECT_EQ(1, script.Find("Call b"));
  // The search starts at entry 2, past the match at entry 1.
  EXPECT_EQ(-1, script.Find("Call b", 2));
  script.Clear("Other");
  EXPECT_EQ(DD_OK, script.Peek("Other"));
  EXPECT_STREQ("DDERR_SURFACELOST", DxResultName(DDERR_SURFACELOST));
  EXPECT_STREQ("DX_UNKNOWN", DxResultName(0x12345));
  EXPECT_EQ(static_cast<DxResult>(0x8876017C), DDERR_OUTOFVIDEOMEMORY);
}

TEST(FakeDxSystem, SurfaceScriptsTryTheKindFirst) {
  FakeDxSystem dx;
  auto a = dx.MakeSurface("texture", 2, 2, DxFormatFor(DxTextureFormat::kA8R8G8B8), {});
  auto b = dx.MakeSurface("offscreen", 2, 2, DxFormatFor(DxTextureFormat::kA8R8G8B8), {});
  // The key joins the kind given to MakeSurface with the call's name, so the offscreen surface
  // still locks.
  dx.script.Fail("texture.Lock", DDERR_SURFACEBUSY);
  DxSurfaceDesc d;
  EXPECT_EQ(DD_OK, b->Lock(nullptr, &d, 0));
  EXPECT_EQ(DDERR_SURFACEBUSY, a->Lock(nullptr, &d, 0));
  dx.LoseAllSurfaces();
  EXPECT_EQ(DDERR_SURFACELOST, a->IsLost());
  dx.RestoreAllSurfaces();
  EXPECT_EQ(DD_OK, a->IsLost());
  EXPECT_EQ(2, dx.LiveSurfaceCount());
  EXPECT_TRUE(dx.script.Logged("Lock texture"));
}

// The device keeps every state it is given, in its flat table or beyond it,
// and answers 0 for one never set.
TEST(FakeDxDevice, KeepsEveryStateItIsGiven) {
  FakeDxSystem dx;
  FakeDxDevice device(&dx, {}, nullptr);
  // Stages 8 and 300 lie past Direct3D's eight. Each pair gets its own value, 2 to 6, so two pairs
  // sharing a slot would show.
  const std::pair<uint32_t, uint32_t> stages_and_states[] = {{0, 1}, {0, 255}, {7, 3}, {8, 1}, {300, 2}};
  uint32_t value = 1;
  for (auto [stage, state] : stages_and_states) {
    EXPECT_EQ(DD_OK, device.SetTextureStageState(stage, static_cast<DxTextureStageState>(state), ++value));
  }
  // Restarts the count so that the reads expect the values in the order they were written.
  value = 1;
  for (auto [stage, state] : stages_and_states) {
    uint32_t got = 0;
    device.GetTextureStageState(stage, static_cast<DxTextureStageState>(state), &got);
    EXPECT_EQ(++value, got) << "stage " << stage << " state " << state;
  }
  // Without a stage, StageState answers for stage 0.
  EXPECT_EQ(2u, device.StageState(static_cast<DxTextureStageState>(1)));
  for (uint32_t state : {7u, 255u, 4096u}) {
    EXPECT_EQ(DD_OK, device.SetRenderState(static_cast<DxRenderState>(state), state + 1));
    EXPECT_EQ(state + 1, device.RenderState(static_cast<DxRenderState>(state)));
  }
  // Starts nonzero, so a getter that left it untouched would fail the test.
  uint32_t got = 9;
  device.GetRenderState(static_cast<DxRenderState>(8), &got);
  EXPECT_EQ(0u, got);
  // State 2 was set on stage 300 alone and must not show on stage 0.
  EXPECT_EQ(0u, device.StageState(static_cast<DxTextureStageState>(2)));
}

}  // namespace
