// One frame of 500 textured, alpha-blended 64 x 64 quads over a background
// colour drawn through the renderer on OpenGL, against two plain OpenGL
// peers in the same run: the same quads with one client-array draw call
// each, and all of them in one draw call (the floor on this OpenGL). Every
// side draws the same picture: the background is a clear of the frame (the
// renderer's colour fill of the back buffer outside a frame, the peers'
// glClear), then the quads. Each side ends by reading a pixel back, so its
// drawing is finished when its time stops.
// Counters: milliseconds per frame of each side and the renderer's ratio to
// the floor (the aim is at most 2). A second benchmark adds the present.
//
// Needs an X server (xvfb-run -a, with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's
// software rasteriser); without DISPLAY it reports an error and skips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_system.h"
#include "engine/platform/gl_reference_quads.h"
#include "engine/platform/sdl_dx_window.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kQuads = 500;
constexpr int kSide = 64;

class BenchHost : public TDisplayHost {
 public:
  explicit BenchHost(IDxSystem* system) : system_(system) {}
  IDxSystem* GetDxSystem() override { return system_; }
  TTextureData* GetTextureData(const TTexture* t) override { return t ? t->GetData() : nullptr; }

 private:
  IDxSystem* system_;
};

struct Scene {
  std::unique_ptr<GlDxSystem> gl;
  std::unique_ptr<BenchHost> host;
  std::shared_ptr<TTexture> texture;
  std::vector<uint32_t> pixels;
  std::vector<DxRect> quads;
  std::unique_ptr<GlReferenceQuads> reference;
};

// A soft-edged disc: alpha from 255 in the middle to 0 at the corners.
std::vector<uint32_t> SpritePixels() {
  std::vector<uint32_t> p(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2;
      const int dy = y - kSide / 2;
      const int a = std::max(0, 255 - (dx * dx + dy * dy) / 8);
      p[y * kSide + x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(x * 4) << 16 |
                         static_cast<uint32_t>(y * 4) << 8 | 0x80;
    }
  }
  return p;
}

Scene* MakeScene(benchmark::State& state) {
  static Scene* scene = nullptr;
  if (scene) return scene;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X server: DISPLAY is unset");
    return nullptr;
  }
  auto s = std::make_unique<Scene>();
  s->gl = GlDxSystem::Create();
  if (!s->gl) {
    state.SkipWithError("no OpenGL context");
    return nullptr;
  }
  s->gl->Window()->SetMessageBoxHandler([](const char*, const char*, DxMessageBoxIcon) {});
  s->host = std::make_unique<BenchHost>(s->gl.get());
  SetDisplayHost(s->host.get());
  TRenderer* renderer = TRenderer::Instance();
  TDxDisplayHandler* handler = renderer->GetDisplayHandler();
  handler->SetDisplay(800, 600, false, false, false, false);
  if (!handler->Data().display_valid) {
    state.SkipWithError("the display could not be set up");
    return nullptr;
  }
  renderer->PushClipRect(TRect{0, 0, 800, 600});
  s->pixels = SpritePixels();
  s->texture = std::make_shared<TTexture>(std::make_unique<TDxTextureData>(handler));
  TTextureData* data = s->texture->GetData();
  data->flags = kTextureAlpha;
  data->Create(kSide, kSide, false);
  data->SetPixels(kSide, kSide, s->pixels.data());
  for (int i = 0; i < kQuads; ++i) {
    const int x = (i * 37) % (800 - kSide);
    const int y = (i * 53) % (600 - kSide);
    s->quads.push_back(DxRect{x, y, x + kSide, y + kSide});
  }
  s->reference = std::make_unique<GlReferenceQuads>(*s->gl, 800, 600, s->pixels, kSide, s->quads);
  scene = s.release();
  return scene;
}

// The renderer's frame: the background colour of the peers' clear, then
// the quads as a sprite draws them (bind, build four vertices, a fan).
void RendererFrame(Scene& s, bool present) {
  TRenderer* r = TRenderer::Instance();
  r->FillRect(TRect{0, 0, 800, 600}, TVec4(0.2f, 0.3f, 0.4f, 1));
  r->BeginDraw(false);
  r->Begin2d();
  const TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
  for (const DxRect& q : s.quads) {
    TVec2 corners[4] = {TVec2(0, 0), TVec2(kSide, 0), TVec2(kSide, kSide), TVec2(0, kSide)};
    TVertex v[4];
    BuildQuadVertices(TVec2(static_cast<float>(q.left), static_cast<float>(q.top)), v, corners, uv, TMat3(), 1.0f,
                      TVec4(1, 1, 1, 1));
    r->SetTexture(s.texture);
    r->DrawVertices(6, TVertexData(v, 4));
  }
  r->End2d();
  r->EndDraw(present);
}

uint32_t FinishRenderer(Scene&) {
  IDxSurface* back = TDxDisplayHandler::Instance()->Data().back_buffer.get();
  DxSurfaceDesc d;
  DxRect one{400, 300, 401, 301};
  uint32_t v = 0;
  if (DxSucceeded(back->Lock(&one, &d, DDLOCK_READONLY))) {
    v = DxReadPixel(static_cast<uint8_t*>(d.surface), 4);
    back->Unlock(&one);
  }
  return v;
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_FrameAgainstPlainOpenGL(benchmark::State& state) {
  Scene* s = MakeScene(state);
  if (!s) return;
  double renderer_ms = 0;
  double each_ms = 0;
  double batched_ms = 0;
  uint64_t calls = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const uint64_t before = s->gl->GlDrawCalls();
    RendererFrame(*s, false);
    benchmark::DoNotOptimize(FinishRenderer(*s));
    calls += s->gl->GlDrawCalls() - before;
    auto t1 = Clock::now();
    s->reference->DrawOneCallEach();
    benchmark::DoNotOptimize(s->reference->Finish());
    auto t2 = Clock::now();
    s->reference->DrawBatched();
    benchmark::DoNotOptimize(s->reference->Finish());
    auto t3 = Clock::now();
    renderer_ms += Millis(t1 - t0);
    each_ms += Millis(t2 - t1);
    batched_ms += Millis(t3 - t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["renderer_ms"] = renderer_ms / n;
  state.counters["one_call_each_ms"] = each_ms / n;
  state.counters["one_batched_call_ms"] = batched_ms / n;
  state.counters["renderer_to_floor"] = renderer_ms / batched_ms;
  state.counters["gl_draws_per_frame"] = static_cast<double>(calls) / n;
}
BENCHMARK(BM_FrameAgainstPlainOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RendererFramePresented(benchmark::State& state) {
  Scene* s = MakeScene(state);
  if (!s) return;
  for (auto _ : state) {
    RendererFrame(*s, true);
    benchmark::DoNotOptimize(FinishRenderer(*s));
  }
}
BENCHMARK(BM_RendererFramePresented)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
