// The normal build panel of the shipped layout: its rows and texts, the
// merge buttons rebuilt beside the built pieces the listener names, the
// merge presses by position, and a merge put in and undone on the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/kestrane_button.h"
#include "game/base/log_message.h"
#include "game/presentation/tests/build/build_panel_fixture.h"

namespace {

using Reports = std::vector<std::string>;

constexpr const char* kAmountTexts[6] = {"build_residentialamount_text", "build_residentialdoubleamount_text",
                                         "build_residentialtoweramount_text", "build_industryamount_text",
                                         "build_industrydoubleamount_text", "build_industrytoweramount_text"};
constexpr const char* kCostTexts[6] = {"build_residentialcost_text", "build_residentialdoublecost_text",
                                       "build_residentialtowercost_text", "build_industrycost_text",
                                       "build_industrydoublecost_text", "build_industrytowercost_text"};
constexpr const char* kLevelButtons[6] = {"Btn_Residential_Level1", "Btn_Residential_Level2",
                                          "Btn_Residential_Level3", "Btn_Industry_Level1",
                                          "Btn_Industry_Level2", "Btn_Industry_Level3"};

class BuildNormalPanelTest : public BuildPanelTest {
 protected:
  // Built pieces standing on the district (the panel does not test
  // overlaps), singles and towers of both families by turns, at the
  // district's cells.
  std::vector<PlacementView*> StandBuilt(int count) {
    static constexpr int kTypes[4] = {kResidential, kIndustrial, kResidentialTour, kIndustrialTour};
    std::vector<PlacementView*> views;
    const std::vector<CityCell>& cells = DistrictCellList(kDistrict);
    for (int i = 0; i < count; ++i) {
      PlacementView* view = FreeView(kTypes[i % 4]);
      if (!view) break;
      Building* piece = view->GetBuilding();
      const CityCell& cell = cells[static_cast<size_t>(i) % cells.size()];
      piece->SetPosition(cell.x, cell.y);
      piece->SetBuilt(true);
      board_->AttachBuildingView(piece->GetId(), kDistrict);
      views.push_back(view);
    }
    return views;
  }
  int MergeButtonsShown() {
    int shown = 0;
    for (int i = 1; i <= 12; ++i) shown += Shown(TString::Format("Btn_Merge%d", i).CStr()) ? 1 : 0;
    return shown;
  }
};

// Rows 0..5 show their button, "x <count>" and the localised cost; rows
// outside do nothing. The unit texts are bare numbers, the total and the
// cash their labels' texts.
TEST_F(BuildNormalPanelTest, RowsAndTexts) {
  OpenPanel();
  for (int row = 0; row < 6; ++row) EXPECT_FALSE(Shown(kLevelButtons[row])) << "opened with the buttons off";
  for (int row = -1; row <= 6; ++row) {
    panel_->SetLevelAmount(row, row);
    panel_->SetLevelCost(row, 100 * (row + 2));
    panel_->ShowLevelButton(row, row % 2 == 0);
  }
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Label(kAmountTexts[row]), "x " + std::to_string(row)) << "\"x %d\", also for 0";
    EXPECT_EQ(Label(kCostTexts[row]), std::string("Cost ") + MoneyText(100 * (row + 2)).CStr());
    EXPECT_EQ(Shown(kLevelButtons[row]), row % 2 == 0);
  }
  panel_->SetUnitsLeft(0);
  panel_->SetUnitsTotal(12);
  panel_->SetTotalCost(1250);
  panel_->SetCurrentMoney(-50);
  EXPECT_EQ(Label("build_left_text"), "0");
  EXPECT_EQ(Label("build_total_text"), "12");
  EXPECT_EQ(Label("build_totalcost_text"), std::string("Total ") + MoneyText(1250).CStr());
  EXPECT_EQ(Label("build_currentmoneyvalue_text"), MoneyText(-50).CStr());

  panel_->EnableButtons(true);
  for (const char* name : kLevelButtons) EXPECT_TRUE(Shown(name)) << name;
  EXPECT_TRUE(Shown("Btn_Buy"));
  EXPECT_TRUE(Shown("Btn_Cancel"));
  panel_->EnableButtons(false);
  for (const char* name : kLevelButtons) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_FALSE(Shown("Btn_Buy"));

  // The layout's type buttons call the functions bound at construction.
  Run("OnBuildButtonResidential() OnBuildButtonResidentialDouble() OnBuildButtonResidentialTower() "
      "OnBuildButtonIndustry() OnBuildButtonIndustryDouble() OnBuildButtonIndustryTower()");
  EXPECT_EQ(Calls(), (Reports{"type 0", "type 1", "type 2", "type 3", "type 4", "type 5"}));
}

