// The normal build presenter with the shipped normal build panel (and a
// PlacementBoard): a merge pressed on the panel, then the cancel or the buy
// pressed, leaves the city grid, the piece pool, the cart and the board's
// district list telling the same story.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/tests/build/placement_board.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/transaction_cart.h"
#include "game/windows/build/build_normal_view.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kDistrict = 1;
constexpr uint32_t kUnitTypes = 0x3f;

class BuildNormalPresenterTest : public PresenterTest {
 protected:
  void SetUp() override {
    PresenterTest::SetUp();
    BoardViewInterface::SetFactory(&PlacementBoard::Make);
  }
  void TearDown() override {
    command_.reset();
    PlacementBoard::model = nullptr;
    PresenterTest::TearDown();
  }

  // A human at seat 0 owns the district, selected, with three units and
  // money enough; a fresh game that nothing runs; the shipped panel.
  void OpenBuildGame() {
    const std::vector<SeatKind> seats{SeatKind::kRandom, SeatKind::kComputer};
    controller_ = SetGame(SimulatorGame(seats));
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    screen_->StartGame();
    controller_->SetModel(SimulatorGame(seats), false);
    screen_->AttachController();
    model_ = controller_->GetModel();
    views_.FillIn(screen_->GetViews());
    model_->SetCurrentPlayerId(0);
    board_ = PlacementBoard::last;
    ASSERT_NE(board_, nullptr);
    PlacementBoard::model = model_;
    panel_ = dynamic_cast<BuildNormalView*>(screen_->GetViews().build_normal);
    ASSERT_NE(panel_, nullptr);
    District* district = model_->GetDistrictById(kDistrict);
    district->SetOwner(P(0));
    P(0)->AddDistrict(district);
    model_->SetSelectedDistricts({kDistrict});
    P(0)->GetData()->set_trade_unit_value(3);
    P(0)->GetData()->set_total_trade_unit_value(3);
    P(0)->GetData()->set_trade_united(true);
    P(0)->SetMoney(100000);
  }
  // A single residential piece built on the district, on the grid and on
  // the board.
  Building* BuildSingle() {
    Building* piece = model_->GetFreeBuilding(kResidential);
    CityCell cell{};
    EXPECT_TRUE(model_->GetRealEstateMap().FindPlace(kDistrict, &cell, piece));
    piece->SetPosition(cell.x, cell.y);
    piece->SetBuilt(true);
    model_->GetRealEstateMap().AddBuilding(piece);
    model_->GetDistrictById(kDistrict)->AddBuilding(piece);
    board_->AttachBuildingView(piece->GetId(), kDistrict);
    return piece;
  }
  void OpenPanel() {
    command_ = std::make_unique<QMBuildNormalCommand>(controller_, kBuildNormal, kUnitTypes);
    for (int i = 0; i < 10 && (command_->GetPhase() < kPhaseUpdate || command_->GetWaitState() == 1); ++i) Frame();
    ASSERT_EQ(command_->GetWaitState(), QMBuildNormalCommand::kPanelOpen);
    ASSERT_TRUE(panel_->IsOpen());
    ASSERT_EQ(panel_->GetListener(), command_.get());
  }
  void Frame() {
    screen_->GetBoardZoom().Update();
    StepFrame(command_.get());
  }
  bool OnGrid(const Building* piece) const {
    for (const auto& [cell, pieces] : model_->GetRealEstateMap().GetCells()) {
      for (int id : pieces) {
        if (id == piece->GetId()) return true;
      }
    }
    return false;
  }
  const TransactionCart& Cart() const { return model_->GetTransactionCart(); }
  // The merge button beside the single pressed, as the layout presses it;
  // the new piece of the cart's merge.
  Building* Merge(Building* single) {
    EXPECT_EQ(panel_->GetMergeTarget(0), board_->View(single->GetId())) << "its merge button shows";
    Run("OnBuildButtonMerge(0)");
    for (int i = 0; i < Cart().Size(); ++i) {
      const TransactionCartItem& item = Cart()[static_cast<size_t>(i)];
      if (item.kind == kCartMerge) return model_->GetBuilding(item.piece);
    }
    ADD_FAILURE() << "no merge in the cart";
    return nullptr;
  }

  std::unique_ptr<QMBuildNormalCommand> command_;
  PlacementBoard* board_ = nullptr;
  BuildNormalView* panel_ = nullptr;
};

