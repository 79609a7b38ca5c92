// The window system's costs against its budgets:
//   mouse-move dispatch into 1,000 windows 10 deep      5 us per event
//   one DrawModalStack pass over them (fake display)   0.5 ms (4% of a 12 ms frame)
//   500 windows from a layout script                    10 ms
//   a message to a script waiting in WaitForMessage     20 us
// Each reports "budget_used": the measured time over its budget (below 1
// is within it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

// A platform with a window manager, a window script and a root window, and
// the renderer on the fake display (its call log is cleared by the caller).
class Screen {
 public:
  explicit Screen(bool with_script = false) {
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    if (with_script) manager_->SetScript(new TWindowScript());
    root_ = new TModalWindow();
    manager_->SetRootWindow(root_);
  }
  ~Screen() {
    delete manager_;
    platform_.window_manager = nullptr;
  }
  TWindowManager* Manager() const { return manager_; }
  TModalWindow* Root() const { return root_; }
  RecordingDisplay& Display() { return display_; }

  // 100 chains of 10 nested windows tiling the screen: 1,000 windows, 10
  // deep below the root.
  void BuildTree() {
    for (int chain = 0; chain < 100; ++chain) {
      TWindow* parent = root_;
      int width = 80;
      int height = 60;
      for (int depth = 0; depth < 10; ++depth) {
        auto* window = new TWindow();
        parent->AddChild(window, false);
        if (depth == 0) {
          window->SetPosition(chain % 10 * 80, chain / 10 * 60);
        } else {
          window->SetPosition(1, 1);
          width -= 2;
          height -= 2;
        }
        window->SetSize(width, height);
        parent = window;
      }
    }
  }

 private:
  FakePlatform platform_;
  RecordingDisplay display_{800, 600, false};
  TWindowManager* manager_;
  TModalWindow* root_;
};

void ReportBudget(benchmark::State& state, double seconds, double budget_seconds) {
  const double per_iteration = seconds / static_cast<double>(state.iterations());
  state.counters["budget_used"] = per_iteration / budget_seconds;
}

void BM_MouseMoveDispatch(benchmark::State& state) {
  Screen screen;
  screen.BuildTree();
  TEvent move;
  move.type = kEventMouseMove;
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The deepest window of a chain: the move is handled by nobody and
    // bubbles through all ten levels and the root.
    move.x = (i % 10) * 80 + 40;
    move.y = (i / 10 % 10) * 60 + 30;
    ++i;
    screen.Manager()->HandleEvent(move);
  }
  ReportBudget(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5e-6);
}
BENCHMARK(BM_MouseMoveDispatch);

void BM_DrawModalStack(benchmark::State& state) {
  Screen screen;
  screen.BuildTree();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    screen.Manager()->DrawModalStack();
    screen.Display().Clear();
  }
  ReportBudget(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5e-3);
}
BENCHMARK(BM_DrawModalStack);

// 50 panels of 9 windows each, all placed relative to their parents.
std::string LayoutOf500Windows() {
  std::string text = "MakeDialog {\n";
  for (int panel = 0; panel < 50; ++panel) {
    text += "  Window { name = 'panel" + std::to_string(panel) + "', x = " + std::to_string(panel % 10 * 80) +
            ", y = " + std::to_string(panel / 10 * 120) + ", w = 80, h = 120,\n";
    for (int item = 0; item < 9; ++item) {
      text += "    Window { name = 'item" + std::to_string(item) + "', x = kCenter, y = " +
              std::to_string(item * 12) + ", w = 70, h = 10 },\n";
    }
    text += "  },\n";
  }
  return text + "}\n";
}

void BM_LayoutScript500Windows(benchmark::State& state) {
  Screen screen(true);
  const std::string layout = LayoutOf500Windows();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    screen.Manager()->RunScriptString(screen.Root(), layout.c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    screen.Root()->DeleteChildren();
    screen.Manager()->DestroyPendingWindows();
    state.ResumeTiming();
  }
  ReportBudget(state, seconds, 10e-3);
}
BENCHMARK(BM_LayoutScript500Windows)->Unit(benchmark::kMillisecond);

void BM_MessageToWaitingScript(benchmark::State& state) {
  Screen screen(true);
  TWindowScript* script = screen.Manager()->GetScript();
  script->DoLuaString("return function() while true do local m = WaitForMessage() if m then count = (count or 0) + 1 end end end");
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    screen.Manager()->PostMessage(new TMessage(kGeneric, "ping"));
    screen.Manager()->ProcessMessages();
  }
  ReportBudget(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20e-6);
  if (script->GetGlobalString("count").ToInt() <= 0) state.SkipWithError("the script received nothing");
}
BENCHMARK(BM_MessageToWaitingScript);

}  // namespace

BENCHMARK_MAIN();
