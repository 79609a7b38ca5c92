/*
 * Lets a test act as the player at a build panel without a real window. A build command opens a
 * fake panel and registers as its listener; the test then calls PressType, Drop, Buy or Cancel,
 * which become listener reports. The command answers through the view interfaces, and the fakes
 * keep the latest values in public fields and the notable calls in the log. The board comes from a
 * static factory, so its log goes in, and its address comes out, through static members.
 * OpenBoardGame has to run before a test uses model_ or board_.
 */
#pragma once
// What the tests of the building presenters share: fakes of the board's
// building views and of the build panels, playing the panels' side of the
// build reports as the in-game windows do (a chosen piece follows the mouse
// in place mode until dropped on a cell, the undo of the buy forgets the
// pieces, the undo of the cancel takes them off, a merge puts the bigger
// piece where the built one stood), each noting its calls in the shared
// view log; and the presenters' fixture with the fake board on the screen.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/tests/support/recording_views.h"

// The district the tests build on, of the first colour group.
inline constexpr int kBuildDistrict = 1;

class FakeBuildingView : public BuildingViewInterface {
 public:
  explicit FakeBuildingView(int id) : id_(id) {}
  int GetBuildingId() const override { return id_; }
  void SetState(int state) override { states.push_back(state); }
  void Show() override {}
  void Hide() override {}
  bool IsMovable() const override { return movable; }
  // The latest state, or -1 if none was ever set; the full sequence stays in states.
  int State() const { return states.empty() ? -1 : states.back(); }

  std::vector<int> states;
  bool movable = true;

 private:
  int id_;
};

// The board with one building view per piece, made on first use.
class FakeBuildBoard : public BoardViewInterface, public RecordingView {
 public:
  // The factory's signature has no room for a log, so it must be set here before a board is made.
  static inline ViewLog* log = nullptr;
  static inline FakeBuildBoard* last = nullptr;
  static std::unique_ptr<BoardViewInterface> Make(GameModel*, std::shared_ptr<TickController>) {
    return std::make_unique<FakeBuildBoard>();
  }

  FakeBuildBoard() : RecordingView(log, "board") { last = this; }
  ~FakeBuildBoard() override {
    // If a newer board was made before this one is destroyed, last already points at the newer one
    // and must keep doing so.
    if (last == this) last = nullptr;
  }

  bool ZoomIn(const TVec2&, float) override { return false; }
  bool ZoomOut(const TVec2&, float) override { return false; }
  void Pan(const TVec2&) override {}
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.0f; }
  float GetZoomOutStep() const override { return 1.0f; }
  CityCell GetDistrictAnchorCell(int) const override { return CityCell{0, 0}; }
  TVec2 DistrictCellToScreen(int, int) const override { return TVec2(0, 0); }

  // Valid ids run from 0 to kBuildingPoolSize - 1; others give null. A view is made once and then
  // kept, so its pointer stays the same for the board's life.
  BuildingViewInterface* GetBuildingView(int id) override {
    if (id < 0 || id >= kBuildingPoolSize) return nullptr;
    auto& view = views[id];
    if (!view) view = std::make_unique<FakeBuildingView>(id);
    return view.get();
  }
  // Unlike GetBuildingView this never makes a view: a piece nobody has asked for yet gives null.
  BuildingViewInterface* FindBuildingView(int id) const override {
    auto it = views.find(id);
    return it != views.end() ? it->second.get() : nullptr;
  }
  FakeBuildingView* View(int id) { return static_cast<FakeBuildingView*>(GetBuildingView(id)); }
  void AttachBuildingView(int id, int district) override { Note("attach " + N(id) + " on " + N(district)); }
  void DetachBuildingView(BuildingViewInterface* view, int district) override {
    Note("detach " + N(view->GetBuildingId()) + " from " + N(district));
  }
  void FadeOtherDistricts(int district) override { Note("fade " + N(district)); }
  void ShowDistrictOverlay(int district) override { Note("overlay " + N(district)); }
  void HideDistrictOverlay(int district) override { Note("no overlay " + N(district)); }
  void AddRailroadIcon(int position) override { Note("railroad icon " + N(position)); }

  // Owns the views. The panels hold raw pointers to them in current and placed, so those are valid
  // only while the board lives.
  std::map<int, std::unique_ptr<FakeBuildingView>> views;
};