// The merge buttons: only built pieces are asked about; each one the
// listener names gets the first free button, beside it; twelve at most.
// A level with pieces left has its row; the rows stand one under another
// from the first row's place, so a used-up level leaves no gap. A row's
// button, its picture, its texts and its button's hint move together.
TEST_F(BuildNormalPanelTest, UsedUpLevelsLeaveNoGap) {
  OpenPanel();
  const auto windows = [this](int row) {
    const std::string button = kLevelButtons[row];
    return std::vector<TWindow*>{panel_->FindChild(TString(button.c_str()), -1),
                                 panel_->FindChild(TString((button + "_picture").c_str()), -1),
                                 panel_->FindChild(TString(kAmountTexts[row]), -1),
                                 panel_->FindChild(TString(kCostTexts[row]), -1)};
  };
  const auto hint_y = [this](int row) {
    return static_cast<KestraneButton*>(panel_->FindChild(TString(kLevelButtons[row]), -1))->GetTooltipPoint().y;
  };
  // Where the layout puts each row.
  int laid_out[6][5];
  for (int row = 0; row < 6; ++row) {
    const std::vector<TWindow*> parts = windows(row);
    for (size_t i = 0; i < parts.size(); ++i) {
      ASSERT_NE(parts[i], nullptr) << kLevelButtons[row] << " part " << i;
      laid_out[row][i] = parts[i]->GetRect().top;
    }
    laid_out[row][4] = hint_y(row);
    ASSERT_GT(laid_out[row][0], row > 0 ? laid_out[row - 1][0] : 0) << "rows laid out downwards";
  }
  const std::vector<std::vector<int>> counts = {
      {1, 1, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 3}, {0, 9, 0, 9, 0, 9}, {1, 1, 1, 1, 1, 1}};
  for (const std::vector<int>& c : counts) {
    for (int row = 0; row < 6; ++row) panel_->SetLevelAmount(row, c[static_cast<size_t>(row)]);
    int slot = 0;
    for (int row = 0; row < 6; ++row) {
      SCOPED_TRACE(testing::Message() << "row " << row << " of counts " << testing::PrintToString(c));
      EXPECT_EQ(Shown(kAmountTexts[row]), c[static_cast<size_t>(row)] > 0);
      if (c[static_cast<size_t>(row)] == 0) continue;
      const int shift = laid_out[slot][0] - laid_out[row][0];
      const std::vector<TWindow*> parts = windows(row);
      for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->GetRect().top, laid_out[row][i] + shift) << i;
      EXPECT_EQ(hint_y(row), laid_out[row][4] + shift);
      ++slot;
    }
  }
}

TEST_F(BuildNormalPanelTest, MergeButtonsForZeroTwelveAndThirteenCandidates) {
  OpenPanel();
  PlacementView* unbuilt = FreeView(kResidential);
  PlaceAt(unbuilt, FreeCell(unbuilt->GetBuilding()));
  panel_->RefreshMergeButtons();
  EXPECT_TRUE(listener_.asked.empty()) << "no built piece: nobody asked";
  EXPECT_EQ(MergeButtonsShown(), 0);

  const std::vector<PlacementView*> built = StandBuilt(13);
  ASSERT_EQ(built.size(), 13u);
  for (int count : {12, 13}) {
    SCOPED_TRACE(count);
    listener_.candidates.clear();
    for (int i = 0; i < count; ++i) listener_.candidates.insert(built[static_cast<size_t>(i)]->GetBuildingId());
    listener_.asked.clear();
    panel_->RefreshMergeButtons();
    EXPECT_EQ(listener_.asked.size(), 13u) << "every built piece is asked";
    EXPECT_EQ(MergeButtonsShown(), 12);
    EXPECT_EQ(panel_->CountMergeButtonsInUse(), 12);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(panel_->GetMergeTarget(i), built[static_cast<size_t>(i)]) << i;
      const Building* piece = built[static_cast<size_t>(i)]->GetBuilding();
      const KestraneButton* button = panel_->GetMergeButton(i);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetRect().left, piece->GetX() * 10 - 15);
      EXPECT_EQ(button->GetRect().top, piece->GetY() * 10);
      EXPECT_EQ(button->GetTooltipPoint(), (TPoint{piece->GetX() * 10 - 50, piece->GetY() * 10}));
    }
  }
  // Place mode hides them all; choose mode rebuilds them.
  panel_->SetMode(BuildViewInterface::kModePlace);
  EXPECT_EQ(MergeButtonsShown(), 0);
  Move(Outside());
  EXPECT_EQ(MergeButtonsShown(), 0) << "a move in place mode rebuilds nothing";
  panel_->SetMode(BuildViewInterface::kModeChoose);
  EXPECT_EQ(MergeButtonsShown(), 12);
  // The presenter may take one back.
  panel_->ShowMergeButton(panel_->GetMergeTarget(3), false);
  EXPECT_EQ(MergeButtonsShown(), 11);
  EXPECT_EQ(panel_->GetMergeTarget(3), nullptr);
}

