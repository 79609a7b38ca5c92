// The build panels and the deal screen's side panels at run time.
//
// BM_BuildPlaceMove: the normal build panel in place mode on the real board
// view, a two-rotation piece following the mouse between two valid cells
// of a district (each move: the fit test, the cell, the relayout, the
// report, the buttons), against the board's fit test alone at the same
// points. Counters: us per move, us per fit test and their ratio (the aims:
// under 50 us, at most 3), and us per relayout of the piece alone (the
// board's part of every move). The piece's entries in the grid's depth map
// move when the board is next drawn, once a frame however many moves came
// before: no draw is timed here.
//
// BM_BuildNormalMove: the normal build panel in choose mode over a district
// with 8 built pieces, each a merge candidate: every move rebuilds the
// twelve merge buttons. Counter: us per move (the aim is under 100).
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
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "game/base/kestrane_button.h"
#include "game/board/building_view.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/building.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "game/windows/build/build_normal_view.h"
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

// [Build panels]

constexpr double kPlaceMoveAimUs = 50.0;
constexpr double kPlaceMoveAimRatio = 3.0;
constexpr double kNormalMoveAimUs = 100.0;
constexpr int kBenchDistrict = 11;
constexpr int kBuiltPieces = 8;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The normal build panel with every child it looks for, as the layout
// gives them, post-initialised (owned by the caller).
BuildNormalView* BuildNormalPanelByCode() {
  using deal_screen_by_code::AddNamed;
  auto* panel = new BuildNormalView();
  for (const char* name : {"Btn_RotateLeft", "Btn_RotateRight", "Btn_Destroy", "Btn_Buy", "Btn_Cancel",
                           "Btn_Residential_Level1", "Btn_Residential_Level2", "Btn_Residential_Level3",
                           "Btn_Industry_Level1", "Btn_Industry_Level2", "Btn_Industry_Level3"}) {
    AddNamed(panel, new TButton(), name);
  }
  for (const char* stem : {"residential", "residentialdouble", "residentialtower", "industry", "industrydouble",
                           "industrytower"}) {
    AddNamed(panel, new TText(true), TString("build_") + stem + "amount_text");
    AddNamed(panel, new TText(true), TString("build_") + stem + "cost_text");
  }
  for (const char* name : {"build_left_text", "build_total_text", "build_totalcost_text",
                           "build_currentmoneyvalue_text"}) {
    AddNamed(panel, new TText(true), name);
  }
  for (int i = 1; i <= BuildNormalView::kMergeButtonCount; ++i) {
    AddNamed(panel, static_cast<KestraneButton*>(KestraneButton::Create()), TString::Format("Btn_Merge%d", i));
  }
  TWindowStyle style(nullptr);
  panel->PostInit(&style);
  return panel;
}

// Names every built piece a merge candidate, as the presenter may.
class EveryPieceMerges : public BuildListener {
 public:
  bool OnMergeCandidate(BuildingViewInterface*) override { return true; }
};

// The screen point in the middle of a district cell.
TVec2 CellMiddle(const BoardView& board, const CityCell& cell) {
  const TVec2 a = board.DistrictCellToScreen(cell.x, cell.y);
  const TVec2 b = board.DistrictCellToScreen(cell.x + 1, cell.y + 1);
  return TVec2((a.x + b.x) / 2, (a.y + b.y) / 2);
}

TPoint ToPoint(const TVec2& v) { return TPoint{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)}; }

