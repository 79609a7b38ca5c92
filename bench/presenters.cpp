// The auction and deal presenters on the game screen (the shipped layout,
// recording views), over a game of the simulator's.
//
// BM_AuctionRunnerFrame / BM_AuctionPresenterFrame: a four-computer
// auction, one 16 ms frame at a time, as the simulator runs it
// (AuctionRunner::Step) and as the screen does (the presenter's frame,
// which steps the same runner and shows it). Counters: us per frame, and
// for the presenter "ratio", its median frame over the runner's (aim at
// most 1.5), and "mean_ratio" with the frames that lay the advisor's
// countdown texts out and end the bidding.
//
// BM_DealOfferRating: OnOfferChanged with the advisor's rating of an offer
// of 10 districts a side (aim under 2 ms; "budget_used" below 1 is within).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <memory>

#include "bench/game_screen_system.h"
#include "engine/render/animated_texture.h"
#include "game/ai/ai.h"
#include "game/ai/auction_runner.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/tests/recording_deal_screen.h"
#include "game/presentation/views/tests/support/recording_views.h"
#include "game/rules/auction_command.h"
#include "game/rules/district.h"
#include "game/rules/headless_controller.h"
#include "game/rules/player.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kFrameMs = HeadlessController::kFrameMs;
constexpr int kAuctionedDistrict = 8;
constexpr double kRatingBudgetSeconds = 0.002;
constexpr int kDistrictsASide = 10;

std::unique_ptr<GameModel> Game(std::vector<SeatKind> seats) {
  SimulationSetup setup;
  setup.seed = 5;
  setup.seats = std::move(seats);
  std::unique_ptr<GameModel> game = MakeSimulatedGame(setup);
  game->SetCurrentPlayerId(0);
  for (int seat = 0; seat < game->GetPlayerCount(); ++seat) game->GetPlayer(seat)->SetMoney(2500 + 40000);
  return game;
}

std::unique_ptr<GameModel> FourComputers() { return Game(std::vector<SeatKind>(4, SeatKind::kComputer)); }

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Seconds per frame of the auction without a screen.
double RunnerSecondsPerFrame() {
  HeadlessController controller;
  controller.SetModel(FourComputers(), false);
  AuctionCommand auction(&controller);
  auction.Init(kAuctionDeclinedOrChosen, true, controller.GetModel()->GetDistrictById(kAuctionedDistrict), 0);
  AuctionRunner runner(auction, nullptr);
  int frames = 1;
  const auto start = Clock::now();
  while (!runner.Step(kFrameMs)) ++frames;
  return Seconds(Clock::now() - start) / frames;
}

double RunnerBaseline() {
  static const double seconds = [] {
    double total = 0;
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) total += RunnerSecondsPerFrame();
    return total / kRuns;
  }();
  return seconds;
}

void BM_AuctionRunnerFrame(benchmark::State& state) {
  InstallComputerPlayers();
  double seconds = 0;
  for (auto _ : state) seconds += RunnerSecondsPerFrame();
  state.counters["us_per_frame"] = seconds / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_AuctionRunnerFrame)->Unit(benchmark::kMillisecond);

void BM_AuctionPresenterFrame(benchmark::State& state) {
  InstallComputerPlayers();
  std::vector<double> frame_seconds;
  for (auto _ : state) {
    state.PauseTiming();
    ScreenSystem system;
    GameWindow* screen = system.Build(FourComputers());
    if (!screen) {
      state.SkipWithError("the game screen was not built");
      return;
    }
    screen->AttachController();
    RecordingViews views(nullptr);
    views.FillIn(screen->GetViews());
    // The screen keeps its animations loaded from its entering on.
    const TAnimatedTexturePtr effect = TAnimatedTexture::Get(QMAuctionCommand::kEffectAnimation, TString(), TString());
    QMGameController* controller = KestraneGame::Instance()->GetController();
    auto auction = std::make_unique<QMAuctionCommand>(controller);
    auction->Init(kAuctionDeclinedOrChosen, true, controller->GetModel()->GetDistrictById(kAuctionedDistrict), 0);
    state.ResumeTiming();
    // The bidding's frames, up to the end phase (which waits for the
    // purchase effect on the engine's clock).
    while (auction->GetPhase() < kPhaseEnd) {
      controller->Update(kFrameMs);
      const auto start = Clock::now();
      Command::Step(auction.get());
      frame_seconds.push_back(Seconds(Clock::now() - start));
    }
    state.PauseTiming();
    auction.reset();
    state.ResumeTiming();
  }
  if (frame_seconds.empty()) return;
  double total = 0;
  for (double seconds : frame_seconds) total += seconds;
  const double mean = total / static_cast<double>(frame_seconds.size());
  std::sort(frame_seconds.begin(), frame_seconds.end());
  const double median = frame_seconds[frame_seconds.size() / 2];
  state.counters["us_per_frame"] = mean * 1e6;
  state.counters["median_us_per_frame"] = median * 1e6;
  // A frame of bidding against a frame of the runner; the mean also carries
  // the advisor's countdown texts laid out once a second and the end.
  state.counters["ratio"] = median / RunnerBaseline();
  state.counters["mean_ratio"] = mean / RunnerBaseline();
}
BENCHMARK(BM_AuctionPresenterFrame)->Unit(benchmark::kMillisecond);

void BM_DealOfferRating(benchmark::State& state) {
  InstallComputerPlayers();
  ScreenSystem system;
  GameWindow* screen = system.Build(Game({SeatKind::kRandom, SeatKind::kComputer}));
  if (!screen) {
    state.SkipWithError("the game screen was not built");
    return;
  }
  screen->AttachController();
  RecordingViews views(nullptr);
  views.FillIn(screen->GetViews());
  RecordingDealScreen deal_screen(nullptr);
  screen->GetViews().deal = &deal_screen;
  QMGameController* controller = KestraneGame::Instance()->GetController();
  GameModel* game = controller->GetModel();
  Player* human = game->GetPlayer(0);
  Player* computer = game->GetPlayer(1);
  human->CreateAdvisor();
  QMDealCommand deal(controller);
  controller->Update(kFrameMs);
  Command::Step(&deal);
  // Ten districts a side on the table.
  for (int i = 0; i < 2 * kDistrictsASide; ++i) {
    Player* owner = i < kDistrictsASide ? human : computer;
    District* district = game->GetDistrictById(i);
    district->SetOwner(owner);
    owner->AddDistrict(district);
    (i < kDistrictsASide ? deal_screen.left : deal_screen.right).AddDistrict(district);
  }
  int runs = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    deal.OnOfferChanged();
    ++runs;
  }
  const double per_rating = runs > 0 ? Seconds(Clock::now() - start) / runs : 0.0;
  state.counters["us_per_rating"] = per_rating * 1e6;
  state.counters["budget_used"] = per_rating / kRatingBudgetSeconds;
}
BENCHMARK(BM_DealOfferRating)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
