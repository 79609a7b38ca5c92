// The widgets against their budgets: a dialog of 40 buttons (half of them
// with a click mask), 2 sliders and 4 text edits on the fake display, with a
// script coroutine taking the messages as a dialog does.
//   10,000 synthetic moves and clicks routed through the dialog   0.2 ms an event
//   1,000 frames of the dialog drawn                              1 ms a frame
// Each reports "budget_used": the measured time over its budget (below 1
// is within it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/memory_texture_data.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

constexpr int kButtonColumns = 8;
constexpr int kButtonRows = 5;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 40;

// The dialog's layout: a grid of push, toggle and radio buttons with the
// generated pictures and labels, two sliders and four edits.
std::string DialogLayout() {
  const std::string push = "{ 'interface/button_up.png', 'interface/button_down.png', 'interface/button_over.png' }";
  const std::string check =
      "{ 'interface/toggle_up.png', 'interface/toggle_down.png', 'interface/toggle_over.png', "
      "'interface/toggle_over_on.png' }";
  std::string text = "MakeDialog {\n";
  for (int i = 0; i < kButtonColumns * kButtonRows; ++i) {
    const int kind = i % 3;
    text += "  Button { name = 'b" + std::to_string(i) + "', type = " + std::to_string(kind) +
            ", x = " + std::to_string(i % kButtonColumns * (kButtonWidth + 8)) +
            ", y = " + std::to_string(i / kButtonColumns * (kButtonHeight + 8)) + ", w = " +
            std::to_string(kButtonWidth) + ", h = " + std::to_string(kButtonHeight) +
            ", graphics = " + (kind == 0 ? push : check) +
            ", Text { name = 'label', x = 0, y = 10, w = 90, h = 20, label = '#B" + std::to_string(i) + "' } },\n";
  }
  for (int s = 0; s < 2; ++s) {
    text += "  Slider { name = 's" + std::to_string(s) + "', x = 20, y = " + std::to_string(260 + s * 40) +
            ", w = 300, h = 24, railtop = 'interface/slider_rail_top.png', railmid = 'interface/slider_rail_mid.png',"
            " railbot = 'interface/slider_rail_bot.png', sliderimage = 'interface/slider_thumb.png',"
            " sliderrollimage = 'interface/slider_thumb_over.png' },\n";
  }
  for (int e = 0; e < 4; ++e) {
    text += "  TextEdit { name = 'e" + std::to_string(e) + "', x = 400, y = " + std::to_string(260 + e * 40) +
            ", w = 300, h = 30, label = 'edit', length = 30 },\n";
  }
  return text + "}\n";
}

class WidgetsDialog {
 public:
  WidgetsDialog() {
    namespace fs = std::filesystem;
    const fs::path assets = KESTRANE_BUILD_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "interface")) {
      const std::string name = "interface/" + entry.path().filename().string();
      RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
    }
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    root_ = new TModalWindow();
    manager_->SetRootWindow(root_);
    // The messages go to a waiting coroutine, which drops them.
    manager_->GetScript()->DoLuaString("return function() while true do WaitForMessage() end end");
    manager_->RunScriptString(root_, DialogLayout().c_str());
    // Every other button clicks only inside a disc.
    const auto mask = std::make_shared<TTexture>(std::unique_ptr<TTextureData>(MakeDiscMask()));
    for (int i = 0; i < kButtonColumns * kButtonRows; i += 2) {
      if (TButton* button = TButton::Cast(root_->FindChild(("b" + std::to_string(i)).c_str(), 1))) {
        button->SetMask(mask);
      }
    }
  }
  ~WidgetsDialog() {
    delete manager_;
    platform_.window_manager = nullptr;
    ClearVirtualFiles();
  }
  TWindowManager* Manager() const { return manager_; }
  RecordingDisplay& Display() { return display_; }
  int ButtonCount() const {
    int count = 0;
    for (TWindow* child : root_->GetChildren()) count += TButton::Cast(child) ? 1 : 0;
    return count;
  }

 private:
  static MemoryTextureData* MakeDiscMask() {
    auto* data = new MemoryTextureData(32, 32, 32);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int dx = x - 16;
        const int dy = y - 16;
        data->At(x, y) = dx * dx + dy * dy < 256 ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
    return data;
  }

  FakePlatform platform_;
  RecordingDisplay display_{800, 600, false};
  TAssetManager assets_;
  TWindowManager* manager_;
  TModalWindow* root_;
};

void ReportBudget(benchmark::State& state, double seconds, double budget_seconds) {
  state.counters["budget_used"] = seconds / static_cast<double>(state.iterations()) / budget_seconds;
}

// Moves, presses and releases at random places over the whole dialog, as a
// restless player would: one event an iteration, messages delivered.
void BM_WidgetEvents(benchmark::State& state) {
  WidgetsDialog dialog;
  if (dialog.ButtonCount() != kButtonColumns * kButtonRows) state.SkipWithError("the dialog was not built");
  std::mt19937 random(3);
  std::uniform_int_distribution<int> x(0, 799);
  std::uniform_int_distribution<int> y(0, 439);
  TEvent event;
  int step = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Three moves, then a press and a release at the last place.
    const int phase = step++ % 5;
    if (phase < 3) {
      event.type = kEventMouseMove;
      event.x = x(random);
      event.y = y(random);
    } else {
      event.type = phase == 3 ? kEventLeftButtonDown : kEventLeftButtonUp;
    }
    dialog.Manager()->HandleEvent(event);
    dialog.Manager()->ProcessMessages();
  }
  ReportBudget(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2e-3);
}
BENCHMARK(BM_WidgetEvents)->Iterations(10000);

void BM_WidgetFrames(benchmark::State& state) {
  WidgetsDialog dialog;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    dialog.Manager()->DrawModalStack();
    dialog.Display().Clear();
  }
  ReportBudget(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1e-3);
}
BENCHMARK(BM_WidgetFrames)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
