#pragma once
// The normal build panel of the shipped game layout on a game screen whose
// board is a PlacementBoard, opened on one district, with a listener that
// notes every report. The mouse reaches the panel as the window system
// hands it on; the buttons' script functions are called as the layout's
// buttons call them.
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/event.h"
#include "engine/windows/text.h"
#include "game/presentation/tests/build/placement_board.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/real_estate_map.h"
#include "game/windows/build/build_normal_view.h"

class RecordingBuildListener : public BuildListener {
 public:
  void OnBuildingTypeChosen(int code) override { calls.push_back("type " + std::to_string(code)); }
  void OnBuy() override { calls.push_back("buy"); }
  void OnCancel() override { calls.push_back("cancel"); }
  void OnMerge(BuildingViewInterface* v) override { Note("merge", v); }
  void OnBuildingSelected(BuildingViewInterface* v) override { Note("selected", v); }
  void OnBuildingPlaced(BuildingViewInterface* v) override { Note("placed", v); }
  void OnDestroy(BuildingViewInterface* v) override { Note("destroy", v); }
  void OnChoiceDropped(BuildingViewInterface* v) override { Note("dropped", v); }
  void OnRotate(BuildingViewInterface* v) override { Note("rotate", v); }
  void OnBuildingLifted(BuildingViewInterface* v) override { Note("lifted", v); }
  // Asked apart from the other reports: every rebuild of the merge buttons
  // asks.
  bool OnMergeCandidate(BuildingViewInterface* v) override {
    asked.push_back(v ? v->GetBuildingId() : -1);
    return v && candidates.count(v->GetBuildingId()) > 0;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<int> asked;
  std::set<int> candidates;

 private:
  void Note(const char* what, BuildingViewInterface* v) {
    calls.push_back(std::string(what) + " " + (v ? std::to_string(v->GetBuildingId()) : "null"));
  }
};

class BuildPanelTest : public GameScreenTest {
 protected:
  static constexpr int kDistrict = 1;

  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    BoardViewInterface::SetFactory(&PlacementBoard::Make);
    SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kComputer}));
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    screen_->CreateBoardView();
    board_ = PlacementBoard::last;
    ASSERT_NE(board_, nullptr);
    PlacementBoard::model = Model();
    panel_ = dynamic_cast<BuildNormalView*>(screen_->GetViews().build_normal);
    ASSERT_NE(panel_, nullptr) << "the layout's buildnormalview is the normal build panel";
    EXPECT_FALSE(panel_->IsShown()) << "closed by its post-initialisation";
    panel_->SetListener(&listener_);
  }
  void TearDown() override {
    if (panel_) panel_->SetListener(nullptr);
    PlacementBoard::model = nullptr;
    GameScreenTest::TearDown();
  }

  void OpenPanel(int district = kDistrict) { panel_->Open(board_, nullptr, district); }
  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  Building* Piece(int id) { return Model()->GetBuilding(id); }
  PlacementView* ViewOf(const Building* piece) { return board_->View(piece->GetId()); }
  // A free piece of the type, its view.
  PlacementView* FreeView(int type) {
    Building* piece = Model()->GetFreeBuilding(type);
    EXPECT_NE(piece, nullptr);
    // Taken from the pool, so that the next call gives another.
    if (piece) Model()->GetTransactionCart().AddItem(piece->GetId(), 0, kCartBuild);
    return piece ? ViewOf(piece) : nullptr;
  }
  // A cell of the district where the piece fits and nothing stands.
  CityCell FreeCell(Building* piece) {
    CityCell cell{};
    EXPECT_TRUE(Model()->GetRealEstateMap().FindPlace(kDistrict, &cell, piece));
    return cell;
  }
  // A built piece of the type standing on the district at a free cell.
  PlacementView* BuiltPiece(int type) {
    PlacementView* view = FreeView(type);
    Building* piece = view->GetBuilding();
    const CityCell cell = FreeCell(piece);
    piece->SetPosition(cell.x, cell.y);
    piece->SetBuilt(true);
    Model()->GetRealEstateMap().AddBuilding(piece);
    board_->AttachBuildingView(piece->GetId(), kDistrict);
    return view;
  }
  // A point off every district.
  static TVec2 Outside() { return PlacementBoard::PointOf(79, 59); }

  static TPoint P(const TVec2& v) { return TPoint{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)}; }
  void Move(const TVec2& point) { panel_->OnMouseMove(P(point)); }
  void Press(const TVec2& point) { panel_->OnMouseDown(P(point)); }
  // A piece handed to the panel, moved onto the cell and dropped there.
  void PlaceAt(PlacementView* view, const CityCell& cell) {
    panel_->SetBuilding(view);
    Move(PlacementBoard::PointOf(cell));
    Press(PlacementBoard::PointOf(cell));
  }
  bool Shown(const char* name) {
    TWindow* window = panel_->FindChild(TString(name), -1);
    return window != nullptr && window->IsShown();
  }
  TPoint Place(const char* name) {
    TWindow* window = panel_->FindChild(TString(name), -1);
    return window ? TPoint{window->GetRect().left, window->GetRect().top} : TPoint{-1, -1};
  }
  std::string Label(const char* name) {
    auto* text = dynamic_cast<TText*>(panel_->FindChild(TString(name), -1));
    return text ? text->GetLabel().CStr() : "<missing>";
  }
  std::vector<std::string> Calls() { return listener_.calls; }
  void Clear() {
    listener_.calls.clear();
    listener_.asked.clear();
    board_->calls.clear();
  }

  GameWindow* screen_ = nullptr;
  PlacementBoard* board_ = nullptr;
  BuildNormalView* panel_ = nullptr;
  RecordingBuildListener listener_;
};