// The placement side every panel shares.
template <class Interface>
class FakeBuildPanel : public Interface, public RecordingView {
 public:
  FakeBuildPanel(ViewLog* log, std::string name) : RecordingView(log, std::move(name)) {}

  void SetListener(BuildListener* new_listener) override { listener = new_listener; }
  BuildListener* GetListener() const override { return listener; }
  void Open(BoardViewInterface* new_board, BoardZoom*, int district_id) override {
    Note("open " + N(district_id));
    open = true;
    board = new_board;
    district = district_id;
  }
  // Only the open flag changes; the listener, the placed list and the mode stay as they were.
  void Close() override {
    Note("close");
    open = false;
  }
  bool IsOpen() const override { return open; }
  int GetMode() const override { return mode; }
  void SetMode(int new_mode) override { mode = new_mode; }
  void SetBuilding(BuildingViewInterface* view) override {
    Note("set building " + N(view->GetBuildingId()));
    current = view;
    // From here the piece belongs to the cart's undo: UndoAllPlaced and UndoAllChoices report what
    // is in this list.
    placed.push_back(view);
    mode = BuildViewInterface::kModePlace;
  }
  void SelectBuilding(BuildingViewInterface* view) override { current = view; }
  void ShowBuyButton(bool shown) override { buy_shown = shown; }
  void ShowCancelButton(bool shown) override { cancel_shown = shown; }
  void UndoAllPlaced() override {
    Note("undo placed");
    // Walks a copy because Forget erases from placed. With pieces A and B, erasing A from the list
    // being walked would move B into its slot, and the loop would step past it.
    const std::vector<BuildingViewInterface*> views = placed;
    for (BuildingViewInterface* view : views) {
      Forget(view);
      if (listener) listener->OnDestroy(view);
    }
    mode = BuildViewInterface::kModeChoose;
  }
  void UndoAllChoices() override {
    Note("undo choices");
    const std::vector<BuildingViewInterface*> views = placed;
    for (BuildingViewInterface* view : views) {
      // Forgotten before the report, so a listener that asks for GetPlacedViews no longer finds
      // the piece. The same order holds in UndoAllPlaced.
      Forget(view);
      if (listener) listener->OnChoiceDropped(view);
    }
    mode = BuildViewInterface::kModeChoose;
  }
  std::vector<BuildingViewInterface*> GetPlacedViews() const override { return placed; }

  // [The player's side]
  void PressType(int code) {
    if (listener) listener->OnBuildingTypeChosen(code);
  }
  // The piece following the mouse moves onto the cell, then is dropped.
  void Drop(GameModel* model, int x, int y, int rotation = kRotationNorth) {
    // Needs a current piece, from SetBuilding, SelectBuilding or a merge; there is no check for
    // null.
    Building* piece = model->GetBuilding(current->GetBuildingId());
    piece->SetPosition(x, y);
    piece->SetRotation(rotation);
    // Reported after position and rotation are set, so the listener reads the new place from the
    // model.
    if (listener) listener->OnRotate(current);
    // Back to choose mode before the report: a listener that decides on the buy button from the
    // mode would otherwise still see a piece being placed.
    mode = BuildViewInterface::kModeChoose;
    if (listener) listener->OnBuildingPlaced(current);
  }
  void Buy() {
    if (!listener) return;
    listener->OnBuy();
    // Comes after OnBuy, so it overrides whatever the listener did to the buy button during the
    // report. A listener that wants it back must show it later, as after a "no" in a dialog.
    buy_shown = false;
  }
  void Cancel() {
    if (listener) listener->OnCancel();
  }
  void DestroyCurrent() {
    // Kept in a local because current is cleared before the report, which still has to name the
    // piece.
    BuildingViewInterface* view = current;
    Forget(view);
    current = nullptr;
    mode = BuildViewInterface::kModeChoose;
    if (listener) listener->OnDestroy(view);
  }

