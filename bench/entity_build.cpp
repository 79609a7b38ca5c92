// The scripted entities' costs on OpenGL, textures already cached:
// - a pop-up (a panel, two buttons, two texts) built from its style and
//   position tables (goal: under 1 ms);
// - an entity's description read by LoadFromTable against plain TLuaTable
//   reads of the same keys (goal: ratio at most 1.5, counter "ratio");
// - 200 static entities drawn against their bare sprites drawn alike
//   (goal: ratio at most 1.1, counter "ratio").
// Each side of a ratio is timed in the same run. Needs an X server
// (xvfb-run -a, with LIBGL_ALWAYS_SOFTWARE=1); without DISPLAY it skips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/platform/gl_dx_system.h"
#include "engine/platform/sdl_dx_window.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/button_2d.h"
#include "entity/mouse_context.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "entity/time_context.h"

namespace {

using Clock = std::chrono::steady_clock;

// Hands the renderer the scene's OpenGL system through a plain pointer it does not own, so the
// system must outlive the host. A null texture gives null data.
class EntityBenchHost : public TDisplayHost {
 public:
  explicit EntityBenchHost(IDxSystem* system) : system_(system) {}
  IDxSystem* GetDxSystem() override { return system_; }
  TTextureData* GetTextureData(const TTexture* t) override { return t ? t->GetData() : nullptr; }

 private:
  IDxSystem* system_;
};

// What the three benchmarks share. The host is declared after the system it points to, so it would
// be destroyed before it.
struct EntityScene {
  std::unique_ptr<GlDxSystem> gl;
  std::unique_ptr<EntityBenchHost> host;
  FakePlatform platform;
  TAssetManager assets;
  TWindowManager* manager = nullptr;
  // The cache holds textures weakly: these keep them.
  std::vector<std::shared_ptr<TTexture>> textures;
};

// An opaque texture cached under the name a static entity asks for.
void CacheTexture(EntityScene& s, const char* name, int w, int h, uint32_t colour) {
  auto texture = std::make_shared<TTexture>(std::make_unique<TDxTextureData>(TDxDisplayHandler::Instance()));
  TTextureData* data = texture->GetData();
  data->flags = kTextureAlpha;
  data->Create(w, h, false);
  // One colour for the whole texture. The width is widened to size_t first, so the product is not
  // computed in int.
  const std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, colour);
  data->SetPixels(w, h, pixels.data());
  // The key must equal the one the entity builds, folder and three flags included; otherwise the
  // lookup would miss this texture.
  s.assets.Add(TTexture::MakeKey(TString(StaticEntity2D::kFolder) + name, false, false, false), texture);
  s.textures.push_back(texture);
}

// Builds the scene on the first call and returns the same one afterwards. On failure it marks the
// benchmark as skipped and returns null, and the static pointer stays null, so the next benchmark
// tries again. Callers must return at once on null.
EntityScene* MakeEntityScene(benchmark::State& state) {
  static EntityScene* scene = nullptr;
  if (scene) return scene;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X server: DISPLAY is unset");
    return nullptr;
  }
  auto s = std::make_unique<EntityScene>();
  s->gl = GlDxSystem::Create();
  if (!s->gl) {
    state.SkipWithError("no OpenGL context");
    return nullptr;
  }
  // Message boxes are swallowed, so an unattended run does not wait for someone to close one.
  s->gl->Window()->SetMessageBoxHandler([](const char*, const char*, DxMessageBoxIcon) {});
  s->host = std::make_unique<EntityBenchHost>(s->gl.get());
  // Installed before the display is set up, because the host is what gives out the OpenGL system.
  SetDisplayHost(s->host.get());
  TDxDisplayHandler* handler = TRenderer::Instance()->GetDisplayHandler();
  handler->SetDisplay(800, 600, false, false, false, false);
  // Whether the display came up is read from the handler's data, not from a return value of
  // SetDisplay.
  if (!handler->Data().display_valid) {
    state.SkipWithError("the display could not be set up");
    return nullptr;
  }
  // Stays pushed for the rest of the process, so all benchmarks draw under the same full-screen
  // clip.
  TRenderer::Instance()->PushClipRect(TRect{0, 0, 800, 600});
  s->manager = new TWindowManager();
  s->platform.window_manager = s->manager;
  s->manager->SetScript(new TWindowScript());
  // The benchmarks find these globals by name, so a rename must be made in both places. In
  // Description the first placement has only x and y and the second also has optional keys, so
  // both found and missing keys are read.
  s->manager->GetScript()->DoLuaString(
      "PopupStyle = {font = {'__DEFAULT', 14, {1, 1, 1, 1}},"
      "  graphics = {'up.png', 'down.png', 'over.png', 'off.png'}}"
      "TextStyle = {'__DEFAULT', 16, {0, 0, 0, 1}}"
      "PopupAt = {x = 200, y = 150}  OkAt = {x = 230, y = 300}  CancelAt = {x = 430, y = 300}"
      "TitleAt = {x = 210, y = 160}  BodyAt = {x = 210, y = 200}"
      "Description = {label = 'panel', ClassId = 4, Id = 17, HotSpot = {x = 0, y = 0, w = 300, h = 200},"
      "  CollisionRect = {x = 0, y = 0, w = 300, h = 200},"
      "  position = {{x = 10, y = 20}, {x = 30, y = 40, collisionContext = 'dynamic', flipHorizontal = true}},"
      "  tint = {r = 255, g = 200, b = 100, a = 255}, scale = {w = 1, h = 1},"
      "  hotSpotVisibility = true, collisionVisibility = true}");
  CacheTexture(*s, "panel.png", 400, 240, 0xFFE0C040u);
  CacheTexture(*s, "up.png", 120, 40, 0xFFC00000u);
  CacheTexture(*s, "down.png", 120, 40, 0xFF00C000u);
  CacheTexture(*s, "over.png", 120, 40, 0xFF0000C0u);
  CacheTexture(*s, "off.png", 120, 40, 0xFF606060u);
  // The top byte is 0x80 where the other textures have 0xFF: the tiles are half transparent.
  CacheTexture(*s, "tile.png", 32, 32, 0x80FFFFFFu);
  // Ownership moves to the static pointer only once everything has succeeded. The scene is then
  // kept until the process ends.
  scene = s.release();
  return scene;
}

