// The game's presentation at run time.
//
// Sound bank: building the bank from the generated sound files, as the
// program does at start-up: 105 names, 103 files, the effects decoded whole
// and the music kept compressed (goal: under 150 ms; counters "build_ms"
// and "aim_ms").
//
// BM_FlyingNotesFrame: one frame with 200 bank notes in flight, as the game
// screen runs it: the game clock, the notes' flutter coroutines, the
// emitter's tick (200 tweens) and its drawing through the renderer on the
// recording display. Counter: ms per frame (the aim is under 0.5).
//
// BM_TweenUpdateAgainstBareLoop: AnimationController::Update on 1,000
// notes' tweens (fades, scale, arc) against a bare loop that does the same
// arithmetic and matrix writes by hand. Counters: ms per pass of each side
// and their ratio (the aim is at most 1.5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/renderer.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/windows/tests/support/recording_display.h"
#include "entity/time_context.h"
#include "game/base/sound_bank.h"
#include "game/presentation/animation_controller.h"
#include "game/presentation/money_animation_emitter.h"

namespace {

// [SECTION] Sound bank

constexpr double kBankAimMs = 150;

// The build's sounds under their asset names, as the program's file layer
// finds them; false when soundgen has not run.
bool RegisterBuiltSounds() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(KESTRANE_BUILD_ASSETS_DIR) / "audio";
  if (!fs::is_directory(root)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = "audio/" + fs::relative(entry.path(), root).generic_string();
    RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
  }
  return true;
}

void BM_SoundBankBuild(benchmark::State& state) {
  RegisterOggBuilder();
  if (!RegisterBuiltSounds()) {
    state.SkipWithError("the sounds are missing: build kestrane_sounds");
    return;
  }
  // The cache holds sounds weakly: each bank loads its files afresh.
  TAssetManager assets;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    SoundBank bank;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bank.Get(SoundBank::kSoundCount - 1)) {
      state.SkipWithError("a sound did not load");
      return;
    }
  }
  state.counters["build_ms"] = seconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["aim_ms"] = kBankAimMs;
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);


// [SECTION] Flying notes and tweens

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kFlyingNotes = 200;
constexpr double kNotesFrameAimMs = 0.5;
constexpr int kTweens = 1000;
constexpr double kTweenRatioAim = 1.5;

// Forgets what the fake device recorded, outside the timed part: a growing
// record would be the benchmark's own cost. Answers how many draws there
// were.
size_t ForgetDraws(RecordingDisplay& display) {
  display.Clear();
  auto* device = static_cast<FakeDxDevice*>(display.Handler()->Data().device.get());
  if (!device) return 0;
  const size_t draws = device->draws.size();
  device->draws.clear();
  return draws;
}

void BM_FlyingNotesFrame(benchmark::State& state) {
  FakeEngineTime time;
  FakePlatform platform;
  RecordingDisplay display(800, 600, false);
  TAssetManager assets;
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
  KVTimeContext::Reset();
  KVTimeContext::Instance()->Tick();
  TRenderer* renderer = TRenderer::Instance();

  // A note a frame until 200 fly; at 1 pixel per second none lands while
  // the benchmark runs.
  auto owned_emitter = std::make_unique<MoneyAnimationEmitter>();
  MoneyAnimationEmitter& emitter = *owned_emitter;
  emitter.SetArc(10, 40);
  emitter.Start(nullptr, nullptr, 5000 * kFlyingNotes, 0, TVec2(50, 550), TVec2(750, 50), 1, 0);
  auto frame = [&] {
    time.Advance(16);
    platform.tasks.Run(0);
    KVTimeContext::Instance()->Tick();
    emitter.Tick();
    renderer->BeginDraw(false);
    renderer->Begin2d();
    emitter.Draw();
    renderer->End2d();
    renderer->EndDraw(false);
  };
  for (int i = 0; i < kFlyingNotes + 1; ++i) {
    frame();
    ForgetDraws(display);
  }
  if (emitter.GetNotesInFlight().size() != kFlyingNotes) {
    state.SkipWithError("the notes did not take off (are the generated assets built?)");
    return;
  }

  double frame_ms = 0;
  size_t draws = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    frame();
    frame_ms += Millis(Clock::now() - t0);
    draws = ForgetDraws(display);
  }
  state.counters["notes"] = static_cast<double>(emitter.GetNotesInFlight().size());
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["frame_ms"] = frame_ms / static_cast<double>(state.iterations());
  state.counters["aim_ms"] = kNotesFrameAimMs;
  owned_emitter.reset();
  platform.tasks.Run(0);
  KVTimeContext::Reset();
  ClearVirtualFiles();
}
BENCHMARK(BM_FlyingNotesFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The bare side's record of one tween: what the controller keeps.
struct BareTween {
  TSpritePtr sprite;
  TMat3 saved;
  TVec2 start, end;
  float progress = 0, speed = 0;
  int32_t arc = 0;
};

float BareFade(float p) {
  float v = 1.0f;
  if (0.2f >= p) v = p / 0.2f;
  if (0.8f <= p) v = 1.0f - (p - 0.8f) / 0.2f;
  return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}

void BM_TweenUpdateAgainstBareLoop(benchmark::State& state) {
  std::vector<AnimationController> tweens;
  std::vector<BareTween> bare;
  for (int i = 0; i < kTweens; ++i) {
    const TVec2 from(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 24);
    const TVec2 to(800 - from.x, 600 - from.y);
    for (int side = 0; side < 2; ++side) {
      TSpritePtr sprite = TSprite::Create(0);
      sprite->GetDrawParams().matrix.row[2] = TVec3(from, 1.0f);
      if (side == 0) {
        AnimationController tween;
        tween.SetSprite(sprite);
        tween.MoveTo(to);
        tween.SetAlphaIn(0.2f);
        tween.SetAlphaOut(0.8f);
        tween.SetScaleIn(0.2f);
        tween.SetScaleOut(0.8f);
        tween.SetDuration(300.0f);
        tween.SetArc(10 + i % 30);
        tweens.push_back(tween);
      } else {
        bare.push_back({sprite, sprite->GetDrawParams().matrix, from, to, 0, tweens.back().GetSpeed(), 10 + i % 30});
      }
    }
  }

  double controller_ms = 0;
  double bare_ms = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (AnimationController& tween : tweens) {
      if (tween.Update(16)) tween.Restart();
    }
    const auto t1 = Clock::now();
    for (BareTween& t : bare) {
      if (t.progress >= 1.0f) {
        t.progress = 0.0f;
        continue;
      }
      t.progress = std::min(t.progress + 16.0f * t.speed / 1000.0f, 1.0f);
      const float alpha = BareFade(t.progress);
      const float scale = BareFade(t.progress);
      TVec2 position = t.start + (t.end - t.start) * t.progress;
      position.y += std::sin(-t.progress * std::numbers::pi_v<float>) * static_cast<float>(t.arc);
      TDrawParams& params = t.sprite->GetDrawParams();
      params.matrix = t.saved;
      params.matrix.Scale(scale);
      params.matrix.row[2].x = position.x;
      params.matrix.row[2].y = position.y;
      params.alpha = alpha;
    }
    const auto t2 = Clock::now();
    controller_ms += Millis(t1 - t0);
    bare_ms += Millis(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["controller_ms"] = controller_ms / n;
  state.counters["bare_ms"] = bare_ms / n;
  state.counters["ratio"] = controller_ms / bare_ms;
  state.counters["aim_ratio"] = kTweenRatioAim;
}
BENCHMARK(BM_TweenUpdateAgainstBareLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
