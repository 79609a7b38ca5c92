// Sprites on the fake display device.
//
// BM_SpriteTreeAgainstFlatLoop: one frame of 10,000 textured sprites (100
// groups of 100 under a root) drawn through the tree, against a flat loop
// that does the same work by hand: the same matrix products, the same four
// vertices filled and the same renderer calls per sprite. Counters: ms per
// frame of each side and their ratio (the aim is at most 2).
//
// BM_AnimatedSpriteTaskPass: one pass of the platform's task list with
// 1,000 animated sprites all due, each resuming its coroutine for the next
// frame (the aim is under 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/engine_timer.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/platform/fake_dx_system.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_data.h"
#include "engine/script/script.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGroups = 100;
constexpr int kPerGroup = 100;
constexpr int kSide = 32;
constexpr int kAnimated = 1000;

class FakeHost : public TDisplayHost {
 public:
  IDxSystem* GetDxSystem() override { return &dx; }
  TTextureData* GetTextureData(const TTexture* t) override { return t ? t->GetData() : nullptr; }
  FakeDxSystem dx;
};

// The display on the fake device, made once.
FakeHost* Display(benchmark::State& state) {
  static FakeHost* host = nullptr;
  if (host) return host;
  host = new FakeHost;
  SetDisplayHost(host);
  TDxDisplayHandler* handler = TRenderer::Instance()->GetDisplayHandler();
  handler->SetDisplay(800, 600, false, false, false, false);
  if (!handler->Data().display_valid) {
    state.SkipWithError("the fake display could not be set up");
    return nullptr;
  }
  TRenderer::Instance()->PushClipRect(TRect{0, 0, 800, 600});
  return host;
}

// Forgets what the fake device recorded: both sides would pay for a growing
// record otherwise.
void ForgetDraws(FakeHost* host) {
  host->dx.script.log.clear();
  auto* device = static_cast<FakeDxDevice*>(TRenderer::Instance()->GetDisplayHandler()->Data().device.get());
  if (device) device->draws.clear();
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TDrawParams Placed(float x, float y) { return TDrawParams(TVec2(x, y), 1.0f, 1.0f, 0); }

void BM_SpriteTreeAgainstFlatLoop(benchmark::State& state) {
  FakeHost* host = Display(state);
  if (!host) return;
  auto texture = std::make_shared<TTexture>(std::make_unique<TDxTextureData>(TRenderer::Instance()->GetDisplayHandler()));
  texture->GetData()->flags = kTextureAlpha;
  texture->GetData()->Create(kSide, kSide, true);

  TSpritePtr root = TSprite::Create(0);
  // The flat side's records: each group's and each sprite's own parameters.
  std::vector<TDrawParams> groups;
  std::vector<TDrawParams> leaves;
  for (int g = 0; g < kGroups; ++g) {
    TSpritePtr group = TSprite::Create(0);
    group->GetDrawParams() = Placed(static_cast<float>(g % 10) * 70, static_cast<float>(g / 10) * 50);
    groups.push_back(group->GetDrawParams());
    for (int i = 0; i < kPerGroup; ++i) {
      TSpritePtr leaf = TSprite::Create(i % 3 - 1, texture);
      leaf->GetDrawParams() = Placed(static_cast<float>(i % 10) * 5, static_cast<float>(i / 10) * 4);
      leaves.push_back(leaf->GetDrawParams());
      group->AddChild(leaf);
    }
    root->AddChild(group);
  }
  const TDrawParams screen = Placed(0, 0);
  TRenderer* r = TRenderer::Instance();
  const TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};

  double tree_ms = 0;
  double flat_ms = 0;
  for (auto _ : state) {
    r->BeginDraw(false);
    r->Begin2d();
    auto t0 = Clock::now();
    root->Draw(screen, -1);
    auto t1 = Clock::now();
    r->End2d();
    r->EndDraw(false);
    ForgetDraws(host);

    r->BeginDraw(false);
    r->Begin2d();
    auto t2 = Clock::now();
    TMat3 root_matrix;
    TMat3::Multiply(root_matrix, screen.matrix, screen.matrix);
    for (int g = 0; g < kGroups; ++g) {
      TMat3 group_matrix;
      TMat3::Multiply(group_matrix, groups[g].matrix, root_matrix);
      for (int i = 0; i < kPerGroup; ++i) {
        const TDrawParams& leaf = leaves[g * kPerGroup + i];
        TMat3 m;
        TMat3::Multiply(m, leaf.matrix, group_matrix);
        const float h = kSide / 2.0f;
        TVec2 corners[4] = {TVec2(-h, -h), TVec2(h, -h), TVec2(h, h), TVec2(-h, h)};
        TVertex v[4];
        BuildQuadVertices(TVec2(0, 0), v, corners, uv, m, leaf.alpha, leaf.colour);
        r->SetTexture(texture);
        r->DrawVertices(6, TVertexData(v, 4));
      }
    }
    auto t3 = Clock::now();
    r->End2d();
    r->EndDraw(false);
    ForgetDraws(host);
    tree_ms += Millis(t1 - t0);
    flat_ms += Millis(t3 - t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tree_ms"] = tree_ms / n;
  state.counters["flat_ms"] = flat_ms / n;
  state.counters["tree_to_flat"] = tree_ms / flat_ms;
}
BENCHMARK(BM_SpriteTreeAgainstFlatLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

uint32_t g_bench_time = 100000;
uint32_t BenchTime() { return g_bench_time; }

void BM_AnimatedSpriteTaskPass(benchmark::State& state) {
  if (!Display(state)) return;
  FakePlatform platform;
  SetEngineTimer(&BenchTime);
  ScanFolder(KESTRANE_FIXTURES_DIR, "fixtures/");
  auto texture = TAnimatedTexture::Get("fixtures/anim_xml_reader/strip");
  if (!texture) {
    state.SkipWithError("the animation fixture did not load");
    return;
  }
  std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
  for (int i = 0; i < kAnimated; ++i) {
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(texture);
    sprite->Play("");
    sprite->GetMainScript()->DoLuaString("function Loop() while true do frames{1,2,3,4} end end");
    sprite->Play("Loop");
    sprites.push_back(sprite);
  }
  int64_t frames_seen = 0;
  for (auto _ : state) {
    // Every sprite's next frame is due (the default delay is 16 ms).
    g_bench_time += 16;
    platform.tasks.Run(0);
    frames_seen += sprites.front()->GetCurrentFrame();
  }
  benchmark::DoNotOptimize(frames_seen);
  state.counters["sprites"] = kAnimated;
  sprites.clear();
  platform.tasks.Run(0);
  SetEngineTimer(nullptr);
}
BENCHMARK(BM_AnimatedSpriteTaskPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