// Merge, then cancel: the built single is back where it stood, built, on
// the grid and on the board; the tower is off all three and free again.
TEST_F(BuildNormalPresenterTest, MergeThenCancelRestoresGridPoolAndBoard) {
  OpenBuildGame();
  ASSERT_FALSE(HasFatalFailure());
  Building* single = BuildSingle();
  single->SetRotation(kRotationNorth);
  const int x = single->GetX();
  const int y = single->GetY();
  OpenPanel();
  ASSERT_FALSE(HasFatalFailure());
  Building* tower = Merge(single);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->GetType(), kResidentialTour);
  EXPECT_EQ(tower->GetX(), x);
  EXPECT_EQ(tower->GetY(), y);
  EXPECT_TRUE(OnGrid(tower));
  EXPECT_FALSE(OnGrid(single));
  EXPECT_TRUE(board_->Stands(tower->GetId(), kDistrict));
  EXPECT_FALSE(board_->Stands(single->GetId(), kDistrict));
  EXPECT_EQ(panel_->CountMergeButtonsInUse(), 0) << "the single no longer stands";

  Run("OnBuildButtonCancel()");
  EXPECT_TRUE(Cart().Empty());
  EXPECT_TRUE(single->IsBuilt());
  EXPECT_TRUE(OnGrid(single));
  EXPECT_EQ(single->GetX(), x);
  EXPECT_EQ(single->GetY(), y);
  EXPECT_FALSE(OnGrid(tower));
  EXPECT_FALSE(tower->IsBuilt());
  EXPECT_EQ(model_->GetFreeBuilding(kResidentialTour), tower) << "back in the pool";
  EXPECT_TRUE(board_->Stands(single->GetId(), kDistrict));
  EXPECT_FALSE(board_->Stands(tower->GetId(), kDistrict));
  EXPECT_TRUE(panel_->GetPlacedViews().empty());
  EXPECT_TRUE(board_->View(tower->GetId())->movable) << "the pool's piece moves when chosen again";
  for (int i = 0; i < 20 && !command_->IsDone(); ++i) Frame();
  EXPECT_TRUE(command_->IsDone());
  EXPECT_FALSE(panel_->IsOpen());
}

// A piece placed, a merge, and the merged tower destroyed by its button
// before the cancel: each undo once, the grid and board as before the turn.
TEST_F(BuildNormalPresenterTest, PlacedPieceAndMergeDestroyedThenCancel) {
  OpenBuildGame();
  ASSERT_FALSE(HasFatalFailure());
  Building* single = BuildSingle();
  OpenPanel();
  ASSERT_FALSE(HasFatalFailure());
  Run("OnBuildButtonIndustry()");
  BuildingViewInterface* chosen = panel_->GetCurrent();
  ASSERT_NE(chosen, nullptr);
  Building* placed = chosen->GetBuilding();
  CityCell cell{};
  ASSERT_TRUE(model_->GetRealEstateMap().FindPlace(kDistrict, &cell, placed));
  const TVec2 point = PlacementBoard::PointOf(cell);
  panel_->OnMouseMove(TPoint{static_cast<int>(point.x), static_cast<int>(point.y)});
  panel_->OnMouseDown(TPoint{static_cast<int>(point.x), static_cast<int>(point.y)});
  EXPECT_TRUE(OnGrid(placed));
  Building* tower = Merge(single);
  ASSERT_NE(tower, nullptr);
  ASSERT_EQ(Cart().Size(), 2);
  ASSERT_EQ(panel_->GetCurrent(), board_->View(tower->GetId()));
  Run("OnBuildButtonDestroy()");
  EXPECT_EQ(Cart().Size(), 1);
  EXPECT_TRUE(OnGrid(single));
  EXPECT_TRUE(board_->Stands(single->GetId(), kDistrict));
  EXPECT_FALSE(board_->Stands(tower->GetId(), kDistrict));

  Run("OnBuildButtonCancel()");
  EXPECT_TRUE(Cart().Empty());
  EXPECT_FALSE(OnGrid(placed));
  EXPECT_FALSE(board_->Stands(placed->GetId(), kDistrict));
  EXPECT_TRUE(single->IsBuilt());
  EXPECT_TRUE(OnGrid(single));
  EXPECT_TRUE(board_->Stands(single->GetId(), kDistrict));
  EXPECT_FALSE(OnGrid(tower));
}

// Merge, then buy: the cart keeps the merge, the grid and the board hold the
// tower and not the single, the tower has left the pool, and the panel has
// forgotten its pieces.
TEST_F(BuildNormalPresenterTest, MergeThenBuyKeepsTheTower) {
  OpenBuildGame();
  ASSERT_FALSE(HasFatalFailure());
  Building* single = BuildSingle();
  OpenPanel();
  ASSERT_FALSE(HasFatalFailure());
  Building* tower = Merge(single);
  ASSERT_NE(tower, nullptr);
  Run("OnBuildButtonBuy()");
  EXPECT_EQ(command_->GetWaitState(), QMBuildNormalCommand::kClosing);
  ASSERT_EQ(Cart().Size(), 1);
  EXPECT_EQ(Cart()[0].piece, tower->GetId());
  EXPECT_EQ(Cart()[0].replaced_piece, single->GetId());
  EXPECT_TRUE(OnGrid(tower));
  EXPECT_FALSE(OnGrid(single));
  EXPECT_TRUE(board_->Stands(tower->GetId(), kDistrict));
  EXPECT_FALSE(board_->Stands(single->GetId(), kDistrict));
  EXPECT_NE(model_->GetFreeBuilding(kResidentialTour), tower);
  EXPECT_TRUE(panel_->GetPlacedViews().empty());
  EXPECT_FALSE(model_->GetRealEstateMap().IsBlocked(kDistrict, tower->GetId()));
}

}  // namespace
