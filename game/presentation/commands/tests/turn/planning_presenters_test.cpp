// Planning permission and the earthquake on the shipped game screen with
// fake panels and a fake board: the buttons the allowed types light, the
// pair on offer, the earthquake's line after its commit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/game_random.h"
#include "game/presentation/commands/qm_planning_commands.h"
#include "game/presentation/commands/tests/build_presenter_support.h"
#include "game/rules/board_tables.h"
#include "game/rules/district.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/transaction_cart.h"
#include "gen_src/BuildingData.pb.h"

namespace {

// What the two panels share: one on/off state per building type, filled in as the presenter shows
// the buttons, and the last text about missing room.
template <class Interface>
class FakeTypePanel : public FakeBuildPanel<Interface> {
 public:
  FakeTypePanel(ViewLog* log, std::string name) : FakeBuildPanel<Interface>(log, std::move(name)) {}
  // Reaches only the types that ShowTypeButton has named before, and gives them all the same
  // state: enabling also lights a button that was shown as off.
  void EnableButtons(bool enabled) override {
    for (auto& [type, shown] : buttons) shown = enabled;
    // The base class depends on the template parameter, so its method is found only through
    // this->.
    this->EnableBuyCancel(enabled);
  }
  void ShowTypeButton(int type, bool shown) override { buttons[type] = shown; }
  void ShowNoRoom(const TString& text) override { no_room = text.CStr(); }
  // The map is ordered by type, so the result is ascending and expected lists must be written in
  // that order.
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (const auto& [type, on] : buttons) {
      if (on) lit.push_back(type);
    }
    return lit;
  }
  std::map<int, bool> buttons;
  std::string no_room;
};

class FakePlanningPanel : public FakeTypePanel<PlanningPermissionViewInterface> {
 public:
  explicit FakePlanningPanel(ViewLog* log) : FakeTypePanel(log, "planning") {}
  // An unforced choice only fills an empty slot (-1): after kSchool, an unforced kPark is ignored,
  // while a forced one replaces it. Forcing -1 empties the slot again. SetHazardChoice keeps the
  // same rule.
  void SetBonusChoice(int type, bool force) override {
    if (bonus == -1 || force) bonus = type;
  }
  void SetHazardChoice(int type, bool force) override {
    if (hazard == -1 || force) hazard = type;
  }
  int GetBonusChoice() const override { return bonus; }
  int GetHazardChoice() const override { return hazard; }
  void SetBonusAmount(int count) override { bonus_count = count; }
  void SetHazardAmount(int count) override { hazard_count = count; }
  void SetBonusDescription(const TString&) override {}
  void SetHazardDescription(const TString&) override {}
  int bonus = -1;
  int hazard = -1;
  int bonus_count = -1;
  int hazard_count = -1;
};

class FakeEarthquakePanel : public FakeTypePanel<EarthquakeViewInterface> {
 public:
  explicit FakeEarthquakePanel(ViewLog* log) : FakeTypePanel(log, "earthquake") {}
  void SetParams(int type, int count) override { counts[type] = count; }
  std::map<int, int> counts;
};