  BuildListener* listener = nullptr;
  BoardViewInterface* board = nullptr;
  BuildingViewInterface* current = nullptr;
  std::vector<BuildingViewInterface*> placed;
  int mode = BuildViewInterface::kModeChoose;
  int district = -1;
  bool open = false;
  bool buy_shown = false;
  bool cancel_shown = false;

 protected:
  // Removes every entry equal to the view, so a piece listed twice goes at once; a view that is
  // not listed changes nothing.
  void Forget(BuildingViewInterface* view) { placed.erase(std::remove(placed.begin(), placed.end(), view), placed.end()); }
  using RecordingView::N;
  using RecordingView::Note;
};

class FakeBuildNormalPanel : public FakeBuildPanel<BuildNormalViewInterface> {
 public:
  FakeBuildNormalPanel(ViewLog* log, GameModel* game) : FakeBuildPanel(log, "normal"), model(game) {}

  void EnableButtons(bool enabled) override {
    Note(enabled ? "buttons on" : "buttons off");
    // Overwrites all six rows, so a row that should differ has to be set by ShowLevelButton after
    // this call.
    for (bool& shown : rows) shown = enabled;
    EnableBuyCancel(enabled);
  }
  void ShowLevelButton(int row, bool shown) override {
    // Rows outside 0 to 5 are ignored, here and in the two setters below, which keeps the fixed
    // arrays from being overrun.
    if (row >= 0 && row < 6) rows[row] = shown;
  }
  void SetLevelAmount(int row, int count) override {
    if (row >= 0 && row < 6) amounts[row] = count;
  }
  void SetLevelCost(int row, int32_t money) override {
    if (row >= 0 && row < 6) costs[row] = money;
  }
  void SetTotalCost(int32_t money) override { total = money; }
  void SetCurrentMoney(int32_t money) override { cash = money; }
  void SetUnitsLeft(int count) override { units_left = count; }
  void SetUnitsTotal(int count) override { units_total = count; }
  void RefreshMergeButtons() override {
    // Cleared before the early return, so a panel without a listener or board ends up with no
    // merge buttons rather than old ones.
    merge_buttons.clear();
    if (!listener || !board) return;
    for (Building* piece : model->GetDistrictById(district)->GetBuildings()) {
      BuildingViewInterface* view = board->GetBuildingView(piece->GetId());
      // IsBuilt is tested first, so the listener is asked only about built pieces; those it
      // accepts get a button.
      if (piece->IsBuilt() && listener->OnMergeCandidate(view)) merge_buttons.push_back(piece->GetId());
    }
  }
  // The bigger piece stands where the built one stood, with its rotation,
  // fixed in place and selected.
  void MergeInto(BuildingViewInterface* chosen, BuildingViewInterface* built) override {
    Note("merge " + N(built->GetBuildingId()) + " into " + N(chosen->GetBuildingId()));
    // The replaced piece joins the list too, so undoing the whole cart also reports it to the
    // listener.
    placed.push_back(built);
    const Building* old_piece = model->GetBuilding(built->GetBuildingId());
    Building* new_piece = model->GetBuilding(chosen->GetBuildingId());
    new_piece->SetRotation(old_piece->GetRotation());
    new_piece->SetPosition(old_piece->GetX(), old_piece->GetY());
    static_cast<FakeBuildingView*>(chosen)->movable = false;
    // The bigger piece has its final place by now, so the listener can work out the grid from the
    // model.
    if (listener) listener->OnRotate(chosen);
    current = chosen;
    if (listener) listener->OnBuildingSelected(chosen);
    mode = BuildViewInterface::kModeChoose;
  }
  void UndoMerge(BuildingViewInterface* merged, BuildingViewInterface* restored) override {
    Note("undo merge " + N(merged->GetBuildingId()) + " back to " + N(restored->GetBuildingId()));
    // Both pieces leave the list, so a later undo of the cart does not report them again. The
    // model is not moved here; putting the built piece back is the listener's work.
    Forget(merged);
    Forget(restored);
    if (listener) listener->OnRotate(restored);
    current = merged;
    if (listener) listener->OnBuildingSelected(merged);
    mode = BuildViewInterface::kModeChoose;
  }
  // The merge button beside the built piece.
  void PressMerge(BuildingViewInterface* built) {
    if (listener) listener->OnMerge(built);
    // The merge changes which pieces are candidates, so the list is rebuilt at once; the piece
    // just replaced should drop out.
    RefreshMergeButtons();
  }

