// The online windows and the portal bridge behind them.
//
// High-score window: a refresh (THiscore::UpdateText) whose ten names, long
// as the service allows, are too tall for their slots at every size (slots
// 240 pixels wide and 1 high), so that each steps its font from 19 down to
// 1, laying the text out at every size (aim: 2 ms per refresh, counter
// "budget_used", below 1 is within it).
//
// Portal bridge: a "score" write through the board with two portal handlers
// ("-orv -ubr"), the first sending its broadcast, the second finding it
// sent within 5 s (goal: under 2 us); and a command to a host whose socket
// is full, which must never wait (goal: well under 1 ms).
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/vector.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/windows/fake_hiscore_services.h"
#include "engine/platform/host_bridge.h"
#include "engine/script/lua_table.h"
#include "engine/startup/portal_bridge.h"
#include "engine/startup/portal_host.h"
#include "engine/startup/portal_modes.h"
#include "engine/windows/game_state.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace {

// ---------------------------------------------------------------------------
// The portal bridge
// ---------------------------------------------------------------------------

uint32_t g_bridge_ticks = 100000;
uint32_t BridgeEngineTime() { return g_bridge_ticks; }

// Takes every post and keeps nothing.
class DiscardingChannel : public THostChannel {
 public:
  bool ReadFrame(THostFrame&) override { return false; }
  bool SendFrame(const THostFrame&) override { return true; }
  THostPost PostFrames(const THostFrame*, size_t count) override {
    frames += count;
    return THostPost::kPosted;
  }
  void FlushPostedFrames() override {}
  bool IsLost() override { return false; }
  size_t frames = 0;
};

class BenchPortalHost : public TPortalHost {
 public:
  uint32_t Ticks() override { return g_bridge_ticks; }
  THostChannel* Channel() override { return channel; }
  THostChannel* channel = nullptr;
};

// An ORV run in play, its board over a fake platform.
class PortalRun {
 public:
  explicit PortalRun(THostChannel* channel) {
    host_.channel = channel;
    SetPortalHost(&host_);
    SetEngineTimer(&BridgeEngineTime);
    InstallOrvPortal();
    InstallUbrPortal();
    Board().SetState("cmdline", "-orv -ubr");
    Board().SetState("windowmessage", "7");
  }
  ~PortalRun() {
    TGameState::Destroy();
    ResetPortalModes();
    SetEngineTimer(nullptr);
    SetPortalHost(nullptr);
  }
  TGameState& Board() { return *TGameState::Instance(); }

 private:
  FakePlatform platform_;
  BenchPortalHost host_;
};

void BM_ScoreWriteThroughTwoBridgeHandlers(benchmark::State& state) {
  DiscardingChannel channel;
  PortalRun run(&channel);
  const TString key("score");
  const TString value("123456");
  for (auto _ : state) {
    g_bridge_ticks += 5000;
    run.Board().SetState(key, value);
  }
  state.counters["frames/write"] =
      benchmark::Counter(static_cast<double>(channel.frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScoreWriteThroughTwoBridgeHandlers);

void BM_CommandToAStalledHost(benchmark::State& state) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    state.SkipWithError("no socket pair");
    return;
  }
  std::unique_ptr<TSocketHostChannel> channel = TSocketHostChannel::Open(pair[0]);
  PortalRun run(channel.get());
  // The host never reads: its socket and then the post queue fill, and
  // every later command is refused at once.
  for (auto _ : state) run.Board().SetState("breaknow", "1");
  state.counters["queued bytes"] = static_cast<double>(channel->PendingBytes());
  close(pair[1]);
}
BENCHMARK(BM_CommandToAStalledHost);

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
