// The event pump's own cost, with fakes behind every hook and a clock whose
// sleeps return at once: per translated native event (goal: under 1 us) and
// per idle call without its 1 ms wait (goal: under 5 us).
#include <benchmark/benchmark.h>

#include "engine/platform/virtual_keys.h"
#include "engine/startup/event_pump.h"
#include "engine/startup/fake_pump_hooks.h"

namespace {

struct Pump {
  Pump() : pump(source) {
    world.Install(pump, /*with_host=*/true);
    world.display.active = true;
    TEvent event;
    pump.GetEvent(event);  // the first call's greeting, its 500 ms faked
  }
  TFakeNativeEventSource source;
  TFakePumpWorld world;
  TEventPump pump;
};

// A mix of what play sends: moves, clicks, keys with their typed characters.
void BM_TranslatedNativeEvent(benchmark::State& state) {
  Pump p;
  TNativeEvent events[6];
  events[0].kind = TNativeEventKind::kMouseMove;
  events[0].x = 100;
  events[1].kind = TNativeEventKind::kMouseButtonDown;
  events[2].kind = TNativeEventKind::kMouseButtonUp;
  events[3].kind = TNativeEventKind::kKeyDown;
  events[3].virtual_key = kVkBack;
  events[4].kind = TNativeEventKind::kKeyUp;
  events[4].virtual_key = kVkBack;
  events[5].kind = TNativeEventKind::kText;
  events[5].code_point = 'k';
  TEvent event;
  int64_t translated = 0;
  int i = 0;
  for (auto _ : state) {
    p.source.Push(events[i]);
    i = (i + 1) % 6;
    // Drain what the native event gives (a key-down also types a character).
    do {
      p.pump.GetEvent(event);
      ++translated;
    } while (event.type != kEventIdle && !p.source.queue.empty());
    benchmark::DoNotOptimize(event);
  }
  state.counters["events"] = benchmark::Counter(static_cast<double>(translated), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
}

void BM_IdleCall(benchmark::State& state) {
  Pump p;
  TEvent event;
  for (auto _ : state) {
    p.pump.GetEvent(event);
    benchmark::DoNotOptimize(event);
  }
}

}  // namespace

BENCHMARK(BM_TranslatedNativeEvent);
BENCHMARK(BM_IdleCall);
BENCHMARK_MAIN();
