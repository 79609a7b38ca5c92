#pragma once
// QMBuildPanelCommand: what the build presenters share. A human builds on
// one district through a build panel: the board zooms in on the district,
// the panel opens once the zoom has arrived, every piece chosen enters the
// transaction cart and is placed on the city grid through the panel's
// reports, and the buy (EndChoice: the cart stands) or the cancel
// (BeginChoice: the cart is emptied, the choice abandoned) closes the panel;
// the command ends when the board has zoomed out again. A computer player
// never sees the panel: the controller's ComputerChoicePolicy fills and
// commits the cart, or gives the build up when its decision leaves the
// cart empty.
//
// Wait states: 1 zooming in -> the panel open (interactive; 3 for the
// normal build, 0 for the others) -> 4 closing -> 2 zooming out -> done.
// The panel's reports are heard only while it is interactive, and during
// the commit's and the cancel's own undo; later ones (a stray click after
// the buy) change nothing.
//
// While a piece stands on a place it may not take (overlapping another
// piece or off the district) it is tinted blocked and the buy button
// stays hidden.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/board_tables.h"
#include "game/rules/building_choice_command.h"
#include "game/rules/choice_policy.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/dialog_interfaces.h"

class Advisor;
class Building;
class QMGameController;

class QMBuildPanelCommand : public BuildingChoiceCommand, public BuildListener, public GenericDialogListener {
 public:
  static constexpr int kZoomingIn = 1;
  static constexpr int kZoomingOut = 2;
  static constexpr int kClosing = 4;

  // Clears the panel's and the dialog's listener slots that still hold it.
  ~QMBuildPanelCommand() override;

  bool HasAIPhases() const override { return true; }
  // The controller's policy answers, as in the simulator.
  bool UpdateAI() override;
  bool UpdateHuman() override;
  // The player panels and the advisor come back, the card hides, the board
  // is unfaded and the dialog's listener cleared.
  bool EndHuman() override;
  void Notify() override {}

  // [Reports shared by the panels]
  void OnCancel() override;
  void OnBuildingSelected(BuildingViewInterface* view) override;
  void OnBuildingPlaced(BuildingViewInterface* view) override;
  void OnDestroy(BuildingViewInterface* view) override;
  void OnChoiceDropped(BuildingViewInterface* view) override;
  void OnRotate(BuildingViewInterface* view) override;
  void OnBuildingLifted(BuildingViewInterface* view) override;
  // 0 confirms the spending and commits; 1 shows the buy button again.
  void OnDialogResult(int button) override;

  int GetWaitState() const { return wait_state_; }
  int GetDistrictId() const { return district_id_; }
  bool IsBlocked() const { return blocked_; }

 protected:
  // open_state: the interactive wait state of the presenter's panel.
  QMBuildPanelCommand(QMGameController* controller, int kind, uint32_t offered_types, int open_state);

  // The presenter's panel; null when the screen has none.
  virtual BuildViewInterface* GetPanel() const = 0;
  // Opens the panel on the board, the zoom and the district (the shared
  // open step then binds it and refreshes).
  virtual void OpenPanel(BuildViewInterface* panel);
  // The panel's type buttons on or off.
  virtual void EnableTypeButtons(bool enabled) = 0;
  // Runs after a confirmed commit (the free build's log line).
  virtual void AfterCommit() {}

  const PresenterFrame& Frame() const { return frame_; }
  // The current player has no computer player (the hints are his).
  bool IsHumanTurn() const;
  bool IsInteractive() const { return wait_state_ == open_state_; }
  // Reports are acted on.
  bool IsListening() const { return IsInteractive() || undoing_; }

  // Human phases: the district is the first selected one; without it, or
  // without a panel to show, the build is given up at once (no zoom).
  // Otherwise the player panels hide, the district card shows the
  // district at card_position and the board zooms in on the district,
  // fading the others. False when given up.
  bool ZoomIn(const TPoint& card_position);
  // What the zoom keeps the district's cells clear of: the card's page, the
  // advisor and the panel's paper, and room for a piece's buttons.
  BoardZoom::KeptClear KeptClear(const Advisor* advisor) const;
  // Sets or clears this presenter as the generic dialog's listener.
  void ListenToDialog(bool listen);

  // The buy, confirmed: the panel forgets its choices, the cart stands.
  void Commit();
  // The panel takes its pieces off the board, the cart is emptied.
  void Cancel();
  // The buy: the human confirms a spending beyond his means first (the
  // dialog answers later), otherwise the commit runs.
  void Buy(bool ask_confirmation);

  // Tints every piece of the panel blocked or free by the city grid.
  void MarkBlockedPieces();
  // The buy button shows exactly when the cart holds something, the panel
  // chooses (no piece follows the mouse) and no piece is blocked.
  void ApplyBuyButtonRule();
  // The first free piece of the type starts following the mouse and
  // enters the cart; nothing when the pool has none left.
  void ChoosePiece(int building_type);
  // Whether a piece of the type had room on the district when the panel
  // opened. The rules offer a district where any offered type fits, so a
  // panel offers a type's button only where its piece can stand.
  bool HasRoomFor(int building_type) const { return (types_with_room_ & TypeBit(building_type)) != 0; }
  // The panel's line naming the offered types of first..last still in the
  // pool that have no room on the district; empty when every one has.
  TString NoRoomText(int first_type, int last_type) const;

  Building* PieceOf(const BuildingViewInterface* view) const;
  // Clears the bound panel's listener slot while it still holds this.
  void ReleasePanel();
  BoardZoom* Zoom() const;

 private:
  uint32_t TypesWithRoom() const;

  PresenterFrame frame_;
  const int open_state_;
  int wait_state_ = kZoomingIn;
  int district_id_ = -1;
  // Found on the city grid as the panel opened, without moving a piece:
  // the offered types that fit on the district.
  uint32_t types_with_room_ = 0;
  bool blocked_ = false;
  // The commit's or the cancel's undo is reporting.
  bool undoing_ = false;
  // The panel whose listener this presenter is (to clear it once).
  BuildViewInterface* bound_panel_ = nullptr;
  ChoicePoll poll_;
};
