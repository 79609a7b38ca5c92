// The auction and deal presenters on the game screen (the shipped layout,
// recording views), over a game of the simulator's.
//
// BM_AuctionFrame: a four-computer auction, one 16 ms frame at a time, as
// the simulator runs it (AuctionRunner::Step) and as the screen does (the
// presenter's frame, which steps the same runner and shows it), every frame
// timed alike. Each repetition runs one auction of each, one after the
// other, so a load on the machine falls on both alike. Counters: the
// typical frame of each (the mean of the middle half of the frames);
// "ratio", the presenter's typical frame over the runner's (aim at most
// 1.5); "mean_ratio", the presenter's mean frame, with the few frames that
// lay the advisor's countdown texts out and end the bidding, over the
// runner's typical frame.
//
// BM_DealOfferRating: OnOfferChanged with the advisor's rating of an offer
// of 10 districts a side (aim under 2 ms; "budget_used" below 1 is within).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/game_screen_system.h"
#include "engine/render/animated_texture.h"
#include "game/ai/ai.h"
#include "game/ai/auction_runner.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/tests/recording_deal_screen.h"
#include "game/rules/auction_command.h"
#include "game/rules/district.h"
#include "game/rules/headless_controller.h"
#include "game/rules/player.h"
#include "game/view_interfaces/tests/support/recording_views.h"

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

// The mean of the middle half of the frames' times: as steady as the
// median against the odd slow frame, and finer than the clock's tick,
// which a frame of some tens of nanoseconds is near.
double MiddleMean(std::vector<double> seconds) {
  if (seconds.size() < 4) return Median(std::move(seconds));
  std::sort(seconds.begin(), seconds.end());
  const size_t quarter = seconds.size() / 4;
  double total = 0;
  for (size_t i = quarter; i < seconds.size() - quarter; ++i) total += seconds[i];
  return total / static_cast<double>(seconds.size() - 2 * quarter);
}

// The frames' times of an auction without a screen, each timed as the
// presenter's are.
void RunnerFrames(std::vector<double>* frames) {
  HeadlessController controller;
  controller.SetModel(FourComputers(), false);
  AuctionCommand auction(&controller);
  auction.Init(kAuctionDeclinedOrChosen, true, controller.GetModel()->GetDistrictById(kAuctionedDistrict), 0);
  AuctionRunner runner(auction, nullptr);
  for (bool done = false; !done;) {
    const auto start = Clock::now();
    done = runner.Step(kFrameMs);
    frames->push_back(Seconds(Clock::now() - start));
  }
}

// The frames' times of an auction's bidding on the screen, up to the end
// phase (which waits for the purchase effect on the engine's clock).
void PresenterFrames(QMGameController* controller, std::vector<double>* frames) {
  auto auction = std::make_unique<QMAuctionCommand>(controller);
  auction->Init(kAuctionDeclinedOrChosen, true, controller->GetModel()->GetDistrictById(kAuctionedDistrict), 0);
  while (auction->GetPhase() < kPhaseEnd) {
    controller->Update(kFrameMs);
    const auto start = Clock::now();
    Command::Step(auction.get());
    frames->push_back(Seconds(Clock::now() - start));
  }
}

void BM_AuctionFrame(benchmark::State& state) {
  InstallComputerPlayers();
  PresenterScreen on_screen(FourComputers());
  if (on_screen.screen == nullptr) {
    state.SkipWithError("the game screen was not built");
    return;
  }
  // The screen keeps its animations loaded from its entering on.
  const TAnimatedTexturePtr effect = TAnimatedTexture::Get(QMAuctionCommand::kEffectAnimation, TString(), TString());
  QMGameController* controller = on_screen.Controller();
  std::vector<double> runner_frames;
  std::vector<double> presenter_frames;
  // A first auction of each loads and lays out what later ones reuse.
  RunnerFrames(&runner_frames);
  PresenterFrames(controller, &presenter_frames);
  runner_frames.clear();
  presenter_frames.clear();
  for (auto _ : state) {
    RunnerFrames(&runner_frames);
    PresenterFrames(controller, &presenter_frames);
  }
  if (runner_frames.empty() || presenter_frames.empty()) return;
  double total = 0;
  for (double seconds : presenter_frames) total += seconds;
  const double mean = total / static_cast<double>(presenter_frames.size());
  const double runner = MiddleMean(runner_frames);
  const double presenter = MiddleMean(presenter_frames);
  state.counters["runner_us"] = runner * 1e6;
  state.counters["presenter_us"] = presenter * 1e6;
  state.counters["ratio"] = presenter / runner;
  state.counters["mean_ratio"] = mean / runner;
}
// Enough auctions (some hundred frames each) for a steady typical frame.
BENCHMARK(BM_AuctionFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