class PlanningPresenterTest : public BoardPresenterTest {
 protected:
  // The command is destroyed first, while the game and the panels it works on still exist. Left to
  // the members' destruction it would go after the panels, which are declared below it.
  void TearDown() override {
    command_.reset();
    BoardPresenterTest::TearDown();
  }
  // Seat 0 is the kind under test and seat 1, a computer, owns the selected district. The panels
  // are hooked into the screen's views after the game opens, so this has to be done for each game
  // a test opens.
  void OpenPlanningGame(SeatKind seat = SeatKind::kRandom) {
    OpenBoardGame({seat, SeatKind::kComputer});
    // A failed ASSERT inside OpenBoardGame leaves only that function; this check stops here before
    // the screen and the model are used.
    ASSERT_FALSE(HasFatalFailure());
    screen_->GetViews().planning_permission = &planning_;
    screen_->GetViews().earthquake = &earthquake_;
    District* district = model_->GetDistrictById(kBuildDistrict);
    district->SetOwner(P(1));
    P(1)->AddDistrict(district);
    model_->SetSelectedDistricts({kBuildDistrict});
  }
  // The fixture owns the command and the returned pointer is a loan. The next Make builds the new
  // command first and then destroys the old one, so earlier pointers dangle from there on.
  template <class T>
  T* Make(uint32_t offered) {
    auto* command = new T(controller_, offered);
    command_.reset(command);
    return command;
  }
  // Steps at most count frames and stops early once the command is done. The board's zoom moves on
  // before the command in each frame, so the command meets the zoom of that same frame.
  void Frames(Command* command, int count) {
    for (int i = 0; i < count && !command->IsDone(); ++i) {
      screen_->GetBoardZoom().Update();
      StepFrame(command);
    }
  }
  // Built single pieces on every cell of the district whose coordinates
  // are both even: no square of four cells is left whole (no prison), but
  // pairs, lines and corners of three still fit.
  void BreakEverySquare() {
    for (const CityCell& cell : DistrictCellList(kBuildDistrict)) {
      // Two neighbouring columns hold one even x and two neighbouring rows one even y, so every
      // two-by-two square has exactly one such cell: the square from (3, 4) to (4, 5) is broken by
      // (4, 4).
      if (cell.x % 2 != 0 || cell.y % 2 != 0) continue;
      Building* piece = model_->GetFreeBuilding(kResidential);
      ASSERT_NE(piece, nullptr);
      piece->SetPosition(cell.x, cell.y);
      piece->SetBuilt(true);
      model_->GetRealEstateMap().AddBuilding(piece);
    }
  }
  // Every piece's place, rotation and state.
  std::string Pieces() const {
    std::string pieces;
    // The entire pool goes in, free pieces included, in id order, so two snapshots can be compared
    // as plain strings.
    for (int id = 0; id < kBuildingPoolSize; ++id) pieces += model_->GetBuilding(id)->GetData()->SerializeAsString();
    return pieces;
  }
  std::vector<int> LineIds() const {
    std::vector<int> ids;
    // stoi stops at the first character that is not a digit: "46 p0 16 d1" gives 46. A line
    // without a leading number would throw.
    for (const std::string& line : views_.history.lines) ids.push_back(std::stoi(line));
    return ids;
  }

  std::unique_ptr<Command> command_;
  FakePlanningPanel planning_{&log_};
  FakeEarthquakePanel earthquake_{&log_};
};

