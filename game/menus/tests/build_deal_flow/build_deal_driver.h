#pragma once
// The human seat's hands on the build panel and on the deal screen, by
// mouse events through the window manager, one step a frame:
// - an ordinary or free build: a click on the row of a type the seat can
//   pay and place, the mouse moved to a district cell where the piece fits
//   (the board's own cell-to-screen positions, followed until the camera
//   stands still), a click that drops it, Buy (and the spending dialog's
//   yes); with nothing to build, Cancel;
// - an offer the seat opens: each side's items by its add button and the
//   picker's icon, the cash by the counter buttons, then Offer; or Cancel.
// What the seat gives is decided by the RecordingPolicy (its offer) or
// here (its build: the types it can pay and place, taken in turn) and
// written down for the playback.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"
#include "game/rules/board_tables.h"
#include "game/rules/deal_offer.h"

class Building;
class BuildNormalView;
class GameModel;
class Command;
class DealDialog;
class GameWindow;
class Player;
class QMBuildPanelCommand;
class QMDealCommand;
class QMGameController;
class RecordingPolicy;
class TWindow;
class TWindowManager;

class BuildDealDriver {
 public:
  BuildDealDriver(TWindowManager* manager, GameWindow* screen, QMGameController* controller, RecordingPolicy* policy,
                  int seat);

  // Whether the command is one this driver answers.
  bool Takes(Command* command) const;
  // One step of the build or offer open now; call before each frame.
  void BeforeFrame();

  const std::string& GetFault() const { return fault_; }
  const std::vector<std::string>& GetActions() const { return actions_; }
  int CountBuys() const { return buys_; }
  int CountOffers() const { return offers_; }

 private:
  enum class Step { kStart, kChosen, kMoving, kDropped, kBought, kDone };
  // One click of the offer's plan: the side's panel and the button; an add
  // button is the first one shown.
  struct Press {
    int side;
    std::string name;
  };

  void StepBuild(QMBuildPanelCommand* build);
  void StepOffer(QMDealCommand* deal);
  // The build's type: a row the seat can pay and place a piece of, in turn
  // over the builds; -1 for none.
  int ChooseRow(QMBuildPanelCommand* build);
  // The free cell nearest the district's anchor where the piece fits as it
  // is turned; false when none.
  bool NearestPlace(const GameModel& model, int district_id, const Building& piece, CityCell* out) const;
  // A screen point the board maps back to the cell; false when none.
  bool CellPoint(const CityCell& cell, TVec2* point) const;
  void Begin(const Command* command);
  // Where the build stands, for a fault's report.
  std::string StateText() const;

  void MoveTo(TPoint point);
  void PressAt(TPoint point);
  bool ClickWindow(TWindow* window, const std::string& what);
  DealDialog* PanelOf(const Player* player) const;
  Player* SeatPlayer() const;
  void Did(const std::string& what);
  void Fail(const std::string& why);

  TWindowManager* manager_;
  GameWindow* screen_;
  QMGameController* controller_;
  RecordingPolicy* policy_;
  int seat_;

  // The question followed and how far its answer has gone.
  const Command* current_ = nullptr;
  Step step_ = Step::kStart;
  int frames_in_step_ = 0;
  CityCell target_{-1, -1};
  TPoint last_point_{-1, -1};
  std::vector<Press> presses_;
  size_t next_press_ = 0;
  // The offer being clicked onto the table.
  DealOfferPair expected_;

  int builds_seen_ = 0;
  int buys_ = 0;
  int offers_ = 0;
  std::string fault_;
  std::vector<std::string> actions_;
};
