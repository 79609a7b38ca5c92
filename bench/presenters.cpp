// The auction and deal presenters on the game screen (the shipped layout,
// recording views), over a game of the simulator's.
//
// BM_AuctionRunnerFrame / BM_AuctionPresenterFrame: a four-computer
// auction, one 16 ms frame at a time, as the simulator runs it
// (AuctionRunner::Step) and as the screen does (the presenter's frame,
// which steps the same runner and shows it), every frame timed alike.
// Counters: the median frame; for the presenter "ratio", its median frame
// over the runner's (aim at most 1.5), and "mean_ratio", its mean frame,
// with the few frames that lay the advisor's countdown texts out and end
// the bidding, over the runner's median.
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

// The game screen over the game, built and not entered (its game does not
// run), with fakes in its views.
struct PresenterScreen {
  explicit PresenterScreen(std::unique_ptr<GameModel> game) : screen(system.Build(std::move(game))) {
    if (screen == nullptr) return;
    screen->AttachController();
    views.FillIn(screen->GetViews());
  }
  QMGameController* Controller() const { return KestraneGame::Instance()->GetController(); }

  ScreenSystem system;
  GameWindow* screen;
  RecordingViews views{nullptr};
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The median of the frames' times.
double Median(std::vector<double> seconds) {
  if (seconds.empty()) return 0.0;
  std::nth_element(seconds.begin(), seconds.begin() + static_cast<long>(seconds.size() / 2), seconds.end());
  return seconds[seconds.size() / 2];
}

// The frames' times of the auction without a screen, each timed as the
// presenter's are.
std::vector<double> RunnerFrameSeconds() {
  HeadlessController controller;
  controller.SetModel(FourComputers(), false);
  AuctionCommand auction(&controller);
  auction.Init(kAuctionDeclinedOrChosen, true, controller.GetModel()->GetDistrictById(kAuctionedDistrict), 0);
  AuctionRunner runner(auction, nullptr);
  std::vector<double> frames;
  for (bool done = false; !done;) {
    const auto start = Clock::now();
    done = runner.Step(kFrameMs);
    frames.push_back(Seconds(Clock::now() - start));
  }
  return frames;
}

double RunnerBaseline() {
  static const double seconds = [] {
    std::vector<double> frames;
    for (int run = 0; run < 20; ++run) {
      const std::vector<double> more = RunnerFrameSeconds();
      frames.insert(frames.end(), more.begin(), more.end());
    }
    return Median(frames);
  }();
  return seconds;
}

void BM_AuctionRunnerFrame(benchmark::State& state) {
  InstallComputerPlayers();
  std::vector<double> frames;
  for (auto _ : state) {
    const std::vector<double> more = RunnerFrameSeconds();
    frames.insert(frames.end(), more.begin(), more.end());
  }
  state.counters["median_us_per_frame"] = Median(frames) * 1e6;
}
BENCHMARK(BM_AuctionRunnerFrame)->Unit(benchmark::kMillisecond);

void BM_AuctionPresenterFrame(benchmark::State& state) {
  InstallComputerPlayers();
  std::vector<double> frame_seconds;
  for (auto _ : state) {
    state.PauseTiming();
    PresenterScreen on_screen(FourComputers());
    if (on_screen.screen == nullptr) {
      state.SkipWithError("the game screen was not built");
      return;
    }
    // The screen keeps its animations loaded from its entering on.
    const TAnimatedTexturePtr effect = TAnimatedTexture::Get(QMAuctionCommand::kEffectAnimation, TString(), TString());
    QMGameController* controller = on_screen.Controller();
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
  const double median = Median(frame_seconds);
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
  PresenterScreen on_screen(Game({SeatKind::kRandom, SeatKind::kComputer}));
  if (on_screen.screen == nullptr) {
    state.SkipWithError("the game screen was not built");
    return;
  }
  RecordingDealScreen deal_screen(nullptr);
  on_screen.screen->GetViews().deal = &deal_screen;
  QMGameController* controller = on_screen.Controller();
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
