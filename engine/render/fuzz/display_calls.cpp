// Random renderer and display-handler call sequences on the fake display:
// display set-ups and restores under scripted failures, lost surfaces,
// frames, 2D and 3D brackets, render targets, fills, vertex lists, clip
// rectangles, viewports, options, texture surfaces and the cursor, with the
// clock stepping between calls. The state's invariants are checked after
// every call; the sanitizers watch the memory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/render/tests/fake_display_host.h"

namespace {

// Turns the fuzzer's bytes into a program for the renderer: the first bytes describe the fake
// machine, then each step spends one byte to pick a call and more for its arguments. The reader
// hands out those bytes in order and gives zeros once they run out, so a step cut short still
// completes. The host must be registered before the renderer is created and must outlive it.
// Renderer, host and configuration are global to the process, so each input builds them afresh and
// tears them down.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Spends one byte whatever the span, so a result lies at most 255 above lo. Int(-1, 6) has a
  // span of 8: byte 255 leaves remainder 7 and gives 6. hi must not be lo - 1, which would divide
  // by zero.
  int Int(int lo, int hi) { return lo + static_cast<int>(Byte() % static_cast<unsigned>(hi - lo + 1)); }
  // Mostly in range, sometimes far out or not a number.
  float Unit() {
    const uint8_t b = Byte();
    if (b == 255) return NAN;
    if (b == 254) return 1e30f;
    // Byte 32 gives 0 and byte 192 gives 1; the ends, 0 and 253, give -0.2 and about 1.38, a
    // little outside the unit range on both sides.
    return (static_cast<float>(b) - 32.0f) / 160.0f;
  }
  // Right and bottom are offsets from left and top that start at -20, so empty and inverted
  // rectangles occur: a width byte of 0 puts the right edge 20 left of the left one.
  TRect Rect() {
    const int l = Int(-100, 900);
    const int t = Int(-100, 700);
    return TRect{l, t, l + Int(-20, 1100), t + Int(-20, 800)};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Aborts by itself instead of using assert, so the checks also hold in builds that define NDEBUG.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void CheckInvariants(TRenderer& renderer) {
  const TRendererState& s = renderer.GetState();
  const TPlatformData& d = renderer.GetDisplayHandler()->Data();
  Require(!(s.in_2d && s.in_3d), "2D and 3D at once");
  // An implication: the texture is demanded only while a render target is open.
  Require(!s.in_render_target || d.render_target_texture, "an open render target without its texture");
  Require(s.ring_index < kFrameRingSize, "ring index");
  Require(std::isfinite(s.frames_per_second) && s.frames_per_second >= 0, "frame rate");
  // Both flags may be set only while a call runs; every return, also one after a scripted failure,
  // has to have cleared them.
  Require(!d.in_set_display && !d.in_restore, "a guard left set");
  Require(d.identity_indices.size() <= 65535, "identity index list");
  // Compared for equality, so it fails both when the flag is set without the setting and when the
  // setting outlives the flag.
  Require(d.directx_broken == (GetConfig("dxbroken") == "1"), "\"dxbroken\" follows the broken flag");
  Require(!renderer.GetDisplayHandler()->IsActive() || d.display_valid, "active without a display");
}

// A byte picks the entry by remainder, so adding or reordering names changes what saved inputs do.
// With 24 names, byte 30 picks entry 6, EndScene.
const char* kCalls[] = {"CreateSurface",    "CreateSurface.back", "CreateDevice",     "SetDisplayMode",
                        "SetCooperativeLevel", "BeginScene",      "EndScene",         "DrawPrimitive",
                        "Blt",              "BltFast",            "Lock",             "Flip",
                        "TestCooperativeLevel", "RestoreAllSurfaces", "D3DXCreateTexture", "SetViewport",
                        "primary.IsLost",   "back.IsLost",        "primary.GetFlipStatus", "QueryDirect3D",
                        "EnumDevices",      "GetDeviceIdentifier", "SetTransform",     "DrawIndexedPrimitive"};
// Picked independently of the call, so a call can fail with any code in this table.
const DxResult kAnswers[] = {DDERR_GENERIC,         DDERR_SURFACELOST,       DDERR_WASSTILLDRAWING,
                             DDERR_OUTOFVIDEOMEMORY, DDERR_WRONGMODE,        DDERR_NOEXCLUSIVEMODE,
                             DDERR_EXCLUSIVEMODEALREADYSET, DDERR_UNSUPPORTEDMODE, D3DERR_SCENE_NOT_IN_SCENE,
                             D3DERR_SURFACENOTINVIDMEM, DDERR_NOPALETTEATTACHED, DDERR_INVALIDPARAMS};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  FakeEngineTime clock;
  // Settings left by an earlier input in the same process would make this run depend on it.
  ClearConfig();
  auto host = std::make_unique<FakeDisplayHost>();
  // The machine: desktop, memory, devices and the platform's flags.
  host->dx.config.keep_draw_vertices = false;
  // Small screens keep each display set-up cheap.
  host->dx.window.desktop.width = in.Int(160, 900);
  host->dx.window.desktop.height = in.Int(120, 700);
  const int palette = in.Int(0, 7);
  host->dx.window.desktop.palette_size = palette == 0 ? 16 : palette == 1 ? 256 : -1;
  // Each of these variations has its own byte. An exhausted input reads as 0, which is below every
  // threshold, so a very short input turns them all on.
  if (in.Byte() < 40) host->dx.config.caps.video_memory_total = 8u << 20;
  if (in.Byte() < 40) host->dx.config.devices[0].max_texture_width = 512;
  if (in.Byte() < 30) host->dx.config.devices[0].tri_texture_caps = D3DPTEXTURECAPS_SQUAREONLY;
  if (in.Byte() < 30) host->dx.config.identifier.description = "SiS Mirage 3 Graphics";
  if (in.Byte() < 30) host->dx.config.refuse_hint_antialias = true;
  // The settings are in place before the renderer is created, so its start-up already sees them.
  if (in.Byte() < 30) SetConfig("brokenindexedverts", "1");
  if (in.Byte() < 30) SetConfig("largevramusage", "1");
  if (in.Byte() < 30) SetConfig("activex", "1");
  host->dx.window.can_make_cursor = in.Byte() < 128;
  const uint8_t flags = in.Byte();
  host->embedded = flags & 1;
  host->host_window = flags & 2;
  host->pq_mode = flags & 4;
  host->quindo = flags & 8;
  // The host is lent as a raw pointer; the unique_ptr here keeps ownership until the teardown.
  SetDisplayHost(host.get());
  TRenderer* renderer = TRenderer::Instance();
  TDxDisplayHandler* handler = renderer->GetDisplayHandler();
  std::vector<std::shared_ptr<TTexture>> textures;
  // More vertices than the largest count a draw step can ask for.
  std::vector<TVertex> vertices(300);
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].x = static_cast<float>(i % 17) * 40;
    vertices[i].y = static_cast<float>(i % 13) * 40;
    vertices[i].diffuse = 0xFFFFFFFF;
  }
  // With no textures it returns null and spends no byte, so the meaning of later bytes depends on
  // what was created before.
  auto texture = [&]() -> std::shared_ptr<TTexture> {
    if (textures.empty()) return nullptr;
    return textures[in.Byte() % textures.size()];
  };

  int steps = 0;
  // The step limit bounds the time of a long input. More() is asked only between steps.
  while (in.More() && steps++ < 400) {
    switch (in.Byte() % 40) {
      case 0:
        handler->SetDisplay(in.Int(1, 820), in.Int(1, 620), in.Byte() & 1, in.Byte() & 1, in.Byte() & 1, false);
        break;
      case 1: handler->SetFullscreen(in.Byte() & 1); break;
      case 2: handler->Restore(); break;
      case 3: handler->MarkDirectXBroken(); break;
      case 4: handler->OutOfVideoMemory(); break;
      case 5: host->dx.LoseAllSurfaces(); break;
      case 6: host->dx.script.Fail(kCalls[in.Byte() % std::size(kCalls)], kAnswers[in.Byte() % std::size(kAnswers)],
                                   in.Int(1, 3));
        break;
      case 7: clock.Advance(static_cast<uint32_t>(in.Int(0, 1000))); break;
      // Nothing here pairs the brackets: an end may come without its begin, and 2D may be asked
      // for inside 3D. The renderer has to keep them apart itself.
      case 8: renderer->BeginDraw(in.Byte() & 1); break;
      case 9: renderer->EndDraw(in.Byte() & 1); break;
      case 10: renderer->Begin2d(); break;
      case 11: renderer->End2d(); break;
      case 12: renderer->Begin3d(); break;
      case 13: renderer->End3d(); break;
      case 14: renderer->BeginRenderTarget(texture(), in.Int(0, 5)); break;
      case 15: renderer->EndRenderTarget(); break;
      case 16: {
        // Zero and negative counts are included, and 8 byte values in 256 pass a null vertex
        // pointer with whatever count was drawn.
        const int count = in.Int(-2, 299);
        const int kind = in.Int(0, 4);
        renderer->DrawVertices(in.Int(0, 7), TVertexData(kind, in.Byte() < 8 ? nullptr : vertices.data(), count));
        break;
      }
      case 17: renderer->SetTexture(texture()); break;
      case 18: renderer->SetBlendMode(in.Int(-1, 6)); break;
      case 19: {
        const TRect r = in.Rect();
        const TVec4 c(in.Unit(), in.Unit(), in.Unit(), in.Unit());
        renderer->FillRect(r, c, in.Byte() < 60 ? texture() : nullptr);
        break;
      }
      case 20: renderer->PushClipRect(in.Rect()); break;
      case 21: renderer->PopClipRect(); break;
      case 22: renderer->PushViewport(in.Rect()); break;
      case 23: renderer->PopViewport(); break;
      case 24: {
        static const char* kOptions[] = {"antialias", "hint_antialias", "new_subtractive", "new_render_blend", "fps"};
        renderer->SetOption(kOptions[in.Byte() % 5], in.Byte() & 1 ? "1" : "0");
        break;
      }
      case 25: renderer->ToggleStatsOverlay(); break;
      case 26:
        if (textures.size() < 6) {
          auto t = host->MakeTexture(static_cast<uint8_t>(in.Byte() & 0xBA));
          DxData(t)->Create(static_cast<uint32_t>(in.Int(0, 300)), static_cast<uint32_t>(in.Int(0, 300)), in.Byte() & 1);
          textures.push_back(t);
        }
        break;
      case 27:
        if (textures.size() < 6) {
          // Targets join the same list as plain textures, so one can be drawn with, locked or
          // bound as its own source. A failed creation is not stored.
          if (auto t = host->CreateRenderTarget(in.Int(1, 600), in.Int(1, 300), in.Byte() & 1)) textures.push_back(t);
        }
        break;
      case 28:
        if (auto t = texture()) {
          uint32_t* pixels = nullptr;
          int32_t pitch = 0;
          // An even byte leaves a successful lock open, so later steps meet a locked texture.
          if (DxData(t)->Lock(&pixels, &pitch) && in.Byte() & 1) {
            pixels[0] ^= 0x00FFFFFF;
            DxData(t)->Unlock();
          }
        }
        break;
      case 29:
        if (auto t = texture()) DxData(t)->Unlock();
        break;
      case 30:
        if (auto t = texture()) {
          const uint32_t w = static_cast<uint32_t>(in.Int(1, 80));
          const uint32_t h = static_cast<uint32_t>(in.Int(1, 80));
          // Sized to exactly w * h pixels, so an access one pixel past the end shows under ASan.
          std::vector<uint32_t> buffer(w * h, 0x80FF00FF);
          if (in.Byte() & 1) {
            DxData(t)->SetPixels(w, h, buffer.data());
          } else {
            DxData(t)->GetPixels(w, h, buffer.data());
          }
        }
        break;
      case 31:
        if (auto t = texture()) {
          TRect part = in.Rect();
          // The source is drawn from the same list and may be the destination itself.
          DxData(t)->Blit(in.Int(-10, 900), in.Int(-10, 700), in.Byte() & 1 ? &part : nullptr, texture().get());
        }
        break;
      case 32:
        if (auto t = texture()) {
          if (in.Byte() & 1) {
            // The released texture stays in the list, so later steps go on using it.
            DxData(t)->Release();
          } else {
            DxData(t)->Restore();
          }
        }
        break;
      case 33:
        // Slow by nature (a 1024 x 512 target): now and then.
        if (in.Byte() < 16) handler->CalibrateTexelOffset();
        break;
      case 34: handler->SetCursorImage(texture(), in.Int(-5, 40), in.Int(-5, 40), in.Byte() & 1); break;
      case 35:
        host->dx.window.cursor_x = in.Int(-50, 2000);
        host->dx.window.cursor_y = in.Int(-50, 1600);
        handler->UpdateMouse(in.Byte() < 200 ? -1 : in.Int(0, 900), in.Int(-1, 700));
        break;
      case 36: handler->ShowCursor(in.Byte() & 1); break;
      case 37: handler->EraseMouse(); break;
      case 38: handler->GetDisplayMode(nullptr, nullptr, nullptr); handler->IsFrameReady(); break;
      // Only remainder 39 arrives here. The three flags persist until the next such step, so the
      // calls between run under them.
      default:
        host->window_active = in.Byte() & 1;
        host->foreground = in.Byte() & 1;
        host->suspended = in.Byte() < 30;
        break;
    }
    CheckInvariants(*renderer);
  }
  // Order matters: the textures go while renderer and host still exist, the renderer goes before
  // the host it was built on, and the global pointer is cleared before the host is freed.
  textures.clear();
  TRenderer::Destroy();
  SetDisplayHost(nullptr);
  host.reset();
  ClearConfig();
  return 0;
}
