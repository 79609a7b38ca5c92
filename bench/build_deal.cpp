// The deal screen's side panels at run time.
//
// BM_DealSetOffers: a computer player's proposal of five items a side
// (three districts and two cards against five districts) laid out on the
// deal screen by SetOffers, over the generated pictures, alternating with
// a proposal of other items so that every call replaces the slots. Counter:
// ms per SetOffers (the aim is under 0.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/tests/support/deal_screen_by_code.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSetOffersAimMs = 0.5;

DealOfferPair FivePerSide(GameModel& model, Player* left, Player* right, int first_id) {
  DealOfferPair pair;
  pair.First().SetPlayer(left);
  pair.Second().SetPlayer(right);
  for (int i = 0; i < 3; ++i) pair.First().AddDistrict(model.GetDistrictById(first_id + i));
  for (Card* card : left->GetCards()) pair.First().AddCard(card);
  for (int i = 0; i < 5; ++i) pair.Second().AddDistrict(model.GetDistrictById(first_id + 11 + i));
  pair.First().SetMoney(1250);
  return pair;
}

void BM_DealSetOffers(benchmark::State& state) {
  FakePlatform platform;
  RecordingDisplay display;
  TAssetManager assets;
  platform.asset_manager = &assets;
  ClearVirtualFiles();
  for (const char* folder : {"hud", "menu"}) {
    ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
  }
  GameModel model(3u);
  Player* left = model.AddPlayer();
  Player* right = model.AddPlayer();
  for (int id = 0; id < 22; ++id) (id < 11 ? left : right)->AddDistrict(model.GetDistrictById(id));
  model.TransferCard(-1, 0, left->GetIndex());
  model.TransferCard(-1, 4, left->GetIndex());
  std::unique_ptr<DealInterfaceWindow> screen(deal_screen_by_code::BuildScreen());
  screen->SetPlayers(left, right);
  screen->Start(DealInterface::kUnlimited, DealInterface::kUnlimited);
  const DealOfferPair pairs[2] = {FivePerSide(model, left, right, 0), FivePerSide(model, left, right, 5)};
  double total_ms = 0;
  long calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    screen->SetOffers(pairs[calls % 2]);
    total_ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ++calls;
  }
  const double ms = calls > 0 ? total_ms / static_cast<double>(calls) : 0;
  state.counters["set_offers_ms"] = ms;
  state.counters["aim_ms"] = kSetOffersAimMs;
}
BENCHMARK(BM_DealSetOffers);

}  // namespace

BENCHMARK_MAIN();
