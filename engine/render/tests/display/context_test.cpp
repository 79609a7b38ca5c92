// TDXContext on the fake: creation refusals, device and depth choice, the
// 1024 check, the driver identity and rules, the 16-bit retry, the present.
#include "engine/render/tests/display_test_support.h"

namespace {

// Drives TDXContext through a scripted DirectDraw fake. A test first shapes the fake's devices,
// modes, desktop or identifier, or queues failures by call name, then runs Create at a fixed
// 800x600 and reads the outcome from the context's fields, the trace and the script's call log.
// The log and the context both outlive a single Create, so tests that loop or create twice clear
// the log, reset a flag or rebuild the whole fixture wherever an earlier pass could colour the
// result.
class ContextTest : public DisplayTest {
 public:
  // Looked up on every call instead of being kept, so it still fits after a test runs TearDown and
  // SetUp midway.
  TDXContext& Context() { return *Data().context; }
  bool Create(bool full_screen, int32_t bits = 32) {
    return Context().Create(host.dx.GetWindow(), full_screen, 800, 600, bits, kCreateAlways);
  }
  // Copies whatever is first in the list now and replaces only name, caps and GUID, so bit depths,
  // shade caps and texture limits carry over. The list must therefore not be empty when this is
  // called.
  DxDeviceDesc Device(const char* name, uint32_t dev_caps, uint32_t guid) {
    DxDeviceDesc d = host.dx.config.devices[0];
    d.name = name;
    d.dev_caps = dev_caps;
    d.device_guid = DxGuid{{guid, 0, 0, 0}};
    return d;
  }
};

TEST_F(ContextTest, RefusalsBeforeAnyDisplayCall) {
  struct Case {
    DxDesktopInfo desktop;
    bool full_screen;
    bool result;
    bool fewer_than_256;
  };
  const Case cases[] = {
      {{1280, 1024, 256, 60}, false, false, false},  // a palette desktop cannot hold a window
      {{1280, 1024, 16, 60}, true, false, true},     // 16 colours: never
      {{800, 600, -1, 60}, false, false, false},     // the framed window does not fit
      {{800, 600, -1, 60}, true, true, false},
      {{1280, 1024, 256, 60}, true, true, false},
  };
  for (const Case& c : cases) {
    host.dx.window.desktop = c.desktop;
    // All rows share one context, so the flag is cleared to keep the 16-colour row from marking
    // the rows after it.
    Context().fewer_than_256_colors = false;
    host.dx.script.log.clear();
    EXPECT_EQ(c.result, Create(c.full_screen)) << c.desktop.width << " " << c.desktop.palette_size;
    EXPECT_EQ(c.fewer_than_256, Context().fewer_than_256_colors);
    // A refusal has to come before DirectDraw is created at all; the log was cleared above, so a
    // hit could only come from this row.
    if (!c.result) {
      EXPECT_FALSE(host.dx.script.Logged("DirectDrawCreateEx"));
    }
  }
  // This flag blocks windows only. The desktop below is roomy and has no 256-colour palette, so
  // neither of those refusals can be the cause.
  Context().too_little_video_memory_for_window = true;
  host.dx.window.desktop = DxDesktopInfo{1280, 1024, -1, 60};
  EXPECT_FALSE(Create(false));
  EXPECT_TRUE(Create(true));
}

TEST_F(ContextTest, ChoosesTheFirstHardwareDeviceWithTransformAndLighting) {
  const uint32_t hw = D3DDEVCAPS_HWRASTERIZATION;
  const uint32_t tnl = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  auto& devices = host.dx.config.devices;
  // Has the wanted caps and stands ahead of the expected device, but renders only at 16 bits while
  // Create asks for 32, so it must be skipped.
  DxDeviceDesc no32 = Device("hw 16 only", hw | tnl, 5);
  no32.render_bit_depth = DDBD_16;
  DxDeviceDesc flat = Device("hw flat", hw | tnl, 6);
  flat.tri_shade_caps = 0;
  // The braced list is built in full before the assignment, so each Device call here still copies
  // the original first entry. Of the six, the first three are unfit, plain "hw" is passed over for
  // lack of transform and lighting, and "hw tnl" beats its later equal by order.
  devices = {Device("software", 0, 1), no32, flat, Device("hw", hw, 2), Device("hw tnl", hw | tnl, 3),
             Device("hw tnl later", hw | tnl, 4)};
  ASSERT_TRUE(Create(false));
  EXPECT_EQ("hw tnl", Context().device_desc.name);
  EXPECT_TRUE(Context().hardware_device_found);

  // With no transform and lighting device in the list, a plain hardware one is accepted.
  devices = {Device("hw", hw, 2), Device("software", 0, 1)};
  ASSERT_TRUE(Create(false));
  EXPECT_EQ("hw", Context().device_desc.name);

  devices = {Device("software", 0, 1)};
  EXPECT_FALSE(Create(false));
  EXPECT_TRUE(Traced("TDXContext::Create failed! Could not find a hardware renderer."));
  host.embedded = true;  // embedded, any device will do
  EXPECT_TRUE(Create(false));
  EXPECT_FALSE(Context().hardware_device_found);
}

TEST_F(ContextTest, DepthFormatIsTheFirstPlainOneOfSixteenBits) {
  // The 8-bit entry is too shallow and the next carries an extra flag besides DDPF_ZBUFFER, so the
  // third entry, 24 bits, is taken before the 16-bit one is reached.
  host.dx.config.z_formats = {DxPixelFormat{DDPF_ZBUFFER, 8, 0, 0, 0, 0},
                              DxPixelFormat{DDPF_ZBUFFER | 0x4000, 24, 0, 0, 0, 0},
                              DxPixelFormat{DDPF_ZBUFFER, 24, 0, 0, 0, 0}, DxPixelFormat{DDPF_ZBUFFER, 16, 0, 0, 0, 0}};
  ASSERT_TRUE(Create(false));
  EXPECT_EQ(24u, Context().depth_format.rgb_bit_count);
  EXPECT_TRUE(host.dx.script.Logged("CreateSurface zbuffer"));
}

TEST_F(ContextTest, DevicesBelow1024TexturesAreRefused) {
  host.dx.config.devices[0].max_texture_width = 512;
  host.dx.config.devices[0].max_texture_height = 512;
  EXPECT_FALSE(Create(false));
  EXPECT_TRUE(Traced("TDXContext::Create - context does not support 1024x1024 textures! Failing!"));
  EXPECT_EQ(nullptr, Context().device);
}

TEST_F(ContextTest, CreateDeviceFailuresSteerTheNextAttempt) {
  // Create does not recover within the same call: it returns false and leaves a changed setting on
  // the context for the caller's next try.
  host.dx.script.Fail("CreateDevice", D3DERR_SURFACENOTINVIDMEM);
  EXPECT_FALSE(Create(false));
  EXPECT_TRUE(Context().video_memory_back_buffer);
  host.dx.script.Fail("CreateDevice", DDERR_NOPALETTEATTACHED);
  EXPECT_FALSE(Create(false));
  EXPECT_EQ(32, Context().palette_size);
}

TEST_F(ContextTest, IdentifierIsTracedAndKept) {
  // The percent signs check that driver text is traced literally and never used as a format
  // string.
  host.dx.config.identifier.description = "100% %s adapter";
  ASSERT_TRUE(Create(false));
  EXPECT_TRUE(Traced("  Driver: 'fake.drv'"));
  EXPECT_TRUE(Traced("  Description: '100% %s adapter'"));
  // The ID is shown in hex and then decimal: 0x1234 = 4096 + 512 + 48 + 4 = 4660.
  EXPECT_TRUE(Traced("  Vendor ID: 1234 (4660)"));
  EXPECT_TRUE(Traced("  GUID:      a:b:c:d"));
  const std::string description = Context().description.CStr();
  EXPECT_EQ(0u, description.find("Device identifier:  \n  Driver: 'fake.drv'\n"));
  EXPECT_NE(std::string::npos, description.find("DDCAPS: "));
  EXPECT_NE(std::string::npos, description.find("D3DDESC: "));
  ASSERT_TRUE(Create(false));
  // Appended at every creation.
  EXPECT_NE(description.size(), std::string(Context().description.CStr()).find("Device identifier"));
}

TEST_F(ContextTest, DriverRules) {
  struct Case {
    const char* description;
    bool broken_indexed;
    bool deindex;
  };
  // Maker and model number must both match: a listed number under another maker, or the maker with
  // an unlisted model, triggers nothing. The de-indexing rule compares the whole description, so
  // one trailing blank defeats it.
  const Case cases[] = {
      {"Intel(R) 82945G Express", true, false},
      {"Intel 82810E", true, false},
      {"Intel(R) 82845G/GL/GE/PE/GV", true, false},
      {"Mobile Intel(R) 915GM", true, false},
      {"Intel(R) G 965 Express", true, false},
      {"Intel(R) G965 Express", false, false},  // " 965 " needs its blanks
      {"Intel(R) HD Graphics", false, false},
      {"NVIDIA 915", false, false},
      {"SiS Mirage 3 Graphics", false, true},
      {"SiS Mirage 3 Graphics ", false, false},
  };
  for (const Case& c : cases) {
    // The rule writes its result into the configuration, so each row starts from a fresh fixture;
    // otherwise a "1" from an earlier row could pass for this row's.
    TearDown();
    SetUp();
    host.dx.config.identifier.description = c.description;
    ASSERT_TRUE(Create(false));
    EXPECT_EQ(c.broken_indexed ? "1" : "", std::string(GetConfig("brokenindexedverts").CStr())) << c.description;
    EXPECT_EQ(c.deindex, Handler()->software_deindexing()) << c.description;
  }
}

TEST_F(ContextTest, LargeVideoMemoryUsageOnTheListedDriverRetriesAtSixteenBits) {
  host.dx.config.identifier.description = "SiS Mirage 3 Graphics";
  SetConfig("largevramusage", "1");
  ASSERT_TRUE(Create(true, 32));
  EXPECT_TRUE(Data().low_memory_video);
  // One mode set for the 32-bit attempt and a second for the 16-bit retry, all inside a single
  // successful Create.
  EXPECT_EQ(2, host.dx.script.Count("SetDisplayMode"));
  EXPECT_TRUE(host.dx.script.Logged("SetDisplayMode 800x600x16"));
  // Not under -pq=, nor at 16 bits already.
  TearDown();
  SetUp();
  host.dx.config.identifier.description = "SiS Mirage 3 Graphics";
  SetConfig("largevramusage", "1");
  host.pq_mode = true;
  ASSERT_TRUE(Create(true, 32));
  EXPECT_FALSE(Data().low_memory_video);
}

TEST_F(ContextTest, SmallVideoMemoryGivesSixteenBitFullScreen) {
  // 8 MiB of video memory: the request for 32 bits is lowered to 16 and creation still succeeds.
  host.dx.config.caps.video_memory_total = 8u << 20;
  ASSERT_TRUE(Create(true, 32));
  EXPECT_TRUE(Traced("Created screen at 16 bpp."));
  EXPECT_TRUE(host.dx.script.Logged("SetDisplayMode 800x600x16"));
}

TEST_F(ContextTest, FullScreenModeChoice) {
  struct Case {
    std::vector<uint32_t> modes;
    int32_t wanted;
    const char* set;
  };
  const Case cases[] = {
      {{16, 32}, 32, "SetDisplayMode 800x600x32"},
      {{24, 32}, 16, "SetDisplayMode 800x600x24"},  // no match: the first
      {{24, 16}, 32, "SetDisplayMode 800x600x16"},  // a later 16-bit mode replaces a mismatch
      {{8}, 32, "SetDisplayMode 800x600x32"},       // none above 14 bits: as asked
  };
  for (const Case& c : cases) {
    host.dx.config.mode_bit_counts = c.modes;
    host.dx.script.log.clear();
    // The result is ignored on purpose, since only the mode asked for matters here.
    Create(true, c.wanted);
    // Compares the first mode set of this row as a whole string; a row that sets no mode yields -1
    // and fails instead of indexing the log with a negative position.
    EXPECT_EQ(0, host.dx.script.Find("SetDisplayMode") >= 0 ? host.dx.script.log[host.dx.script.Find("SetDisplayMode")].compare(c.set) : -1)
        << c.set;
  }
}

TEST_F(ContextTest, FullScreenTriesEachDisplayDevice) {
  host.dx.config.monitors = {DxGuid{{7, 0, 0, 0}}, DxGuid{{8, 0, 0, 0}}};
  // The default device and the first monitor refuse (the release between
  // attempts asks once more).
  host.dx.script.Fail("SetCooperativeLevel", DDERR_GENERIC, 3);
  ASSERT_TRUE(Create(true));
  // One creation for the default device and one for each of the two monitors; the GUID below shows
  // that the last one was kept.
  EXPECT_EQ(3, host.dx.script.Count("DirectDrawCreateEx"));
  EXPECT_EQ((DxGuid{{8, 0, 0, 0}}), host.dx.direct_draw()->Guid());
  EXPECT_TRUE(host.dx.window.boxes.empty());
}

TEST_F(ContextTest, PresentBlitsAWindowAndFlipsFullScreen) {
  ASSERT_TRUE(Create(false));
  host.dx.script.log.clear();
  EXPECT_EQ(DD_OK, Context().Present());
  EXPECT_TRUE(host.dx.script.Logged("Blt primary from back"));
  EXPECT_FALSE(host.dx.script.Logged("WaitForVerticalBlank"));
  // In a window the wait for the vertical blank is a separate call, made only once vsync is on.
  Context().SetVSync(true);
  Context().Present();
  EXPECT_TRUE(host.dx.script.Logged("WaitForVerticalBlank"));

  ASSERT_TRUE(Create(true));
  host.dx.script.log.clear();
  // Two busy answers and then a success make three Flip calls, and the caller sees only DD_OK.
  host.dx.script.Fail("Flip", DDERR_WASSTILLDRAWING, 2);
  EXPECT_EQ(DD_OK, Context().Present());
  EXPECT_EQ(3, host.dx.script.Count("Flip primary"));
  EXPECT_FALSE(host.dx.script.Logged("WaitForVerticalBlank"));
  // A lost surface is not retried like a busy one: both surfaces are restored, but the error is
  // still returned, so the caller learns that this frame was not shown.
  host.dx.script.Fail("Flip", DDERR_SURFACELOST);
  EXPECT_EQ(DDERR_SURFACELOST, Context().Present());
  EXPECT_TRUE(host.dx.script.Logged("Restore primary"));
  EXPECT_TRUE(host.dx.script.Logged("Restore back"));
}

TEST_F(ContextTest, PrepareBackBufferCopiesTheFrontInFullScreen) {
  ASSERT_TRUE(Create(false));
  // In a window there is nothing to copy, and that counts as success.
  EXPECT_TRUE(Context().PrepareBackBuffer());
  EXPECT_FALSE(host.dx.script.Logged("BltFast back from primary"));
  ASSERT_TRUE(Create(true));
  EXPECT_TRUE(Context().PrepareBackBuffer());
  EXPECT_TRUE(host.dx.script.Logged("BltFast back from primary"));
  // In full screen the copy's failure becomes the method's result.
  host.dx.script.Fail("BltFast", DDERR_GENERIC);
  EXPECT_FALSE(Context().PrepareBackBuffer());
}

}  // namespace