// A merge press by position: positions outside 0..11, or a button not in
// use, do nothing; 0 and 11 report the built pieces beside them.
TEST_F(BuildNormalPanelTest, MergePressesByPosition) {
  OpenPanel();
  const std::vector<PlacementView*> built = StandBuilt(12);
  for (PlacementView* view : built) listener_.candidates.insert(view->GetBuildingId());
  panel_->RefreshMergeButtons();
  for (int position : {-1, 12, 1000}) Run("OnBuildButtonMerge(" + std::to_string(position) + ")");
  EXPECT_TRUE(Calls().empty());
  Run("OnBuildButtonMerge(0)");
  Run("OnBuildButtonMerge(11.7)");
  EXPECT_EQ(Calls(), (Reports{"merge " + Id(built[0]), "merge " + Id(built[11])}));
  listener_.candidates.clear();
  panel_->RefreshMergeButtons();
  Clear();
  Run("OnBuildButtonMerge(0)");
  EXPECT_TRUE(Calls().empty()) << "a hidden button is not in use";
}

// A merge puts the new piece exactly where the built one stood, with its
// rotation kept for the undo, fixed and selected in choose mode; the undo
// puts the replaced piece back where the merged one stood with the rotation
// it had, and the merged piece moves again when chosen next.
TEST_F(BuildNormalPanelTest, MergeIntoThenUndoMerge) {
  OpenPanel();
  PlacementView* built = BuiltPiece(kResidentialDouble);
  Building* old_piece = built->GetBuilding();
  old_piece->SetRotation(kRotationEast);
  const CityCell cell{old_piece->GetX(), old_piece->GetY()};
  PlacementView* tower = FreeView(kResidentialTour);
  Clear();
  panel_->MergeInto(tower, built);
  EXPECT_FALSE(board_->Stands(old_piece->GetId(), kDistrict));
  EXPECT_TRUE(board_->Stands(tower->GetBuildingId(), kDistrict));
  EXPECT_EQ(tower->GetBuilding()->GetX(), cell.x);
  EXPECT_EQ(tower->GetBuilding()->GetY(), cell.y);
  EXPECT_EQ(tower->saved_rotation, kRotationEast);
  EXPECT_FALSE(tower->movable);
  EXPECT_EQ(panel_->GetCurrent(), tower);
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose);
  EXPECT_EQ(panel_->GetPlacedViews(), std::vector<BuildingViewInterface*>{built});
  EXPECT_EQ(Calls(), (Reports{"rotate " + Id(tower), "selected " + Id(tower)}));

  Press(PlacementBoard::PointOf(cell));
  EXPECT_EQ(panel_->GetCurrent(), tower);
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose) << "a merged piece cannot be picked up";

  old_piece->SetRotation(kRotationNorth);  // as the pool may leave it
  Clear();
  panel_->UndoMerge(tower, built);
  EXPECT_FALSE(board_->Stands(tower->GetBuildingId(), kDistrict));
  EXPECT_TRUE(board_->Stands(old_piece->GetId(), kDistrict));
  EXPECT_EQ(old_piece->GetX(), cell.x);
  EXPECT_EQ(old_piece->GetY(), cell.y);
  EXPECT_EQ(old_piece->GetRotation(), kRotationEast);
  EXPECT_TRUE(panel_->GetPlacedViews().empty());
  EXPECT_EQ(panel_->GetCurrent(), built) << "the piece that stands again, not the one taken off";
  EXPECT_FALSE(Shown("Btn_Destroy"));
  EXPECT_EQ(Calls(), (Reports{"rotate " + Id(built), "selected " + Id(built)}));
  EXPECT_TRUE(tower->movable);
}

// A cancel after merges first reports each standing merged piece, newest
// first, then the placed list front first.
TEST_F(BuildNormalPanelTest, UndoAllPlacedReportsStandingMergesFirst) {
  OpenPanel();
  PlacementView* first = BuiltPiece(kResidential);
  PlacementView* second = BuiltPiece(kIndustrial);
  PlacementView* placed = FreeView(kResidential);
  PlaceAt(placed, FreeCell(placed->GetBuilding()));
  PlacementView* tower1 = FreeView(kResidentialTour);
  PlacementView* tower2 = FreeView(kIndustrialTour);
  panel_->MergeInto(tower1, first);
  panel_->MergeInto(tower2, second);
  Clear();
  panel_->UndoAllPlaced();
  EXPECT_EQ(Calls(), (Reports{"destroy " + Id(tower2), "destroy " + Id(tower1), "destroy " + Id(placed),
                            "destroy " + Id(first), "destroy " + Id(second)}))
      << "this listener undoes no merge: the replaced pieces go with the list";
}

// Null or doubled arguments change nothing.
TEST_F(BuildNormalPanelTest, MergesWithoutPiecesDoNothing) {
  OpenPanel();
  PlacementView* built = BuiltPiece(kResidential);
  panel_->MergeInto(nullptr, built);
  panel_->MergeInto(built, built);
  panel_->UndoMerge(built, nullptr);
  panel_->ShowMergeButton(nullptr, true);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(board_->Stands(built->GetBuildingId(), kDistrict));
  EXPECT_TRUE(panel_->GetPlacedViews().empty());
}

}  // namespace
