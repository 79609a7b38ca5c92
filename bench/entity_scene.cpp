// The entity layer's per-frame cost on a busy scene: the collision
// context's step with its draw-order rebuild for 100 walking and 300 depth
// entities (goal: under 160 us, 1% of a 16 ms frame); the rebuild alone
// against std::stable_sort of the same 400 entities by y (goal: at most
// twice the sort's time); and the time context's tick over 500 entities
// (goal: under 50 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/foundation/engine_timer.h"
#include "entity/collision_context.h"
#include "entity/entity_2d.h"
#include "entity/time_context.h"

namespace {

class SceneEntity : public KVEntity2D {
 public:
  static std::shared_ptr<SceneEntity> Create(bool walks_in_place) {
    return std::shared_ptr<SceneEntity>(new SceneEntity(walks_in_place));
  }
  void LoadImage(const TString& /*name*/, const TVec2& /*position*/) override {}
  int32_t GetWidth() const override { return 32; }
  int32_t GetHeight() const override { return 32; }
  // In place: the step is only the walk over the queue and the rebuild.
  bool FollowPath(int32_t elapsed_ms) override { return walks_in_place_ || KVEntity2D::FollowPath(elapsed_ms); }

 private:
  explicit SceneEntity(bool walks_in_place) : KVEntity2D("scene"), walks_in_place_(walks_in_place) {}
  bool walks_in_place_;
};

// 300 depth entities and 100 moving ones over an 800 x 600 screen; the
// moving ones walk toward far points so that they never arrive.
std::vector<std::shared_ptr<SceneEntity>> MakeScene(bool walks_in_place) {
  KVCollisionContext::Reset();
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(0, 800);
  std::uniform_real_distribution<float> y(0, 600);
  std::vector<std::shared_ptr<SceneEntity>> scene;
  for (int i = 0; i < 400; ++i) {
    auto entity = SceneEntity::Create(walks_in_place);
    entity->SetPosition(TVec2(x(rng), y(rng)));
    const bool moving = i % 4 == 0;
    entity->SetPlacementKind(moving ? kPlacementDynamic : kPlacementDepth);
    if (moving) entity->MoveTo(nullptr, TVec2(x(rng), 1e6f * (i % 8 == 0 ? 1.0f : -1.0f)));
    scene.push_back(std::move(entity));
  }
  return scene;
}

void BM_StepWithRebuild(benchmark::State& state) {
  const auto scene = MakeScene(false);
  KVCollisionContext& context = *KVCollisionContext::Instance();
  for (auto _ : state) {
    context.Step(16);
    benchmark::DoNotOptimize(context.GetDrawOrder().data());
  }
  KVCollisionContext::Reset();
}

void BM_Rebuild(benchmark::State& state) {
  const auto scene = MakeScene(true);
  KVCollisionContext& context = *KVCollisionContext::Instance();
  for (auto _ : state) {
    context.Step(16);
    benchmark::DoNotOptimize(context.GetDrawOrder().data());
  }
  KVCollisionContext::Reset();
}

void BM_StableSortOfTheSameEntities(benchmark::State& state) {
  const auto scene = MakeScene(true);
  std::vector<std::shared_ptr<KVEntity>> order;
  for (auto _ : state) {
    order.assign(scene.begin(), scene.end());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a->GetPosition().y < b->GetPosition().y;
    });
    benchmark::DoNotOptimize(order.data());
  }
  KVCollisionContext::Reset();
}

uint32_t g_now = 0;
uint32_t BenchTime() { return g_now; }

void BM_TickOver500Entities(benchmark::State& state) {
  SetEngineTimer(&BenchTime);
  KVTimeContext::Reset();
  std::vector<std::shared_ptr<SceneEntity>> entities;
  for (int i = 0; i < 500; ++i) {
    entities.push_back(SceneEntity::Create(true));
    KVTimeContext::Instance()->Register(entities.back());
  }
  KVTimeContext& clock = *KVTimeContext::Instance();
  for (auto _ : state) {
    g_now += 16;
    clock.Tick();
  }
  benchmark::DoNotOptimize(clock.GetTotal());
  KVTimeContext::Reset();
  SetEngineTimer(nullptr);
}

}  // namespace

BENCHMARK(BM_StepWithRebuild);
BENCHMARK(BM_Rebuild);
BENCHMARK(BM_StableSortOfTheSameEntities);
BENCHMARK(BM_TickOver500Entities);
BENCHMARK_MAIN();
