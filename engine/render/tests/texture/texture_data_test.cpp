// TDxTextureData on the fake display: sizes, margins, formats, pixel
// conversion, locking, blits, release and restore.
#include "engine/render/dx_texture_data.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/dx_pixel_format.h"
#include "engine/render/tests/display_test_support.h"

namespace {

// Textures are made through Make, which creates the surface at once, and are then driven through
// TDxTextureData: SetPixels, GetPixels, Lock, Blit, Clear, Release and Restore. Results are read
// back with Raw, which looks at the stored bytes and so bypasses the conversion under test. The
// display state from Data() and the failures queued in host.dx.script steer the paths taken, so
// both must be set before the call they are meant to affect. A mode change matters only to
// textures made after it.
class TextureDataTest : public OpenDisplayTest {
 protected:
  std::shared_ptr<TTexture> Make(uint8_t flags, uint32_t w, uint32_t h) {
    auto t = host.MakeTexture(flags);
    EXPECT_TRUE(DxData(t)->Create(w, h, false));
    return t;
  }
  DxPixelFormat FormatOf(const std::shared_ptr<TTexture>& t) {
    DxSurfaceDesc d;
    DxData(t)->Surface()->GetSurfaceDesc(&d);
    return d.format;
  }
  // The coordinates are those of the surface, not of the image, so margins are not added. The cast
  // relies on the fake display's surfaces being kept in memory.
  uint32_t Raw(const std::shared_ptr<TTexture>& t, int x, int y) {
    auto* m = dynamic_cast<DxMemorySurface*>(DxData(t)->Surface().get());
    return DxReadPixel(m->Row(static_cast<uint32_t>(y)) + x * m->BytesPerPixel(), m->BytesPerPixel());
  }
  // The flag goes in before SetDisplay so that it is seen when the depth is chosen. The ASSERT
  // leaves only this helper, not the calling test.
  void SixteenBitDisplay() {
    Data().low_memory_video = true;
    Handler()->SetDisplay(800, 600, true, true, false, false);
    ASSERT_EQ(16, Data().display_bit_depth);
  }
};

TEST_F(TextureDataTest, SquareOnlyDevicesCentreTheImage) {
  Data().square_textures_only = true;
  auto t = Make(0, 300, 200);
  // The longer side decides both: 300 rounds up to 512, so the margins are (512 - 300) / 2 = 106
  // and (512 - 200) / 2 = 156.
  EXPECT_EQ(512u, DxData(t)->surface_width);
  EXPECT_EQ(512u, DxData(t)->surface_height);
  EXPECT_EQ(106, DxData(t)->margin_x);
  EXPECT_EQ(156, DxData(t)->margin_y);
  EXPECT_EQ(300u, DxData(t)->image_width);
  EXPECT_EQ(200u, DxData(t)->image_height);
}

TEST_F(TextureDataTest, TheLibraryDecidesTheSizeElsewhere) {
  auto t = Make(0, 300, 200);
  EXPECT_EQ(512u, DxData(t)->surface_width);
  // Here each side is rounded on its own: 200 goes to 256, which leaves a margin of (256 - 200) /
  // 2 = 28.
  EXPECT_EQ(256u, DxData(t)->surface_height);
  EXPECT_EQ(106, DxData(t)->margin_x);
  EXPECT_EQ(28, DxData(t)->margin_y);
  EXPECT_TRUE(DxData(t)->MadeByLibrary());
  EXPECT_EQ(0, DxData(t)->MipLevel());
  auto mipmapped = Make(kTextureMipmap, 64, 64);
  EXPECT_EQ(-1, DxData(mipmapped)->MipLevel());
}

TEST_F(TextureDataTest, FormatsFollowTheDisplayDepth) {
  EXPECT_EQ(DxTextureFormat::kA8R8G8B8, DxTextureFormatOf(FormatOf(Make(kTextureAlpha, 8, 8))));
  EXPECT_EQ(DxTextureFormat::kX8R8G8B8, DxTextureFormatOf(FormatOf(Make(0, 8, 8))));
  // The same flags are tried again after the switch; only textures created from here on get 16 bit
  // formats.
  SixteenBitDisplay();
  EXPECT_EQ(DxTextureFormat::kA4R4G4B4, DxTextureFormatOf(FormatOf(Make(kTextureAlpha, 8, 8))));
  EXPECT_EQ(DxTextureFormat::kR5G6B5, DxTextureFormatOf(FormatOf(Make(0, 8, 8))));
  // Simple surfaces: the display's format, or for alpha the enumerated one
  // with the most alpha bits (A4R4G4B4 over A1R5G5B5).
  EXPECT_EQ(DxTextureFormat::kA4R4G4B4, DxTextureFormatOf(FormatOf(Make(kTextureSimple | kTextureAlpha, 8, 8))));
  EXPECT_EQ(DxTextureFormat::kR5G6B5, DxTextureFormatOf(FormatOf(Make(kTextureSimple, 8, 8))));
}

TEST_F(TextureDataTest, ASixteenBitLibraryTextureOnAThirtyTwoBitDisplaySwitchesModes) {
  // Makes the fake library answer the 32 bit request below with a 16 bit format.
  host.dx.config.d3dx_substitute = DxTextureFormat::kA4R4G4B4;
  Make(kTextureAlpha, 8, 8);
  EXPECT_TRUE(Traced(
      "D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. Switching to 16 bit mode"));
  EXPECT_TRUE(Data().low_memory_video);
}

TEST_F(TextureDataTest, ConversionCases) {
  SixteenBitDisplay();
  struct Case {
    uint8_t flags;
    uint32_t argb;
    uint32_t stored;
  };
  // In A4R4G4B4 each channel keeps its top four bits: 0xFF123456 gives F, 1, 3 and 5, stored as
  // 0xF135. In the same way 0x80FF0000 becomes 0x8F00.
  const Case cases[] = {
      {kTextureSimple, 0xFFFFFFFF, 0xFFFF},                  // R5G6B5
      {kTextureSimple, 0x00FFFFFF, 0xFFFF},                  // no alpha flag: alpha ignored
      {kTextureSimple | kTextureAlpha, 0x80FF0000, 0x8F00},  // A4R4G4B4
      {kTextureSimple | kTextureAlpha, 0x00000000, 0x0000},
      {kTextureSimple | kTextureAlpha, 0xFF123456, 0xF135},
  };
  for (const Case& c : cases) {
    auto t = Make(c.flags, 4, 4);
    std::vector<uint32_t> buffer(16, c.argb);
    ASSERT_TRUE(DxData(t)->SetPixels(4, 4, buffer.data()));
    EXPECT_EQ(c.stored, Raw(t, 1, 1)) << std::hex << c.argb;
    // The lock copy written back takes the same path, also for a texture the
    // library made.
    auto library = Make(c.flags & ~kTextureSimple, 4, 4);
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(DxData(library)->Lock(&pixels, &pitch));
    // The pitch counts pixels, not bytes, so pitch * 4 covers four whole rows.
    for (int i = 0; i < pitch * 4; ++i) pixels[i] = c.argb;
    // The copy is converted and written to the surface here, so the stored value can be read only
    // after this call.
    DxData(library)->Unlock();
    EXPECT_EQ(c.stored, Raw(library, 2, 3)) << std::hex << c.argb;
  }
}

TEST_F(TextureDataTest, LockIsDirectOnlyForArgbSurfaces) {
  auto argb = Make(kTextureAlpha, 256, 256);
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  ASSERT_TRUE(DxData(argb)->Lock(&pixels, &pitch));
  EXPECT_EQ(256, pitch);
  auto* memory = dynamic_cast<DxMemorySurface*>(DxData(argb)->Surface().get());
  // The pointer is the surface's own first row: the format already matches, so no copy is made.
  EXPECT_EQ(memory->Row(0), reinterpret_cast<uint8_t*>(pixels));
  // The refused lock leaves the first one in force, which is why the first Unlock below is still
  // valid and only the next one is traced.
  EXPECT_FALSE(DxData(argb)->Lock(&pixels, &pitch));  // a second lock
  EXPECT_TRUE(Traced("TDxTextureData::Lock: the texture is locked already"));
  DxData(argb)->Unlock();
  DxData(argb)->Unlock();  // without a lock
  EXPECT_TRUE(Traced("TDxTextureData::Unlock: the texture is not locked"));

  SixteenBitDisplay();
  auto high = Make(0, 8, 8);
  std::vector<uint32_t> red(64, 0xFFFF0000);
  DxData(high)->SetPixels(8, 8, red.data());
  ASSERT_TRUE(DxData(high)->Lock(&pixels, &pitch));
  EXPECT_EQ(8, pitch);
  // Index 9 is column 1 of row 1 at pitch 8. Red 0xFF keeps five bits in R5G6B5 and comes back as
  // 0xF8 with the low bits zero; alpha reads as 0xFF.
  EXPECT_EQ(0xFFF80000u, pixels[9]);  // a copy, read back through the masks
  pixels[9] = 0xFF0000FF;
  DxData(high)->Unlock();
  // Full blue fills the lowest five bits, 0x001F, which shows that the edited copy was written
  // back.
  EXPECT_EQ(0x001Fu, Raw(high, 1, 1));
}

TEST_F(TextureDataTest, CopiesStayInsideImageBufferAndSurface) {
  auto t = Make(kTextureAlpha, 64, 64);
  std::vector<uint32_t> big(64 * 64, 0x11223344);
  ASSERT_TRUE(DxData(t)->SetPixels(64, 64, big.data()));
  // A buffer smaller than the image: only the buffer is written.
  std::vector<uint32_t> small(32 * 32 + 1, 0xDEADBEEF);
  ASSERT_TRUE(DxData(t)->GetPixels(32, 32, small.data()));
  EXPECT_EQ(0x11223344u, small[32 * 32 - 1]);
  // The extra element behind the 32 x 32 buffer is a guard; a copy that used the image's 64 x 64
  // size would overwrite it.
  EXPECT_EQ(0xDEADBEEFu, small[32 * 32]);
  // An image recorded larger than the surface: only the surface is read.
  DxData(t)->image_width = 100;
  DxData(t)->image_height = 100;
  std::vector<uint32_t> wide(100 * 100, 0);
  ASSERT_TRUE(DxData(t)->GetPixels(100, 100, wide.data()));
  // Column 63 of row 63 is the last pixel of the 64 x 64 surface. Column 64 lies inside the buffer
  // but beyond the surface and keeps its zero.
  EXPECT_EQ(0x11223344u, wide[63 * 100 + 63]);
  EXPECT_EQ(0u, wide[63 * 100 + 64]);
  std::vector<uint32_t> source(100 * 100, 0x55555555);
  auto simple = Make(kTextureSimple | kTextureAlpha, 16, 16);
  DxData(simple)->image_width = 100;
  DxData(simple)->image_height = 100;
  EXPECT_TRUE(DxData(simple)->SetPixels(100, 100, source.data()));
  // The write is cut to the 16 x 16 surface but still reaches its last corner.
  EXPECT_EQ(0x55555555u, Raw(simple, 15, 15));
}

TEST_F(TextureDataTest, RenderTargetsWaitForTheDevice) {
  // Takes the device away before anything is created.
  Data().direct_draw.reset();
  auto target = host.MakeTexture(kTextureRenderTarget);
  EXPECT_TRUE(DxData(target)->Create(300, 100, true));
  // A render target's recorded image size is itself rounded up, 300 x 100 to 512 x 128, although
  // no surface exists yet.
  EXPECT_EQ(512u, DxData(target)->image_width);
  EXPECT_EQ(128u, DxData(target)->image_height);
  EXPECT_EQ(nullptr, DxData(target)->Surface());
  auto plain = host.MakeTexture(0);
  // A plain texture cannot wait for the device, so its creation fails.
  EXPECT_FALSE(DxData(plain)->Create(16, 16, false));
}

TEST_F(TextureDataTest, CreationDuringADeviceLossSucceedsQuietly) {
  host.dx.script.Fail("D3DXCreateTexture", DDERR_GENERIC);
  auto t = host.MakeTexture(0);
  EXPECT_FALSE(DxData(t)->Create(16, 16, false));
  EXPECT_TRUE(Traced("File .\\dxtexturedata"));
  Handler()->MarkDirectXBroken();
  // A scripted failure is used up by the call it hits, so it is queued again. With the display
  // already marked broken, the same error counts as success and leaves the surface empty.
  host.dx.script.Fail("D3DXCreateTexture", DDERR_GENERIC);
  EXPECT_TRUE(DxData(t)->Create(16, 16, false));
  EXPECT_EQ(nullptr, DxData(t)->Surface());
}

TEST_F(TextureDataTest, RestoreRebuildsOrReportsAMissingFile) {
  // A render target is made again at its size.
  auto target = host.CreateRenderTarget(32, 16, false);
  DxData(target)->Release();
  EXPECT_EQ(nullptr, DxData(target)->Surface());
  EXPECT_TRUE(DxData(target)->Restore());
  EXPECT_NE(nullptr, DxData(target)->Surface());

  // A file texture reloads; a deleted file answers false without marking the
  // display broken.
  host.AddImage("pic.png", TestImage{2, 2, {1, 2, 3, 4}});
  auto file = host.MakeTexture(0);
  ASSERT_TRUE(DxData(file)->Load("pic.png", ""));
  DxData(file)->Release();
  EXPECT_TRUE(DxData(file)->Restore());
  // The texture keeps its file name, but the name no longer opens anything.
  ClearVirtualFiles();
  EXPECT_FALSE(DxData(file)->Restore());
  EXPECT_TRUE(Traced("TDxTextureData::Restore: Failed to restore from file pic.png."));
  EXPECT_FALSE(Data().directx_broken);

  // When the file is there but the load fails, the display is marked broken.
  RegisterMemoryFile("there.png", "x", 1);
  // The new name does open, but its single byte is no picture, so Restore gets past the file check
  // and fails in the load. This case comes last because it leaves the display marked broken.
  DxData(file)->image_name = "there.png";
  EXPECT_FALSE(DxData(file)->Restore());
  EXPECT_TRUE(Data().directx_broken);
}

TEST_F(TextureDataTest, ImageFileExistsIgnoresOptionsAndProbesExtensions) {
  RegisterMemoryFile("ui/a.png", "x", 1);
  EXPECT_TRUE(ImageFileExists("ui/a.png?alpha"));
  EXPECT_TRUE(ImageFileExists("ui/a?mipmap"));
  EXPECT_FALSE(ImageFileExists("ui/b.png"));
  // The result is never below 2, even for 0, and a power of two stays as it is.
  EXPECT_EQ(2u, NextPowerOfTwo(0));
  EXPECT_EQ(2u, NextPowerOfTwo(2));
  EXPECT_EQ(1024u, NextPowerOfTwo(1000));
}

TEST_F(TextureDataTest, BlitCopiesAndFallsBackToLockingOnceTraced) {
  auto source = Make(kTextureSimple, 8, 8);
  std::vector<uint32_t> pixels(64, 0xFF336699);
  DxData(source)->SetPixels(8, 8, pixels.data());
  auto target = Make(kTextureSimple, 16, 16);
  DxData(source)->Blit(4, 4, nullptr, target.get());
  EXPECT_EQ(0x336699u, Raw(target, 4, 4) & 0xFFFFFF);
  // The copy starts at (4, 4), so the pixel diagonally before it must be untouched.
  EXPECT_EQ(0u, Raw(target, 3, 3) & 0xFFFFFF);
  // A failing fast blit is traced once, and the copy is made by locking.
  host.dx.script.Fail("BltFast", DDERR_GENERIC, 2);
  TRect part{0, 0, 2, 2};
  // The 2 x 2 part lands on columns 14 and 15 and rows 0 and 1; (15, 1) is its last pixel and the
  // last column of the target.
  DxData(source)->Blit(14, 0, &part, target.get());
  DxData(source)->Blit(0, 14, &part, target.get());
  EXPECT_EQ(0x336699u, Raw(target, 15, 1) & 0xFFFFFF);
  EXPECT_EQ(0x336699u, Raw(target, 1, 15) & 0xFFFFFF);
  EXPECT_EQ(1, TraceCount("Line 40"));
  // To the back buffer without a target.
  DxData(source)->Blit(100, 100, nullptr, nullptr);
  auto back = host.dx.back_buffer();
  // Column 100 begins at byte 400, as the back buffer has four bytes per pixel.
  EXPECT_EQ(0xFF336699u, DxUnpackPixel(back->Format(), DxReadPixel(back->Row(100) + 400, 4)));
  // A lost surface marks the display broken.
  host.dx.script.Fail("BltFast", DDERR_SURFACELOST);
  DxData(source)->Blit(0, 0, nullptr, nullptr);
  EXPECT_TRUE(Data().directx_broken);
}

TEST_F(TextureDataTest, ClearRetriesAfterALostSurface) {
  auto t = Make(kTextureSimple, 4, 4);
  std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
  DxData(t)->SetPixels(4, 4, pixels.data());
  // Only the first fill fails. Clear restores the surface and fills again, and the zero read below
  // proves the second try, as the pixels were white before.
  host.dx.script.Fail("offscreen.Blt", DDERR_SURFACELOST);
  DxData(t)->Clear();
  EXPECT_TRUE(host.dx.script.Logged("Restore offscreen"));
  EXPECT_EQ(0u, Raw(t, 0, 0));
}

}  // namespace
