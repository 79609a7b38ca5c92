// The build presenters on the shipped game screen with fake panels and a
// fake board: a human's build zooms in, opens the panel, places pieces on
// the city grid through the panel's reports and commits or abandons the
// cart; a computer player's build is the policy's, within a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/local_text.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/qm_add_building_command.h"
#include "game/presentation/commands/qm_build_hazard_command.h"
#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/commands/qm_build_special_command.h"
#include "game/presentation/commands/tests/build_presenter_support.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/transaction_cart.h"

namespace {

constexpr uint32_t kUnitTypes = 0x3f;

class BuildPresenterTest : public BoardPresenterTest {
 protected:
  void TearDown() override {
    command_.reset();
    BoardPresenterTest::TearDown();
  }

  // The builder at seat 0 (a human, or a computer player) owns the
  // district, selected, with three units to spend and money enough.
  // The lines of the cart's first piece, added as the rules carry it out.
  std::vector<std::string> CarryOutFront() {
    QMAddBuildingCommand add(controller_, Cart()[0].piece, model_->GetDistrictById(kBuildDistrict));
    RunToDone(&add, 2);
    return History();
  }
  void OpenBuildGame(SeatKind builder = SeatKind::kRandom) {
    OpenBoardGame({builder, SeatKind::kComputer});
    ASSERT_FALSE(HasFatalFailure());
    normal_ = std::make_unique<FakeBuildNormalPanel>(&log_, model_);
    screen_->GetViews().build_normal = normal_.get();
    screen_->GetViews().build_special = &special_;
    screen_->GetViews().build_hazard = &hazard_;
    District* district = model_->GetDistrictById(kBuildDistrict);
    district->SetOwner(P(0));
    P(0)->AddDistrict(district);
    model_->SetSelectedDistricts({kBuildDistrict});
    SetAllowance(3);
    P(0)->SetMoney(100000);
  }
  void SetAllowance(int units) {
    P(0)->GetData()->set_trade_unit_value(units);
    P(0)->GetData()->set_total_trade_unit_value(units);
    P(0)->GetData()->set_trade_united(true);
  }
  template <class T, class... Args>
  T* Make(Args... args) {
    auto* command = new T(controller_, args...);
    command_.reset(command);
    return command;
  }
  // A frame of the screen's zoom, then of the command.
  int Frame(Command* command) {
    screen_->GetBoardZoom().Update();
    return StepFrame(command);
  }
  // Frames until the panel is open (the zoom has arrived).
  void OpenPanel(QMBuildPanelCommand* command) {
    for (int i = 0; i < 10 && (command->GetPhase() < kPhaseUpdate || command->GetWaitState() == 1); ++i) {
      Frame(command);
    }
    ASSERT_NE(command->GetWaitState(), QMBuildPanelCommand::kZoomingIn);
  }
  void RunOut(Command* command) {
    for (int i = 0; i < 20 && !command->IsDone(); ++i) Frame(command);
    EXPECT_TRUE(command->IsDone());
  }
  Building* Piece(BuildingViewInterface* view) const { return model_->GetBuilding(view->GetBuildingId()); }
  // Drops the panel's current piece on a free place of the district.
  template <class Panel>
  CityCell DropOnFreePlace(Panel& panel) {
    Building* piece = Piece(panel.current);
    CityCell cell{};
    EXPECT_TRUE(model_->GetRealEstateMap().FindPlace(kBuildDistrict, &cell, piece));
    panel.Drop(model_, cell.x, cell.y, piece->GetRotation());
    return cell;
  }
  // A single residential piece built on the district.
  Building* BuildSingle() {
    Building* piece = model_->GetFreeBuilding(kResidential);
    CityCell cell{};
    EXPECT_TRUE(model_->GetRealEstateMap().FindPlace(kBuildDistrict, &cell, piece));
    piece->SetPosition(cell.x, cell.y);
    model_->GetRealEstateMap().AddBuilding(piece);
    model_->GetDistrictById(kBuildDistrict)->AddBuilding(piece);
    return piece;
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
  void CheckMergeUndone(bool by_cancel);

  std::unique_ptr<Command> command_;
  std::unique_ptr<FakeBuildNormalPanel> normal_;
  FakeBuildSpecialPanel special_{&log_};
  FakeBuildHazardPanel hazard_{&log_};
};

// The panel opens only once the zoom has arrived, a placed piece enters the
// cart and the grid, the buy commits it and the command ends when the
// board has zoomed out again.
TEST_F(BuildPresenterTest, NormalBuildOpensAfterTheZoomAndCommitsTheBuy) {
  OpenBuildGame();
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  StepFrame(command);
  EXPECT_EQ(command->GetWaitState(), QMBuildPanelCommand::kZoomingIn);
  EXPECT_FALSE(normal_->open);
  EXPECT_TRUE(Logged("board fade 1"));
  EXPECT_EQ(normal_->costs[2], model_->GetDistrictById(kBuildDistrict)->GetBuildCost(2));
  OpenPanel(command);
  EXPECT_EQ(command->GetWaitState(), QMBuildNormalCommand::kPanelOpen);
  EXPECT_TRUE(normal_->open);
  EXPECT_EQ(normal_->listener, command);
  EXPECT_EQ(normal_->units_total, 3);
  EXPECT_TRUE(normal_->rows[0]);
  EXPECT_TRUE(normal_->cancel_shown);
  EXPECT_FALSE(normal_->buy_shown);

  normal_->PressType(kResidentialDouble);
  ASSERT_NE(normal_->current, nullptr);
  EXPECT_EQ(Piece(normal_->current)->GetType(), kResidentialDouble);
  EXPECT_EQ(Cart().Size(), 1);
  EXPECT_FALSE(normal_->rows[0]);
  EXPECT_FALSE(normal_->buy_shown);  // placing
  DropOnFreePlace(*normal_);
  Building* piece = Piece(normal_->current);
  EXPECT_TRUE(OnGrid(piece));
  EXPECT_EQ(board_->View(piece->GetId())->State(), BuildingViewInterface::kTintFree);
  EXPECT_TRUE(normal_->buy_shown);
  EXPECT_EQ(normal_->units_left, 1);

  normal_->Buy();
  EXPECT_EQ(command->GetWaitState(), QMBuildPanelCommand::kClosing);
  EXPECT_FALSE(command->IsOpen());
  EXPECT_EQ(Cart().Size(), 1);
  EXPECT_EQ(board_->View(piece->GetId())->State(), BuildingViewInterface::kTintNormal);
  RunOut(command);
  EXPECT_FALSE(normal_->open);
  EXPECT_EQ(normal_->listener, nullptr);
  EXPECT_TRUE(Logged("board fade -1"));
  EXPECT_EQ(screen_->GetBoardZoom().GetState(), BoardZoom::kIdle);
}

// The panel's hints (how to build, how to merge) speak of the panel: they
// leave the advisor with it, after the buy or the cancel.
TEST_F(BuildPresenterTest, ThePanelsHintsLeaveWithThePanel) {
  const auto says = [this](const char* key) {
    const Advisor* advisor = screen_->GetAdvisor();
    for (int i = 0; i < advisor->GetMessageCount(); ++i) {
      if (advisor->GetMessageText(i) == LocalText(key)) return true;
    }
    return false;
  };
  for (const bool buy : {true, false}) {
    SCOPED_TRACE(buy ? "buy" : "cancel");
    OpenBuildGame();
    screen_->GetAdvisor()->SetEnabled(true);
    BuildSingle();  // a piece to merge
    auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
    OpenPanel(command);
    EXPECT_TRUE(says("quickhint.buildinterface"));
    EXPECT_TRUE(says("quickhint.merge"));
    normal_->PressType(kResidential);
    DropOnFreePlace(*normal_);
    if (buy) {
      normal_->Buy();
    } else {
      normal_->Cancel();
    }
    RunOut(command);
    EXPECT_FALSE(says("quickhint.buildinterface"));
    EXPECT_FALSE(says("quickhint.merge"));
    command_.reset();
    TearDown();
    SetUp();
  }
}

// The buy button shows only with something in the cart, in choose mode and
// with no piece on a blocked place.
TEST_F(BuildPresenterTest, TheBuyButtonHidesWhileAPieceIsBlockedOrBeingPlaced) {
  OpenBuildGame();
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  normal_->PressType(kResidential);
  const CityCell cell = DropOnFreePlace(*normal_);
  BuildingViewInterface* first = normal_->current;
  ASSERT_TRUE(normal_->buy_shown);
  normal_->PressType(kResidential);
  EXPECT_FALSE(normal_->buy_shown);
  normal_->Drop(model_, cell.x, cell.y, Piece(first)->GetRotation());  // on top of the first
  EXPECT_TRUE(command->IsBlocked());
  EXPECT_FALSE(normal_->buy_shown);
  EXPECT_EQ(board_->View(Piece(normal_->current)->GetId())->State(), BuildingViewInterface::kTintBlocked);
  EXPECT_EQ(board_->View(Piece(first)->GetId())->State(), BuildingViewInterface::kTintBlocked);
  DropOnFreePlace(*normal_);
  EXPECT_FALSE(command->IsBlocked());
  EXPECT_TRUE(normal_->buy_shown);
}

// The cancel takes every placed piece off the grid and out of the cart and
// leaves the choice open (abandoned).
TEST_F(BuildPresenterTest, TheCancelEmptiesTheCartAndTheGrid) {
  OpenBuildGame();
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  normal_->PressType(kResidential);
  DropOnFreePlace(*normal_);
  Building* piece = Piece(normal_->current);
  normal_->Cancel();
  EXPECT_TRUE(command->IsOpen());
  EXPECT_TRUE(Cart().Empty());
  EXPECT_FALSE(OnGrid(piece));
  EXPECT_FALSE(piece->IsBuilt());
  RunOut(command);
}

// A merge puts the three-unit piece where the built single stood; taking
// the merged piece off, or cancelling the whole build, brings the single
// back, built and on the grid, and empties the cart.
void BuildPresenterTest::CheckMergeUndone(bool by_cancel) {
  OpenBuildGame();
  Building* single = BuildSingle();
  const int x = single->GetX();
  const int y = single->GetY();
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  ASSERT_EQ(normal_->merge_buttons, std::vector<int>{single->GetId()});
  normal_->PressMerge(board_->View(single->GetId()));
  ASSERT_EQ(Cart().Size(), 1);
  EXPECT_EQ(Cart()[0].kind, kCartMerge);
  Building* tower = model_->GetBuilding(Cart()[0].piece);
  EXPECT_EQ(tower->GetType(), kResidentialTour);
  EXPECT_EQ(tower->GetX(), x);
  EXPECT_TRUE(OnGrid(tower));
  EXPECT_FALSE(OnGrid(single));
  EXPECT_TRUE(normal_->merge_buttons.empty());

  if (by_cancel) {
    normal_->Cancel();
  } else {
    normal_->DestroyCurrent();
  }
  EXPECT_TRUE(Cart().Empty());
  EXPECT_TRUE(single->IsBuilt());
  EXPECT_TRUE(OnGrid(single));
  EXPECT_EQ(single->GetX(), x);
  EXPECT_EQ(single->GetY(), y);
  EXPECT_FALSE(OnGrid(tower));
  EXPECT_FALSE(tower->IsBuilt());
  EXPECT_FALSE(model_->GetRealEstateMap().IsBlocked(kBuildDistrict, single->GetId()));
  EXPECT_TRUE(Logged("normal undo merge " + std::to_string(tower->GetId()) + " back to " +
                     std::to_string(single->GetId())));
}

TEST_F(BuildPresenterTest, AMergeDestroyedRestoresTheBuiltPiece) { CheckMergeUndone(false); }
TEST_F(BuildPresenterTest, AMergeCancelledRestoresTheBuiltPiece) { CheckMergeUndone(true); }

// A spending beyond the human's means waits for the dialog: "no" shows the
// buy button again, "yes" commits. The free build never asks, and the piece
// it carries out says it was free.
TEST_F(BuildPresenterTest, TheSpendingConfirmationAndTheFreeBuild) {
  OpenBuildGame();
  P(0)->SetMoney(10);
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  EXPECT_EQ(views_.generic_dialog.GetListener(), command);
  normal_->PressType(kResidential);
  DropOnFreePlace(*normal_);
  normal_->Buy();
  EXPECT_EQ(command->GetWaitState(), QMBuildNormalCommand::kPanelOpen);
  command->OnDialogResult(1);
  EXPECT_TRUE(normal_->buy_shown);
  command->OnDialogResult(0);
  EXPECT_EQ(command->GetWaitState(), QMBuildPanelCommand::kClosing);
  EXPECT_FALSE(command->IsOpen());
  RunOut(command);
  EXPECT_EQ(views_.generic_dialog.GetListener(), nullptr);
  EXPECT_TRUE(History().empty());

  model_->GetTransactionCart().Clear();
  auto* free_build = Make<QMBuildNormalCommand>(kBuildFree, 1u << kResidential);
  OpenPanel(free_build);
  normal_->PressType(kResidential);
  DropOnFreePlace(*normal_);
  // Free: nothing to pay shown, nothing in the cart for the piece's log line.
  EXPECT_EQ(normal_->total, 0);
  ASSERT_EQ(Cart().Size(), 1);
  EXPECT_EQ(Cart()[0].amount, 0);
  normal_->Buy();
  EXPECT_FALSE(free_build->IsOpen());
  RunOut(free_build);
  EXPECT_EQ(CarryOutFront(), std::vector<std::string>{"36 p0 0 d1 1"});
}

// Reports that come after the buy or the cancel change nothing.
TEST_F(BuildPresenterTest, ReportsAfterTheCommitOrTheCancelAreIgnored) {
  OpenBuildGame();
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  normal_->PressType(kResidential);
  DropOnFreePlace(*normal_);
  BuildingViewInterface* placed = normal_->current;
  normal_->Buy();
  normal_->PressType(kIndustrial);
  command->OnCancel();
  command->OnDestroy(placed);
  command->OnDialogResult(0);
  EXPECT_FALSE(command->IsOpen());
  EXPECT_EQ(Cart().Size(), 1);
  EXPECT_TRUE(OnGrid(Piece(placed)));
}

// A type with no free piece, or no type at all, does nothing.
TEST_F(BuildPresenterTest, NoFreePieceOfTheTypeDoesNothing) {
  OpenBuildGame();
  for (Building* piece : model_->GetAvailableBuildings(kResidentialTour)) piece->SetBuilt(true);
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  for (int type : {int{kResidentialTour}, -1, 18, 1000}) normal_->PressType(type);
  EXPECT_EQ(normal_->current, nullptr);
  EXPECT_TRUE(Cart().Empty());
  EXPECT_EQ(normal_->mode, BuildViewInterface::kModeChoose);
}

// Without a selected district the build is given up at once, unzoomed.
TEST_F(BuildPresenterTest, NoSelectedDistrictCancelsWithoutZooming) {
  OpenBuildGame();
  model_->SetSelectedDistricts({});
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  StepFrame(command);
  EXPECT_TRUE(command->IsDone());
  EXPECT_TRUE(command->IsOpen());
  EXPECT_FALSE(normal_->open);
  EXPECT_FALSE(Logged("board fade 1"));
}

// A command disposed with its panel open (quit, restart) leaves no slot
// pointing at it.
TEST_F(BuildPresenterTest, ADisposedBuildClearsThePanelAndDialogSlots) {
  OpenBuildGame();
  auto* command = Make<QMBuildNormalCommand>(kBuildNormal, kUnitTypes);
  OpenPanel(command);
  normal_->PressType(kResidential);
  command_.reset();
  EXPECT_EQ(normal_->listener, nullptr);
  EXPECT_EQ(views_.generic_dialog.GetListener(), nullptr);
  normal_->PressType(kResidential);
  normal_->Cancel();
}

// The special panel's codes 10, 17 and 9 are the stadium, the skyscraper
// and the tower.
TEST_F(BuildPresenterTest, SpecialCodesAreTheirBuildingTypes) {
  const std::pair<int, int> cases[] = {{10, kStadium}, {17, kSkyscraper}, {9, kKestraneTower}};
  for (const auto& [code, type] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(QMBuildSpecialCommand::TypeOfCode(code), type);
  }
  OpenBuildGame();
  auto* command = Make<QMBuildSpecialCommand>((1u << kStadium) | (1u << kKestraneTower));
  OpenPanel(command);
  EXPECT_TRUE(special_.open);
  EXPECT_TRUE(special_.stadium);
  EXPECT_FALSE(special_.skyscraper);
  EXPECT_TRUE(special_.tower);
  special_.PressType(QMBuildSpecialCommand::kStadiumCode);
  ASSERT_NE(special_.current, nullptr);
  EXPECT_EQ(Piece(special_.current)->GetType(), kStadium);
  EXPECT_FALSE(special_.tower);
  DropOnFreePlace(special_);
  EXPECT_FALSE(special_.stadium);  // one stadium per build
  EXPECT_TRUE(special_.tower);
  special_.Buy();
  EXPECT_FALSE(command->IsOpen());
  RunOut(command);
  EXPECT_FALSE(special_.open);
  EXPECT_EQ(special_.listener, nullptr);
}

// The hazard places a sewage plant or a prison, with no confirmation; its
// cancel empties the cart and ends after the zoom-out.
TEST_F(BuildPresenterTest, HazardCommitsWithoutConfirmationAndCancels) {
  OpenBuildGame();
  P(0)->SetMoney(0);
  const uint32_t hazards = (1u << kSewagePlant) | (1u << kPrison);
  auto* command = Make<QMBuildHazardCommand>(hazards);
  OpenPanel(command);
  EXPECT_TRUE(hazard_.buttons[kSewagePlant]);
  EXPECT_TRUE(hazard_.buttons[kPrison]);
  hazard_.PressType(kPrison);
  EXPECT_EQ(Piece(hazard_.current)->GetType(), kPrison);
  DropOnFreePlace(hazard_);
  hazard_.Buy();
  EXPECT_FALSE(command->IsOpen());
  EXPECT_EQ(Cart().Size(), 1);
  RunOut(command);

  model_->GetTransactionCart().Clear();
  auto* cancelled = Make<QMBuildHazardCommand>(hazards);
  OpenPanel(cancelled);
  hazard_.PressType(kSewagePlant);
  Building* piece = Piece(hazard_.current);
  DropOnFreePlace(hazard_);
  hazard_.Cancel();
  EXPECT_TRUE(cancelled->IsOpen());
  EXPECT_TRUE(Cart().Empty());
  EXPECT_FALSE(OnGrid(piece));
  RunOut(cancelled);
}

// A computer player's builds are the policy's, decided and committed (or
// given up with an empty cart) within one frame, without the panels; the
// piece of its free build says it was free, whatever the cart priced.
TEST_F(BuildPresenterTest, AComputerPlayersBuildsTakeOneFrame) {
  OpenBuildGame(SeatKind::kComputer);
  struct Case {
    const char* name;
    int kind;
    uint32_t offered;
    int allowance;
    bool builds;
  };
  const Case cases[] = {
      {"normal", kBuildNormal, kUnitTypes, 3, true},
      {"nothing allowed", kBuildNormal, kUnitTypes, 0, false},
      {"free build", kBuildFree, 1u << kResidential, 1, true},
      {"hazard", kBuildHazardCard, (1u << kSewagePlant) | (1u << kPrison), 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model_->GetTransactionCart().Clear();
    model_->GetData()->clear_history_entry();
    SetAllowance(c.allowance);
    QMBuildPanelCommand* command =
        c.kind == kBuildHazardCard ? static_cast<QMBuildPanelCommand*>(Make<QMBuildHazardCommand>(c.offered))
                                   : Make<QMBuildNormalCommand>(c.kind, c.offered);
    StepFrame(command);
    EXPECT_TRUE(command->IsDone());
    EXPECT_EQ(command->IsOpen(), !c.builds);
    EXPECT_EQ(Cart().Empty(), !c.builds);
    EXPECT_FALSE(normal_->open || hazard_.open);
    EXPECT_TRUE(History().empty());
    if (c.kind == kBuildFree) {
      EXPECT_EQ(CarryOutFront(), std::vector<std::string>{"36 p0 0 d1 1"});
    }
  }
}

}  // namespace