// Drops the shared time and mouse contexts, so that what one iteration leaves in them does not
// pile up and slow the next.
void ReleaseLayer() {
  KVTimeContext::Reset();
  KVMouseContext::Reset();
}

// The scene is made before the loop and so is not timed. Each iteration's time does include the
// context reset and, at the end of the body, the destruction of the five entities.
void BM_PopupBuild(benchmark::State& state) {
  if (!MakeEntityScene(state)) return;
  for (auto _ : state) {
    auto panel = StaticEntity2D::CreateAt("panel.png", "PopupAt");
    auto ok = Button2D::Create("PopupStyle", "OkAt");
    auto cancel = Button2D::Create("PopupStyle", "CancelAt");
    auto title = TextEntity2D::Create("TextStyle", "TitleAt", 5, 380, 30);
    auto body = TextEntity2D::Create("TextStyle", "BodyAt", 0, 380, 80);
    // The children have different types, so they are gathered as pointers to their common base to
    // be added in one loop.
    for (const std::shared_ptr<KVEntity>& child : std::vector<std::shared_ptr<KVEntity>>{ok, cancel, title, body})
      panel->AddChild(child, true);
    benchmark::DoNotOptimize(panel.get());
    ReleaseLayer();
  }
}

// The same keys as LoadFromTable reads, in its order, through TLuaTable.
void PlainReads(const TLuaTable& t) {
  // For Description the whole function makes 32 value reads and fetches 7 tables. If LoadFromTable
  // gains or loses a key, change this list too, or the ratio compares unequal work.
  benchmark::DoNotOptimize(t.GetString("label", TString()));
  benchmark::DoNotOptimize(t.GetNumber("ClassId", -1));
  benchmark::DoNotOptimize(t.GetNumber("Id", -1));
  for (const char* key : {"HotSpot", "CollisionRect"}) {
    // Each fetched table is owned here and freed at the end of its scope, so that cost is part of
    // the plain side. A missing table is skipped.
    std::unique_ptr<TLuaTable> rect(t.GetTable(key));
    if (!rect) continue;
    // The first letter is enough to tell the two keys apart; only the hot spot has this extra
    // flag.
    if (key[0] == 'H') benchmark::DoNotOptimize(rect->GetBoolean("HotSpotActive", false));
    for (const char* side : {"w", "h", "x", "y"}) benchmark::DoNotOptimize(rect->GetNumber(side, 0));
  }
  if (std::unique_ptr<TLuaTable> positions{t.GetTable("position")}) {
    const int n = positions->GetLength();
    // Lua arrays count from 1, so the last index is n itself. Description has two placements,
    // giving 2 x 6 = 12 reads.
    for (int i = 1; i <= n; ++i) {
      std::unique_ptr<TLuaTable> entry(positions->GetTableAt(i));
      if (!entry) break;
      benchmark::DoNotOptimize(entry->GetNumber("x", 0));
      benchmark::DoNotOptimize(entry->GetNumber("y", 0));
      benchmark::DoNotOptimize(entry->GetString("collisionContext", TString()));
      benchmark::DoNotOptimize(entry->GetString("parent", TString()));
      benchmark::DoNotOptimize(entry->GetBoolean("displayOnTop", true));
      benchmark::DoNotOptimize(entry->GetBoolean("flipHorizontal", false));
    }
  }
  if (std::unique_ptr<TLuaTable> tint{t.GetTable("tint")}) {
    for (const char* c : {"r", "g", "b", "a"}) benchmark::DoNotOptimize(tint->GetNumber(c, 0));
  }
  if (std::unique_ptr<TLuaTable> scale{t.GetTable("scale")}) {
    benchmark::DoNotOptimize(scale->GetNumber("w", 1));
    benchmark::DoNotOptimize(scale->GetNumber("h", 1));
  }
  benchmark::DoNotOptimize(t.GetBoolean("hotSpotVisibility", false));
  benchmark::DoNotOptimize(t.GetBoolean("collisionVisibility", false));
}