void BM_BuildPlaceMove(benchmark::State& state) {
  BoardFixture fixture(false);
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  GameModel& model = fixture.Model();
  std::unique_ptr<BuildNormalView> panel(BuildNormalPanelByCode());
  EveryPieceMerges listener;
  panel->SetListener(&listener);
  panel->Open(&board, nullptr, kBenchDistrict);
  BuildingView* view = board.GetBuildingView(model.GetFreeBuilding(kResidentialDouble)->GetId());
  panel->SetBuilding(view);
  std::vector<TPoint> points;
  for (const CityCell& cell : DistrictCellList(kBenchDistrict)) {
    const TPoint p = ToPoint(CellMiddle(board, cell));
    if (board.CanPlaceBuilding(TVec2(static_cast<float>(p.x), static_cast<float>(p.y)),
                               static_cast<const BuildingViewInterface*>(view), kBenchDistrict)) {
      points.push_back(p);
    }
    if (points.size() == 2) break;
  }
  if (points.size() < 2) {
    state.SkipWithError("no two valid cells");
    return;
  }
  double move_us = 0;
  double fit_us = 0;
  double relayout_us = 0;
  long moves = 0;
  for (auto _ : state) {
    const TPoint p = points[static_cast<size_t>(moves % 2)];
    const auto t0 = Clock::now();
    panel->OnMouseMove(p);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(board.CanPlaceBuilding(TVec2(static_cast<float>(p.x), static_cast<float>(p.y)),
                                                    static_cast<const BuildingViewInterface*>(view), kBenchDistrict));
    const auto t2 = Clock::now();
    // The piece's relayout alone, which every move on valid ground runs.
    view->Relayout();
    const auto t3 = Clock::now();
    move_us += Micros(t1 - t0);
    fit_us += Micros(t2 - t1);
    relayout_us += Micros(t3 - t2);
    ++moves;
  }
  const double per_move = moves > 0 ? move_us / static_cast<double>(moves) : 0;
  const double per_fit = moves > 0 ? fit_us / static_cast<double>(moves) : 0;
  state.counters["move_us"] = per_move;
  state.counters["fit_test_us"] = per_fit;
  state.counters["ratio"] = per_fit > 0 ? per_move / per_fit : 0;
  state.counters["relayout_us"] = moves > 0 ? relayout_us / static_cast<double>(moves) : 0;
  state.counters["aim_us"] = kPlaceMoveAimUs;
  state.counters["aim_ratio"] = kPlaceMoveAimRatio;
  panel->SetListener(nullptr);
}
BENCHMARK(BM_BuildPlaceMove);

void BM_BuildNormalMove(benchmark::State& state) {
  BoardFixture fixture(false);
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  GameModel& model = fixture.Model();
  std::unique_ptr<BuildNormalView> panel(BuildNormalPanelByCode());
  EveryPieceMerges listener;
  panel->SetListener(&listener);
  panel->Open(&board, nullptr, kBenchDistrict);
  const std::vector<CityCell>& cells = DistrictCellList(kBenchDistrict);
  for (int i = 0; i < kBuiltPieces; ++i) {
    Building* piece = model.GetFreeBuilding(i % 2 ? kIndustrial : kResidential);
    const CityCell& cell = cells[static_cast<size_t>(i) % cells.size()];
    piece->SetPosition(cell.x, cell.y);
    piece->SetBuilt(true);
    board.AttachBuildingView(piece->GetId(), kBenchDistrict);
    board.GetBuildingView(piece->GetId())->SetRotation(kRotationNorth);
  }
  panel->SetMode(BuildViewInterface::kModeChoose);
  const TPoint points[2] = {ToPoint(CellMiddle(board, cells.front())), ToPoint(CellMiddle(board, cells.back()))};
  double move_us = 0;
  long moves = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    panel->OnMouseMove(points[moves % 2]);
    move_us += Micros(Clock::now() - t0);
    ++moves;
  }
  state.counters["move_us"] = moves > 0 ? move_us / static_cast<double>(moves) : 0;
  state.counters["merge_buttons"] = panel->CountMergeButtonsInUse();
  state.counters["aim_us"] = kNormalMoveAimUs;
  panel->SetListener(nullptr);
}
BENCHMARK(BM_BuildNormalMove);

}  // namespace

BENCHMARK_MAIN();
