// The online windows and the portal bridge behind them.
//
// Portal bridge: a "score" write through the board with two portal handlers
// ("-orv -ubr"), the first sending its broadcast, the second finding it
// sent within 5 s (goal: under 2 us); and a command to a host whose socket
// is full, which must never wait (goal: well under 1 ms).
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/platform/host_bridge.h"
#include "engine/startup/portal_bridge.h"
#include "engine/startup/portal_host.h"
#include "engine/startup/portal_modes.h"
#include "engine/windows/game_state.h"

namespace {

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

}  // namespace

BENCHMARK_MAIN();