// Times 64 loads and then 64 rounds of plain reads of the same table in every iteration, so that
// slow drifts of the machine fall on both sides alike.
void BM_LoadFromTableAgainstPlainReads(benchmark::State& state) {
  EntityScene* s = MakeEntityScene(state);
  if (!s) return;
  // Fetched once, outside the timing, and used by both sides.
  std::unique_ptr<TLuaTable> table(s->manager->GetScript()->GetGlobalTable("Description"));
  // Fresh entities are made outside the timed part: reading appends
  // placements.
  constexpr int kBatch = 64;
  // Summed by hand, because the benchmark's own timer sees the two sides only together.
  double load_seconds = 0, plain_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::shared_ptr<StaticEntity2D>> entities;
    for (int i = 0; i < kBatch; ++i) entities.push_back(StaticEntity2D::Create("", TVec2()));
    state.ResumeTiming();
    const auto t0 = Clock::now();
    for (const auto& entity : entities) entity->LoadFromTable(*table);
    // One clock reading ends the first span and starts the second, leaving no gap between them.
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) PlainReads(*table);
    const auto t2 = Clock::now();
    load_seconds += std::chrono::duration<double>(t1 - t0).count();
    plain_seconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    // Destroying the entities and resetting the contexts happens with the timer paused and after
    // t2, so neither figure includes it.
    entities.clear();
    ReleaseLayer();
    state.ResumeTiming();
  }
  // Microseconds for one call: 10 iterations make 640 calls, so 0.0064 s in total gives 10 us.
  state.counters["load_us"] = load_seconds * 1e6 / (static_cast<double>(state.iterations()) * kBatch);
  state.counters["plain_us"] = plain_seconds * 1e6 / (static_cast<double>(state.iterations()) * kBatch);
  // Both sides make the same number of calls, so the plain sums can be divided directly. The ratio
  // is 0 if the plain side measured no time.
  state.counters["ratio"] = plain_seconds > 0 ? load_seconds / plain_seconds : 0;
}

void BM_StaticEntitiesAgainstBareSprites(benchmark::State& state) {
  if (!MakeEntityScene(state)) return;
  constexpr int kCount = 200;
  std::vector<std::shared_ptr<StaticEntity2D>> entities;
  std::vector<TSpritePtr> sprites;
  for (int i = 0; i < kCount; ++i) {
    // Scatters the tiles in a fixed pattern: i = 21 gives x = 777 % 760 = 17 and y = 1113 % 560 =
    // 553. x stays below 760 and y below 560, which leaves room for a 32-pixel tile on the 800 x
    // 600 screen.
    const TVec2 at(static_cast<float>((i * 37) % 760), static_cast<float>((i * 53) % 560));
    entities.push_back(StaticEntity2D::Create("tile.png", at));
    // The bare sprite takes the entity's own texture and draw parameters, so the two sides differ
    // only in what the entity layer adds.
    TSpritePtr sprite = TSprite::Create(0, entities.back()->GetSprite()->GetTexture());
    sprite->GetDrawParams() = entities.back()->GetSprite()->GetDrawParams();
    sprites.push_back(sprite);
  }
  const TDrawParams neutral = CustomEntity2D::NeutralParams();
  TRenderer* r = TRenderer::Instance();
  double entity_seconds = 0, sprite_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // Each side has a complete frame of its own, so the cost of beginning and ending one weighs
    // equally on both. Neither frame is presented.
    r->BeginDraw(false);
    r->Begin2d();
    for (const auto& entity : entities) entity->Draw(neutral);
    r->End2d();
    r->EndDraw(false);
    const auto t1 = Clock::now();
    r->BeginDraw(false);
    r->Begin2d();
    for (const auto& sprite : sprites) sprite->Draw(neutral, -1);
    r->End2d();
    r->EndDraw(false);
    const auto t2 = Clock::now();
    entity_seconds += std::chrono::duration<double>(t1 - t0).count();
    sprite_seconds += std::chrono::duration<double>(t2 - t1).count();
  }
  // Milliseconds per frame of 200 draws, not per entity.
  state.counters["entities_ms"] = entity_seconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["sprites_ms"] = sprite_seconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = sprite_seconds > 0 ? entity_seconds / sprite_seconds : 0;
}

}  // namespace

BENCHMARK(BM_PopupBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromTableAgainstPlainReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StaticEntitiesAgainstBareSprites)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
