// The renderer facade on the fake display: its state machine and traces,
// the frame-rate ring, fills and clears against viewports, clip stack,
// options and the statistics overlay.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/tests/display_test_support.h"

namespace {

// Adds shorthands for the fake device to the open-display fixture. The tests call the renderer,
// then read what reached the device: its recorded draws, its render states and the pixels of the
// back buffer.
class RendererTest : public OpenDisplayTest {
 protected:
  // Looked up again on each call, so a test that runs TearDown and SetUp itself does not hold on
  // to an earlier device. The pointer is dereferenced unchecked, so a device must exist.
  FakeDxDevice& Device() { return *host.dx.device(); }
  // The count grows over a test; tests that draw more than once take it before a call and compare
  // afterwards.
  size_t Draws() { return Device().draws.size(); }
};

// One run of calls on a freshly opened renderer. The traces are the complete list the calls may
// write, so an extra line fails as much as a missing one, and the three flags are the state after
// the last call.
struct SequenceCase {
  const char* name;
  std::function<void(TRenderer&)> calls;
  std::vector<std::string> traces;  // in order
  bool in_2d;
  bool in_3d;
  bool drawing;
};

TEST_F(RendererTest, CallSequencesKeepTheStateAndTraceWrongCalls) {
  TVertex quad[4];
  const std::vector<SequenceCase> cases = {
      {"2d outside a frame",
       [&](TRenderer& r) {
         EXPECT_FALSE(r.Begin2d());
         // The refused Begin2d left no bracket open, so this draw is refused as well and adds the
         // second trace. The 6 is the primitive type that the device would record.
         r.DrawVertices(6, TVertexData(quad, 4));
       },
       {"ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!",
        "DrawVertices called when not in Begin2d or Begin3d state"},
       false, false, false},
      {"3d outside a frame", [](TRenderer& r) { EXPECT_FALSE(r.Begin3d()); },
       {"ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!"}, false, false, false},
      {"3d inside 2d",
       [](TRenderer& r) {
         // The frame stays open at the end of the case, which is why drawing is expected true. The
         // refused Begin3d must leave the 2D bracket as it was.
         r.BeginDraw(false);
         EXPECT_TRUE(r.Begin2d());
         EXPECT_FALSE(r.Begin3d());
       },
       {"Begin3d called when already in Begin2d state"}, true, false, true},
      {"2d twice",
       [](TRenderer& r) {
         r.BeginDraw(false);
         r.Begin2d();
         EXPECT_FALSE(r.Begin2d());
       },
       {"Begin2d called when already in Begin2d state"}, true, false, true},
      {"2d inside 3d, then 3d twice",
       [](TRenderer& r) {
         r.BeginDraw(false);
         EXPECT_TRUE(r.Begin3d());
         EXPECT_FALSE(r.Begin2d());
         EXPECT_FALSE(r.Begin3d());
       },
       {"Begin2d called when already in Begin3d state", "Begin3d called when already in Begin3d state"}, false,
       true, true},
      {"end 2d after the frame",
       [](TRenderer& r) {
         r.BeginDraw(false);
         r.Begin2d();
         // Ending the frame with the 2D bracket still open traces nothing itself. The one expected
         // line comes from the late End2d, and the renderer is in neither bracket afterwards.
         r.EndDraw(false);
         r.End2d();
       },
       {"ERROR: Calling End2d after EndDraw or EndRenderTarget!"}, false, false, false},
      {"end 3d after the frame",
       [](TRenderer& r) {
         r.BeginDraw(false);
         r.Begin3d();
         r.EndDraw(false);
         r.End3d();
       },
       {"Calling End3d after EndDraw or EndRenderTarget!"}, false, false, false},
      {"ends without begins",
       [](TRenderer& r) {
         // With no frame before them the ends get other messages than the two cases above, which
         // tell an end that comes too late from one that never had a begin.
         r.End2d();
         r.End3d();
       },
       {"End2d called when not in Begin2d state", "End3d called when not in Begin3d state"}, false, false, false},
      {"a clean frame",
       [&](TRenderer& r) {
         // One frame may hold a 2D and then a 3D bracket, as long as the first is ended before the
         // second begins. The empty trace list shows that none of these calls complains.
         EXPECT_TRUE(r.BeginDraw(false));
         EXPECT_TRUE(r.Begin2d());
         r.DrawVertices(6, TVertexData(quad, 4));
         r.End2d();
         EXPECT_TRUE(r.Begin3d());
         r.End3d();
         r.EndDraw(true);
       },
       {}, false, false, false},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Run by hand because several cases leave a frame or bracket open, which would change the next
    // case's result. The first pass undoes the framework's own SetUp, and the framework's TearDown
    // ends the last one.
    TearDown();
    SetUp();
    // Taken after SetUp, so lines traced while the display opens are cut off below and not counted
    // against the case.
    const size_t before = Trace().size();
    c.calls(*Renderer());
    std::vector<std::string> lines = Trace();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
    EXPECT_EQ(c.traces, lines);
    EXPECT_EQ(c.in_2d, Renderer()->IsIn2d());
    EXPECT_EQ(c.in_3d, Renderer()->IsIn3d());
    EXPECT_EQ(c.drawing, Renderer()->IsDrawing());
  }
}

TEST_F(RendererTest, DrawVerticesReachesTheDeviceOnlyInsideABracket) {
  TVertex quad[4];
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  EXPECT_EQ(0u, Draws());
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  Renderer()->DrawVertices(6, TVertexData(quad, 4));
  // An assert, not an expect: the lines below index the first draw, which must exist. The count of
  // one also shows that the refused draw was not kept for later.
  ASSERT_EQ(1u, Draws());
  EXPECT_EQ(D3DFVF_LVERTEX, Device().draws[0].fvf);
  EXPECT_EQ(6u, Device().draws[0].type);
}

TEST_F(RendererTest, BadVertexListsAreTracedAndNotDrawn) {
  TVertex quad[4];
  Renderer()->BeginDraw(false);
  Renderer()->Begin2d();
  // Five bad lists in turn: no vertices, a count of zero, a negative count, and the types 0 and 7,
  // which lie just outside Direct3D's primitive types 1 to 6.
  Renderer()->DrawVertices(6, TVertexData(nullptr, 4));
  Renderer()->DrawVertices(6, TVertexData(quad, 0));
  Renderer()->DrawVertices(6, TVertexData(quad, -3));
  Renderer()->DrawVertices(0, TVertexData(quad, 4));
  Renderer()->DrawVertices(7, TVertexData(quad, 4));
  EXPECT_EQ(0u, Draws());
  EXPECT_EQ(5, TraceCount("DrawVertices: nothing to draw"));
  // The lists are turned away before the device sees them, so a caller's mistake does not mark the
  // display as broken.
  EXPECT_FALSE(Data().directx_broken);
}

TEST_F(RendererTest, FrameRateIsMeasuredOverTheRing) {
  EXPECT_EQ(0.0f, Renderer()->GetFramesPerSecond());
  const uint32_t start = FakeEngineTime::Now();
  for (int frame = 0; frame < 15; ++frame) {
    // Worked out from the frame number instead of adding a rounded step each time, so rounding
    // does not pile up: frame 14 falls at 233 ms, where 14 steps of 17 ms would give 238.
    clock_.Set(start + static_cast<uint32_t>(std::lround(frame * 1000.0 / 60.0)));
    Renderer()->EndDraw(false);
    // No rate is given until the ring holds 15 stamps. EndDraw takes a stamp even though no
    // BeginDraw came before it.
    if (frame < 14) {
      EXPECT_EQ(0.0f, Renderer()->GetFramesPerSecond()) << frame;
    }
  }
  // 15000 / 233 (about 64.3): 15/14 of the mean rate over the last 14
  // intervals of a steady 60 per second.
  EXPECT_FLOAT_EQ(15000.0f / 233.0f, Renderer()->GetFramesPerSecond());
  // A span of 0 keeps the old value.
  for (int frame = 0; frame < 15; ++frame) Renderer()->EndDraw(false);
  // The rate is renewed once per full round of 15 stamps. Renewed on each frame over the last 15
  // stamps, it would have ended at 15000 / 16, from the last span that was not 0 (217 to 233 ms).
  EXPECT_FLOAT_EQ(15000.0f / 233.0f, Renderer()->GetFramesPerSecond());
}

// Reads one pixel of the fake back buffer as 0xAARRGGBB.
uint32_t BackPixel(FakeDisplayHost& host, int x, int y) {
  return host.dx.back_buffer()->PixelAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// The rectangle to fill is given in viewport coordinates and the expected result in back buffer
// coordinates. Right and bottom edges are exclusive.
struct FillCase {
  TRect viewport;
  TRect rect;
  TRect filled;  // empty: nothing
};

TEST_F(RendererTest, FillRectMovesByTheViewportAndCutsToIt) {
  const std::vector<FillCase> cases = {
      {{100, 50, 400, 350}, {0, 0, 1000, 1000}, {100, 50, 400, 350}},
      {{100, 50, 400, 350}, {10, 20, 30, 40}, {110, 70, 130, 90}},
      {{100, 50, 400, 350}, {-50, -50, 10, 10}, {100, 50, 110, 60}},
      {{100, 50, 400, 350}, {300, 0, 400, 10}, {}},   // right of the viewport once moved
      {{100, 50, 400, 350}, {0, 300, 10, 400}, {}},   // below it
      {{0, 0, 800, 600}, {790, 590, 900, 900}, {790, 590, 800, 600}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                    << c.rect.bottom);
    // Outside a frame: a direct fill of the back buffer.
    Renderer()->PushClipRect(TRect{0, 0, 800, 600});
    // Paints the whole buffer black before the viewport is pushed. Done after it, the fill would
    // be moved and cut as well, and white from the case before could remain outside.
    Renderer()->FillRect(TRect{0, 0, 800, 600}, TVec4(0, 0, 0, 1));
    Renderer()->PushViewport(c.viewport);
    Renderer()->FillRect(c.rect, TVec4(1, 1, 1, 1));
    // The edges in the table are multiples of 5, so samples land on the edges themselves: for a
    // fill from 110 to 130, x = 110 must be white and x = 130 black.
    for (int y = 0; y < 600; y += 5) {
      for (int x = 0; x < 800; x += 5) {
        const bool inside = x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
        ASSERT_EQ(inside ? 0xFFFFFFFFu : 0xFF000000u, BackPixel(host, x, y)) << x << "," << y;
      }
    }
    // Inside a frame: a quad in viewport coordinates, or nothing.
    const size_t before = Draws();
    Renderer()->BeginDraw(false);
    Renderer()->FillRect(c.rect, TVec4(1, 1, 1, 1));
    Renderer()->EndDraw(false);
    if (IsRectEmpty(c.filled)) {
      EXPECT_EQ(before, Draws());
    } else {
      // An assert, since without a new draw the last entry would be missing or belong to an
      // earlier case.
      ASSERT_EQ(before + 1, Draws());
      const auto* v = reinterpret_cast<const TVertex*>(Device().draws.back().vertices.data());
      // The quad is relative to the viewport's corner: the first case is cut to 100,50,400,350 on
      // the buffer, so its corners are 0,0 in vertex 0 and 300,300 in vertex 2.
      EXPECT_EQ(static_cast<float>(c.filled.left - c.viewport.left), v[0].x);
      EXPECT_EQ(static_cast<float>(c.filled.top - c.viewport.top), v[0].y);
      EXPECT_EQ(static_cast<float>(c.filled.right - c.viewport.left), v[2].x);
      EXPECT_EQ(static_cast<float>(c.filled.bottom - c.viewport.top), v[2].y);
    }
    Renderer()->PopViewport();
    Renderer()->PopClipRect();
  }
}

TEST_F(RendererTest, FillRectInAFrameIsAnOpaqueQuadAndLeavesBlendModeZero) {
  Renderer()->BeginDraw(false);
  Renderer()->Begin3d();
  // Sets another blend mode first, so that the mode 0 found below is known to come from FillRect.
  // Code that fills in the middle of a frame has to set its blend mode again.
  Renderer()->SetBlendMode(kBlendAdditive);
  Renderer()->FillRect(TRect{0, 0, 300, 64}, TVec4(0, 0, 0, 0));
  ASSERT_EQ(1u, Draws());
  const FakeDraw& d = Device().draws[0];
  const auto* v = reinterpret_cast<const TVertex*>(d.vertices.data());
  // Alpha 1 whatever the colour says: the overlay's (0, 0, 0, 0) box is black.
  EXPECT_EQ(0xFF000000u, v[0].diffuse);
  EXPECT_EQ(6u, d.type);
  EXPECT_EQ(nullptr, d.texture);
  EXPECT_EQ(0, Data().blend_mode);
  EXPECT_EQ(D3DBLEND_SRCALPHA, Device().RenderState(D3DRENDERSTATE_SRCBLEND));
  EXPECT_EQ(D3DBLEND_INVSRCALPHA, Device().RenderState(D3DRENDERSTATE_DESTBLEND));
  // 3D was left for the quad and entered again.
  EXPECT_TRUE(Renderer()->IsIn3d());
  EXPECT_FALSE(Renderer()->IsIn2d());
}

// An opaque rectangle of one colour inside a frame is a clear of the
// device viewport set to the rectangle's visible part (viewport, clip), with
// no draw; the viewport is set back after it. Outside a frame it is a fill.
TEST_F(RendererTest, ClearRectClearsTheVisiblePartOfTheRectangleWithoutADraw) {
  struct Case {
    TRect viewport;
    TRect clip;
    TRect rect;
    // x
    const char* cleared;  // the device viewport of the clear; empty: none
  };
  const Case cases[] = {
      {{0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}, "0,0,800,600"},
      {{100, 50, 400, 350}, {0, 0, 800, 600}, {10, 20, 30, 40}, "110,70,20,20"},
      {{100, 50, 400, 350}, {0, 0, 800, 600}, {-50, -50, 1000, 1000}, "100,50,300,300"},
      {{0, 0, 800, 600}, {200, 100, 300, 150}, {0, 0, 800, 600}, "200,100,100,50"},
      {{0, 0, 800, 600}, {200, 100, 300, 150}, {0, 0, 100, 100}, ""},
      {{100, 50, 400, 350}, {0, 0, 800, 600}, {300, 0, 400, 10}, ""},
  };
  FakeDxScript& calls = host.dx.script;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    Renderer()->BeginDraw(false);
    Renderer()->PushViewport(c.viewport);
    Renderer()->PushClipRect(c.clip);
    const size_t draws = Draws();
    // Marks the end of the log so far, so that the search below cannot find a clear left by an
    // earlier case.
    const int logged = static_cast<int>(calls.log.size());
    Renderer()->ClearRect(c.rect, TVec4(1, 0.5f, 0, 0));
    EXPECT_EQ(draws, Draws());
    const int clear = calls.Find("Clear", logged);
    if (*c.cleared == 0) {
      EXPECT_EQ(clear, -1);
    } else {
      ASSERT_GE(clear, logged);
      // The text gives x, y, width and height, not edges: 10,20,30,40 moved by 100,50 becomes
      // 110,70,20,20. The colour's alpha of 0 turns into ff, and 0.5 times 255 is cut down to 7f.
      EXPECT_EQ(calls.log[static_cast<size_t>(clear)], std::string("Clear 1 ") + c.cleared + " ffff7f00")
          << "the target only, opaque";
      // What comes back is the viewport cut by the clip, not the cleared part: in the second case
      // x returns to 100 from the clear's 110.
      EXPECT_EQ(Device().Viewport().x, static_cast<uint32_t>(std::max(c.viewport.left, c.clip.left)))
          << "set back";
    }
    Renderer()->PopClipRect();
    Renderer()->PopViewport();
    Renderer()->EndDraw(false);
  }
  Renderer()->PushClipRect(TRect{0, 0, 800, 600});
  Renderer()->ClearRect(TRect{0, 0, 10, 10}, TVec4(1, 0.5f, 0, 0));
  EXPECT_EQ(0xFFFF7F00u, BackPixel(host, 1, 1)) << "outside a frame: filled, opaque";
  Renderer()->PopClipRect();
}

TEST_F(RendererTest, FillRectClampsColourChannels) {
  Renderer()->BeginDraw(false);
  // One channel above the range, one below it and one that is not a number: they become ff, 00 and
  // 00.
  Renderer()->FillRect(TRect{0, 0, 10, 10}, TVec4(2.0f, -1.0f, NAN, 1));
  ASSERT_EQ(1u, Draws());
  EXPECT_EQ(0xFFFF0000u, reinterpret_cast<const TVertex*>(Device().draws[0].vertices.data())[0].diffuse);
  Renderer()->EndDraw(false);
  // The direct fill clamps before scaling the channel masks.
  Renderer()->PushClipRect(TRect{0, 0, 800, 600});
  Renderer()->FillRect(TRect{0, 0, 10, 10}, TVec4(5.0f, -2.0f, 0.5f, 1));
  EXPECT_EQ(0xFFFF007Fu, BackPixel(host, 1, 1));
}

TEST_F(RendererTest, ClipStackKeepsItsBottomRectangle) {
  // With nothing pushed yet the clip is the zero rectangle, and the pop that follows must leave
  // the empty stack alone.
  EXPECT_EQ(TRect{}, Renderer()->GetClipRect());
  Renderer()->PopClipRect();  // nothing to pop
  Renderer()->PushClipRect(TRect{1, 2, 3, 4});
  Renderer()->PushClipRect(TRect{5, 6, 7, 8});
  EXPECT_EQ((TRect{5, 6, 7, 8}), Renderer()->GetClipRect());
  Renderer()->PopClipRect();
  EXPECT_EQ((TRect{1, 2, 3, 4}), Renderer()->GetClipRect());
  // The shared display data follows the top of the stack after a pop too, so code that reads the
  // clip there sees the same rectangle.
  EXPECT_EQ((TRect{1, 2, 3, 4}), Data().clip_rect);
  Renderer()->PopClipRect();
  EXPECT_EQ((TRect{1, 2, 3, 4}), Renderer()->GetClipRect());
}

TEST_F(RendererTest, SimpleTexturesAreNeverBoundNorRenderTargets) {
  auto simple = host.MakeTexture(kTextureSimple);
  auto plain = host.MakeTexture(0);
  ASSERT_TRUE(DxData(simple)->Create(16, 16, false));
  ASSERT_TRUE(DxData(plain)->Create(16, 16, false));
  // A plain texture is bound first, so the null found after the simple one shows that the old
  // binding was removed, not just that nothing was bound.
  Renderer()->SetTexture(plain);
  EXPECT_EQ(plain, Renderer()->GetTexture());
  EXPECT_EQ(DxData(plain)->Surface(), Device().Texture());
  Renderer()->SetTexture(simple);
  EXPECT_EQ(nullptr, Renderer()->GetTexture());
  EXPECT_EQ(nullptr, Device().Texture());

  auto target = host.CreateRenderTarget(16, 16, false);
  // No frame or target is open here, so the kind of texture alone is the reason for the refusal.
  // The two later refusals use a good target and fail because something is open.
  EXPECT_FALSE(Renderer()->BeginRenderTarget(simple, 0));
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  EXPECT_FALSE(Renderer()->BeginRenderTarget(target, 0));  // a frame is open
  Renderer()->EndDraw(false);
  ASSERT_TRUE(Renderer()->BeginRenderTarget(target, 0));
  EXPECT_FALSE(Renderer()->BeginRenderTarget(target, 0));  // one is open
  EXPECT_TRUE(Renderer()->IsDrawing());
  Renderer()->EndRenderTarget();
  EXPECT_FALSE(Renderer()->IsDrawing());
}

TEST_F(RendererTest, OptionsReachTheHandlerAndOthersChangeNothing) {
  struct OptionCase {
    const char* name;
    const char* value;
    const char* read_back;
  };
  // The cases share one renderer and run in order. An empty read-back means that GetOption has no
  // answer for the name, and hint_antialias turns 2 into 1.
  const OptionCase cases[] = {
      {"antialias", "1", "1"},        {"antialias", "0", "0"},        {"hint_antialias", "2", "1"},
      {"new_subtractive", "1", "1"},  {"new_render_blend", "1", ""},  {"fps", "0", ""},
      {"texture_rectangle", "1", ""}, {"16bitmode", "1", "0"},
  };
  for (const OptionCase& c : cases) {
    Renderer()->SetOption(c.name, c.value);
    EXPECT_EQ(TString(c.read_back), Renderer()->GetOption(c.name)) << c.name;
  }
  // This option cannot be read back through GetOption, so its effect is looked up in the display
  // data.
  EXPECT_TRUE(Data().new_render_blend);
  EXPECT_EQ(D3DANTIALIAS_NONE, Device().RenderState(D3DRENDERSTATE_ANTIALIAS));
}

TEST_F(RendererTest, StatsOverlayDrawsItsBoxAndText) {
  SetConfig("current_sprite_count", "12");
  SetConfig("texture_ram_allocated", "4096");
  EXPECT_TRUE(Renderer()->ToggleStatsOverlay());
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->EndDraw(true);
  ASSERT_EQ(1u, host.overlay_texts.size());
  // A find result of 0 means that the text starts this way; what follows is left open. The rate is
  // 0 because one EndDraw does not fill the ring, and 4096 bytes show as 4kB.
  EXPECT_EQ(0u, host.overlay_texts[0].find("Brambleton Version 4.0.23.1<br>0.000000 FPS<tab pos='150'>Sprites: 12<br>"
                                           "Mem: 0kB<tab pos='150'>TexMem: 4kB<br>MaxMem: 0kB"))
      << host.overlay_texts[0];
  // The box is the single device draw; the text goes to the host and is counted there.
  ASSERT_EQ(1u, Draws());
  EXPECT_EQ(0xFF000000u, reinterpret_cast<const TVertex*>(Device().draws[0].vertices.data())[0].diffuse);
  EXPECT_FALSE(Renderer()->IsIn2d());
  EXPECT_FALSE(Renderer()->ToggleStatsOverlay());
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  EXPECT_EQ(1u, host.overlay_texts.size());
}

}  // namespace