TEST_F(PlanningPresenterTest, AllowedTypesLightTheirButtonsAndOfferTheLastPair) {
  struct Case {
    uint32_t allowed;
    std::vector<int> lit;
    int bonus;
    int hazard;
  };
  // A school is paired with a prison, and a power station with a wind farm. With school and
  // rubbish dump both allowed, the dump's pair is expected, kPark with kRubbishDump. With nothing
  // allowed both choices stay at -1, though the panel still opens.
  const Case cases[] = {
      {TypeBit(kSchool), {kSchool}, kSchool, kPrison},
      {TypeBit(kPowerStation), {kPowerStation}, kWindFarm, kPowerStation},
      {TypeBit(kSchool) | TypeBit(kRubbishDump), {kSchool, kRubbishDump}, kPark, kRubbishDump},
      {0, {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    OpenPlanningGame();
    // A new turn: nothing recorded on the panel yet.
    planning_.bonus = planning_.hazard = -1;
    auto* command = Make<QMPlanningPermissionCommand>(c.allowed);
    Frames(command, 10);
    ASSERT_TRUE(planning_.open);
    // The panel outlives the games of this loop, so this also checks that buttons lit in an
    // earlier case have been turned off.
    EXPECT_EQ(planning_.Lit(), c.lit);
    EXPECT_EQ(planning_.no_room, "") << "every kind has room";
    EXPECT_EQ(planning_.bonus, c.bonus);
    EXPECT_EQ(planning_.hazard, c.hazard);
    TearDown();
    // Each case gets a fresh game; the last SetUp is matched by the TearDown the test framework
    // runs itself.
    SetUp();
  }
}

// A piece in hand can be given up: Cancel stays while the piece follows
// the pointer, Buy waits for it to be placed.
TEST_F(PlanningPresenterTest, ACancelStaysOnceAPieceIsChosen) {
  OpenPlanningGame();
  auto* command = Make<QMPlanningPermissionCommand>(TypeBit(kSchool));
  Frames(command, 10);
  ASSERT_TRUE(planning_.open);
  EXPECT_TRUE(planning_.cancel_shown);
  planning_.PressType(kSchool);
  ASSERT_NE(planning_.current, nullptr);
  // Choosing a type takes its button away while its piece is in hand.
  EXPECT_FALSE(planning_.buttons[kSchool]);
  EXPECT_FALSE(planning_.buy_shown);
  EXPECT_TRUE(planning_.cancel_shown);
  planning_.Cancel();
  Frames(command, 20);
  EXPECT_FALSE(planning_.open);
}

TEST_F(PlanningPresenterTest, EarthquakeLogsItsLineOnlyAfterACommit) {
  OpenPlanningGame();
  auto* command = Make<QMEarthquakeCommand>(TypeBit(kPrison) | TypeBit(kSewagePlant));
  Frames(command, 10);
  ASSERT_TRUE(earthquake_.open);
  EXPECT_TRUE(earthquake_.buttons[kPrison]);
  EXPECT_FALSE(earthquake_.buttons[kPowerStation]);
  // Counts are told for four types although two are allowed: the allowed set decides the buttons,
  // not the counts.
  EXPECT_EQ(earthquake_.counts.size(), 4u);
  earthquake_.PressType(kPrison);
  EXPECT_TRUE(LineIds().empty());
  Building* piece = model_->GetBuilding(earthquake_.current->GetBuildingId());
  CityCell cell{};
  // Asks the map for a cell where the chosen piece fits, so the drop does not depend on the
  // district's shape. The rotation is read from the piece after this search.
  ASSERT_TRUE(model_->GetRealEstateMap().FindPlace(kBuildDistrict, &cell, piece));
  earthquake_.Drop(model_, cell.x, cell.y, piece->GetRotation());
  earthquake_.Buy();
  // Checked before another frame is stepped: the line is written during Buy itself.
  EXPECT_EQ(views_.history.lines, std::vector<std::string>({"46 p0 16 d" + std::to_string(kBuildDistrict)}));
  Frames(command, 20);
  EXPECT_TRUE(command->IsDone());
  EXPECT_FALSE(earthquake_.open);

  // An empty cart commits nothing and writes nothing.
  views_.history.lines.clear();
  model_->GetTransactionCart().Clear();
  auto* empty = Make<QMEarthquakeCommand>(TypeBit(kPrison));
  // Called without stepping the command, so the end of the choice is tried alone, on the cart
  // emptied above.
  empty->EndChoice();
  EXPECT_TRUE(views_.history.lines.empty());
}

// A kind the rules offer whose piece has no room on the chosen district
// keeps its button off and the panel names it; the rules' offer stands
// (the pair and the counts). Finding that moves no piece and draws nothing
// from the game's stream.
TEST_F(PlanningPresenterTest, AKindWithoutRoomOnTheDistrictIsNamedNotOffered) {
  const uint32_t hazards = TypeBit(kPowerStation) | TypeBit(kSewagePlant) | TypeBit(kPrison) | TypeBit(kRubbishDump);
  for (const bool earthquake : {true, false}) {
    SCOPED_TRACE(earthquake ? "earthquake" : "planning permission");
    OpenPlanningGame();
    BreakEverySquare();
    const RealEstateMap& map = model_->GetRealEstateMap();
    // Checks the setup itself: the prison must be the one hazard without room, or the expected
    // buttons below would prove nothing.
    ASSERT_FALSE(map.HasRoomFor(kBuildDistrict, kPrison));
    for (int type : {kSchool, kPowerStation, kSewagePlant, kRubbishDump}) {
      ASSERT_TRUE(map.HasRoomFor(kBuildDistrict, type)) << type;
    }
    // Taken after the district is filled and before the command exists, so any difference at the
    // end comes from the presenter.
    const std::string pieces = Pieces();
    const uint32_t stream = GameRandState();
    if (earthquake) {
      Frames(Make<QMEarthquakeCommand>(hazards), 10);
      ASSERT_TRUE(earthquake_.open);
      EXPECT_EQ(earthquake_.Lit(), std::vector<int>({kPowerStation, kSewagePlant, kRubbishDump}));
      // The prison's button is off, yet its count is still the number of available pieces.
      EXPECT_EQ(earthquake_.counts[kPrison], model_->CountAvailableBuildings(kPrison));
      EXPECT_EQ(earthquake_.no_room, "No room on this district for: prison.");
    } else {
      planning_.bonus = planning_.hazard = -1;
      Frames(Make<QMPlanningPermissionCommand>(TypeBit(kSchool) | TypeBit(kPrison)), 10);
      ASSERT_TRUE(planning_.open);
      EXPECT_EQ(planning_.Lit(), std::vector<int>({kSchool}));
      EXPECT_EQ(planning_.hazard, kPrison) << "the pair on offer";
      EXPECT_EQ(planning_.no_room, "No room on this district for: prison.");
    }
    EXPECT_EQ(Pieces(), pieces);
    EXPECT_EQ(GameRandState(), stream);
    TearDown();
    SetUp();
  }
}

TEST_F(PlanningPresenterTest, AComputersPlanningPermissionResetsThePanelsChoices) {
  OpenPlanningGame(SeatKind::kComputer);
  // Leftovers as an earlier turn could leave them; the computer's command must clear both without
  // opening the panel.
  planning_.bonus = kSchool;
  planning_.hazard = kPrison;
  auto* command = Make<QMPlanningPermissionCommand>(TypeBit(kSchool) | TypeBit(kPrison));
  Frames(command, 3);
  EXPECT_FALSE(planning_.open);
  EXPECT_EQ(planning_.bonus, -1);
  EXPECT_EQ(planning_.hazard, -1);
}

// An unforced choice does not replace one already on the panel, so the first command has to empty
// both slots when it ends; otherwise the school and its prison could stay on show in the next
// turn.
TEST_F(PlanningPresenterTest, AHumansNextPlanningPermissionOffersItsOwnPairNotTheLastTurns) {
  OpenPlanningGame();
  auto* first = Make<QMPlanningPermissionCommand>(TypeBit(kSchool));
  Frames(first, 10);
  ASSERT_TRUE(planning_.open);
  EXPECT_EQ(planning_.bonus, kSchool);
  // Cancels on the command directly, not through the panel's button.
  first->OnCancel();
  Frames(first, 20);
  ASSERT_TRUE(first->IsDone());
  EXPECT_FALSE(planning_.open);
  EXPECT_EQ(planning_.bonus, -1);
  EXPECT_EQ(planning_.hazard, -1);

  auto* next = Make<QMPlanningPermissionCommand>(TypeBit(kPark));
  Frames(next, 10);
  ASSERT_TRUE(planning_.open);
  // The park brings its own partner, the rubbish dump; a prison here would be left from the first
  // command.
  EXPECT_EQ(planning_.bonus, kPark);
  EXPECT_EQ(planning_.hazard, kRubbishDump);
}

}  // namespace