  GameModel* model;
  bool rows[6] = {};
  int amounts[6] = {};
  int32_t costs[6] = {};
  // This and the fields below start at -1, so a test can tell a value never sent from a real 0.
  // The amounts and costs above start at 0 and cannot show that.
  int32_t total = -1;
  int32_t cash = -1;
  int units_left = -1;
  int units_total = -1;
  std::vector<int> merge_buttons;
};

class FakeBuildSpecialPanel : public FakeBuildPanel<BuildSpecialViewInterface> {
 public:
  explicit FakeBuildSpecialPanel(ViewLog* log) : FakeBuildPanel(log, "special") {}
  void EnableButtons(bool enabled) override {
    Note(enabled ? "buttons on" : "buttons off");
    // Sets all three together; a single button is then changed through its own Show method.
    stadium = skyscraper = tower = enabled;
    EnableBuyCancel(enabled);
  }
  void ShowSkyscraperButton(bool shown) override { skyscraper = shown; }
  void ShowStadiumButton(bool shown) override { stadium = shown; }
  void ShowTowerButton(bool shown) override { tower = shown; }
  void SetStadiumCost(int32_t money) override { stadium_cost = money; }
  void SetTotalCost(int32_t money) override { total = money; }
  bool stadium = false;
  bool skyscraper = false;
  bool tower = false;
  int32_t stadium_cost = -1;
  int32_t total = -1;
};

class FakeBuildHazardPanel : public FakeBuildPanel<BuildHazardViewInterface> {
 public:
  explicit FakeBuildHazardPanel(ViewLog* log) : FakeBuildPanel(log, "hazard") {}
  void EnableButtons(bool enabled) override {
    Note(enabled ? "buttons on" : "buttons off");
    // Reaches only types that already have an entry, which ShowTypeButton creates. Before the
    // first such call the map is empty and nothing is switched.
    for (auto& [type, shown] : buttons) shown = enabled;
    EnableBuyCancel(enabled);
  }
  void ShowTypeButton(int type, bool shown) override { buttons[type] = shown; }
  void SetAmount(int count) override { amount = count; }
  // Reading a type with the index operator adds it as false, so a type never shown reads as
  // hidden.
  std::map<int, bool> buttons;
  int amount = -1;
};

// The presenters' fixture with a fake board: the screen starts its game
// (which makes the board), then gets a fresh game that nothing runs, so
// that only the commands a test makes change it.
class BoardPresenterTest : public PresenterTest {
 protected:
  void SetUp() override {
    PresenterTest::SetUp();
    // Must be set before OpenBoardGame starts the game, since each board takes the log in its
    // constructor.
    FakeBuildBoard::log = &log_;
    BoardViewInterface::SetFactory(&FakeBuildBoard::Make);
  }
  void TearDown() override {
    FakeBuildBoard::log = nullptr;
    PresenterTest::TearDown();
  }
  void OpenBoardGame(const std::vector<SeatKind>& seats) {
    controller_ = SetGame(SimulatorGame(seats));
    // Fatal assertions leave only this function, so a caller has to check HasFatalFailure before
    // it uses the screen or the board.
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    screen_->StartGame();
    controller_->SetModel(SimulatorGame(seats), false);
    // Attached a second time because SetModel has replaced the game the screen was attached to.
    screen_->AttachController();
    // Read only after the swap; a pointer taken earlier would belong to the first game.
    model_ = controller_->GetModel();
    views_.FillIn(screen_->GetViews());
    model_->SetCurrentPlayerId(0);
    board_ = FakeBuildBoard::last;
    ASSERT_NE(board_, nullptr);
  }
  // Matches a whole log line, including the name of the view: Note("fade 1") on the board is found
  // as "board fade 1", not as "fade 1".
  bool Logged(const std::string& call) const { return std::find(log_.begin(), log_.end(), call) != log_.end(); }

  FakeBuildBoard* board_ = nullptr;
};
