#pragma once
// The presenters' fixture: the shipped game screen over a simulator game
// (its controller attached, the game not started, so that only the
// commands a test makes run), with recording fakes in every view. A test
// steps a command as the controller does, one 16 ms frame at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/window.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "game/view_interfaces/tests/support/recording_views.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

// A player panel that notes the presenters' calls as "panel<seat> <call>"
// and answers the taxi questions as told.
class RecordingPanel : public TWindow, public PlayerView2Interface {
 public:
  RecordingPanel(ViewLog* log, int seat) : log_(log), name_("panel" + std::to_string(seat)) {}

  int32_t GetCash() const override { return 0; }
  void SetCash(int32_t) override {}
  void SetActive(bool active) override { Note(active ? "active" : "inactive"); }
  void HideMover() override { Note("hide mover"); }
  bool ShowTaxiButton() override {
    Note("taxi shown");
    return holds_taxi;
  }
  void HideTaxiButton() override { Note("taxi hidden"); }
  bool TakeTaxiPressed() override {
    const bool pressed = taxi_pressed;
    taxi_pressed = false;
    return pressed;
  }
  void ShowDiceValues(int a, int b) override { Note("dice " + std::to_string(a) + std::to_string(b)); }
  void ShowRolledDice() override { Note("rolled dice"); }
  void HideDice() override { Note("hide dice"); }
  void ShowInterventionButton(bool shown) override { Note(shown ? "intervention button" : "no intervention button"); }
  void ShowGlow(bool shown) override { Note(shown ? "glow" : "no glow"); }
  void SetThumbnailsActive(bool active) override { Note(active ? "thumbnails on" : "thumbnails off"); }
  void ShowPart(int type) override { Note("show part " + std::to_string(type)); }
  void HidePart(int type) override { Note("hide part " + std::to_string(type)); }
  void HideInterventionIcon() override { Note("icon hidden"); }

  bool holds_taxi = false;
  bool taxi_pressed = false;

 private:
  void Note(const std::string& call) { log_->push_back(name_ + " " + call); }
  ViewLog* log_;
  std::string name_;
};

// A board that notes the presenters' calls as "board <call>".
class RecordingMoverBoard : public BoardViewInterface {
 public:
  static inline ViewLog* log = nullptr;
  static std::unique_ptr<BoardViewInterface> Make(GameModel*, std::shared_ptr<TickController>) {
    return std::make_unique<RecordingMoverBoard>();
  }

  bool ZoomIn(const TVec2&, float) override { return false; }
  bool ZoomOut(const TVec2&, float) override { return false; }
  void Pan(const TVec2&) override {}
  float GetZoom() const override { return 1.0f; }
  float GetZoomInStep() const override { return 1.0f; }
  float GetZoomOutStep() const override { return 1.0f; }
  CityCell GetDistrictAnchorCell(int) const override { return CityCell{0, 0}; }
  TVec2 DistrictCellToScreen(int, int) const override { return TVec2(0, 0); }
  void PlayPlayerMoverAnimation(int player, int kind) override {
    Note("mover " + std::to_string(player) + " kind " + std::to_string(kind));
  }
  void RemoveMover(int player) override { Note("remove mover " + std::to_string(player)); }
  void SetDistrictMortgaged(int district_id, bool mortgaged) override {
    Note("mortgaged " + std::to_string(district_id) + " " + std::to_string(mortgaged));
  }

 private:
  static void Note(const std::string& call) {
    if (log) log->push_back("board " + call);
  }
};

class PresenterTest : public GameScreenTest {
 protected:
  // seats: the game's seats (a computer player, or a human: kRandom).
  void OpenGame(std::vector<SeatKind> seats) {
    const int players = static_cast<int>(seats.size());
    OpenGame(SimulatorGame(std::move(seats)), players);
  }
  // resumed: the game starts at its checkpoint (the controller's Start).
  void OpenGame(std::unique_ptr<GameModel> game, int players, bool resumed = false) {
    controller_ = SetGame(std::move(game), resumed);
    model_ = controller_->GetModel();
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    views_.FillIn(screen_->GetViews());
    TWindow* holder = screen_->FindChild("playerpanels", -1);
    ASSERT_NE(holder, nullptr);
    // A child added goes before the others: the last seat first.
    panels_.assign(static_cast<size_t>(players), nullptr);
    for (int seat = players - 1; seat >= 0; --seat) {
      panels_[static_cast<size_t>(seat)] = new RecordingPanel(&log_, seat);
      holder->AddChild(panels_[static_cast<size_t>(seat)], false);
    }
    screen_->BindPlayerPanels();
    RecordingMoverBoard::log = &log_;
    BoardViewInterface::SetFactory(&RecordingMoverBoard::Make);
    screen_->CreateBoardView();
    model_->SetCurrentPlayerId(0);
    // The hints show: the advisor is on.
    if (Advisor* advisor = screen_->GetAdvisor()) advisor->SetEnabled(true);
    log_.clear();
  }
  void TearDown() override {
    RecordingMoverBoard::log = nullptr;
    GameScreenTest::TearDown();
  }
  // Hints offered and shown so far.
  int Hints() const { return screen_->GetAdvisor() ? screen_->GetAdvisor()->GetMessageCount() : 0; }
  // The calls noted that contain the text.
  std::vector<std::string> Calls(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& call : log_) {
      if (call.find(text) != std::string::npos) found.push_back(call);
    }
    return found;
  }
  bool Called(const std::string& call) const {
    return std::find(log_.begin(), log_.end(), call) != log_.end();
  }
  // One frame of the controller's clock (elapsed ms; the game is not
  // running, so only the clock moves), then a step of the command; its
  // phase.
  int StepFrame(Command* command, uint32_t elapsed_ms = 16) {
    controller_->Update(elapsed_ms);
    return Command::Step(command);
  }
  // Frames until the command is done (at most limit); the frames stepped.
  int RunToDone(Command* command, int limit = 10000) {
    int frames = 0;
    while (!command->IsDone() && frames < limit) {
      StepFrame(command);
      ++frames;
    }
    return frames;
  }
  Player* P(int seat) const { return model_->GetPlayer(seat); }
  std::vector<std::string> History() const {
    const auto& entries = model_->GetData()->history_entry();
    return {entries.begin(), entries.end()};
  }

  ViewLog log_;
  RecordingViews views_{&log_};
  // Owned by the screen's window tree.
  std::vector<RecordingPanel*> panels_;
  QMGameController* controller_ = nullptr;
  GameModel* model_ = nullptr;
  GameWindow* screen_ = nullptr;
};
