// The online windows' costs.
// - A refresh of the high-score window (THiscore::UpdateText) whose ten
//   names, long as the service allows, are too tall for their slots at
//   every size (slots 240 pixels wide and 1 high), so that each steps its
//   font from 19 down to 1, laying the text out at every size: aim 2 ms per
//   refresh (counter "budget_used", below 1 is within it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/vector.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/windows/fake_hiscore_services.h"
#include "engine/script/lua_table.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace {

// ---------------------------------------------------------------------------
// The high-score window's refresh
// ---------------------------------------------------------------------------

constexpr double kHiscoreRefreshBudgetSeconds = 0.002;

// The local table of ten users with long names, shown by a high-score
// window whose name slots are 1 pixel high.
class HiscoreRefreshScene {
 public:
  HiscoreRefreshScene() {
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    root_ = new TModalWindow();
    manager_->SetRootWindow(root_);

    client_ = std::make_unique<TQmHiscores>(false);
    client_->SetParameter(kHiscoreParameterScoreType, online_windows_test::kModeScoreTypes[0]);
    for (int user = 0; user < kHiscoreRowSlots; ++user) {
      client_->SetParameter(kHiscoreParameterUserName,
                            TString::Format("Player number %d with a name as long as the service allows", user));
      client_->AddScore(1000 - user, true, nullptr);
    }
    services_.client = client_.get();
    SetHiscoreServices(&services_);

    window_ = new THiscore();
    root_->AddChild(window_, true);
    window_->SetSize(800, 600);
    for (int slot = 1; slot <= kHiscoreRowSlots; ++slot) {
      AddText(TString::Format("name%d", slot), 240, 1, slot);
      AddText(TString::Format("score%d", slot), 100, 26, slot);
      AddText(TString::Format("%d", slot), 40, 26, slot);
    }
    TWindowScript* script = manager_->GetScript();
    script->DoLuaString("return {}", -1, 1);
    TLuaTable table(script->GetState());
    TWindowStyle style(&table);
    window_->PostInit(&style);
  }
  ~HiscoreRefreshScene() {
    SetHiscoreServices(nullptr);
    delete manager_;
    platform_.window_manager = nullptr;
  }
  THiscore* Window() const { return window_; }
  // Whether every name ended at size 1.
  bool AllNamesAtSmallestSize() const {
    for (int slot = 1; slot <= kHiscoreRowSlots; ++slot) {
      TWindow* name = window_->FindChild(TString::Format("name%d", slot), 1);
      auto* text = name && name->IsKindOf(TText::GetFactory()) ? static_cast<TText*>(name) : nullptr;
      if (!text || !text->GetLayout() || text->GetLayout()->GetFontSize() != 1) return false;
    }
    return true;
  }

 private:
  void AddText(const TString& name, int32_t width, int32_t height, int slot) {
    auto* text = new TText(true);
    text->SetName(name);
    window_->AddChild(text, false);
    text->CreateLayout("", width, height, 0, "__DEFAULT", 18, TVec4(0, 0, 0, 1));
    text->SetPosition(0, slot * 30);
  }

  FakePlatform platform_;
  RecordingDisplay display_{800, 600, false};
  TWindowManager* manager_;
  TModalWindow* root_;
  std::unique_ptr<TQmHiscores> client_;
  online_windows_test::FakeHiscoreServices services_;
  THiscore* window_;
};

void BM_HiscoreRefreshShrinkingNames(benchmark::State& state) {
  HiscoreRefreshScene scene;
  if (!scene.AllNamesAtSmallestSize()) state.SkipWithError("the names did not step down to size 1");
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Window()->UpdateText();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["budget_used"] = seconds / static_cast<double>(state.iterations()) / kHiscoreRefreshBudgetSeconds;
}
BENCHMARK(BM_HiscoreRefreshShrinkingNames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
