#pragma once
// BuildView: the common base of the five build panels (normal, special,
// hazard, earthquake, planning permission). The panel owns the placement
// interaction on one district: a chosen piece follows the mouse, snaps to
// the district cell under it when its whole footprint fits the district,
// is dropped with a click, can be picked up again, turned and destroyed;
// every step is reported to the presenter's BuildListener, which decides
// what it means for the transaction cart and tints the pieces. The panel
// changes nothing in the model but a piece's placement (x, y, rotation).
//
// The panel is a transparent 800 x 600 window over the board, laid out by
// "scripts/kestrane_game.lua" with the children "Btn_RotateLeft",
// "Btn_RotateRight", "Btn_Destroy", "Btn_Buy" and "Btn_Cancel". The five
// placement script functions ("OnBuildButtonBuy", "OnBuildButtonCancel",
// "OnBuildButtonRotateLeft", "OnBuildButtonRotateRight",
// "OnBuildButtonDestroy") are bound to the panel opened last.
//
// Main thread only.
#include <vector>

#include "engine/script/script_bindings.h"
#include "game/base/game_child_window.h"
#include "game/view_interfaces/build_view_interfaces.h"

class BoardViewInterface;
class BoardZoom;

// Whether the view shows a piece already standing on the board (not one
// still being placed); false for null.
bool IsBuiltPiece(const BuildingViewInterface* view);

class BuildView : public GameChildWindow, public virtual BuildViewInterface {
 public:
  static constexpr int kRotateSound = 90;

  BuildView();
  ~BuildView() override;

  const char* GetClassName() const override { return "BuildView"; }
  // The base is not registered as a window type: it has no factory of its
  // own and answers to its base's identity.
  bool IsKindOf(TWindowFactory class_id) const override { return GameChildWindow::IsKindOf(class_id); }

  bool OnMouseDown(TPoint point) override;
  bool OnMouseButton(TPoint point, int code) override;
  bool OnMouseMove(TPoint point) override;

  // BuildViewInterface.
  void SetListener(BuildListener* listener) override { listener_ = listener; }
  BuildListener* GetListener() const override { return listener_; }
  void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  int GetMode() const override { return mode_; }
  void SetMode(int mode) override;
  void SetBuilding(BuildingViewInterface* view) override;
  void SelectBuilding(BuildingViewInterface* view) override;
  void ShowBuyButton(bool shown) override;
  void ShowCancelButton(bool shown) override;
  void EnableBuyCancel(bool enabled) override;
  void UndoAllPlaced() override;
  void UndoAllChoices() override;
  std::vector<BuildingViewInterface*> GetPlacedViews() const override { return placed_; }
  // The board goes (the game screen closes its game): the panel closes and
  // forgets the board, the zoom and every piece view, which the board owns.
  virtual void ReleaseBoard();

  void ShowPlacementButtons(bool shown);
  void PlaceButtons();
  // Every show and hide of a child of a build panel goes through here; a
  // missing child is traced and ignored.
  void ShowChild(TWindow* child, bool shown);
  // The child of that name anywhere below the panel; null, and traced,
  // when the layout lacks it.
  TWindow* FindChild(const char* name) const;
  using TWindow::FindChild;
  // A kind button of a panel was pressed: the listener hears the type.
  void ReportType(int building_type);

  // The script functions.
  void OnBuildButtonBuy();
  void OnBuildButtonCancel();
  void OnBuildButtonRotateLeft();
  void OnBuildButtonRotateRight();
  void OnBuildButtonDestroy();

  BuildingViewInterface* GetCurrent() const { return current_; }
  int GetDistrictId() const { return district_; }
  BoardViewInterface* GetBoard() const { return board_; }
  BoardZoom* GetZoom() const { return zoom_; }

 protected:
  // The placed list, for the merges of the normal panel.
  std::vector<BuildingViewInterface*>& Placed() { return placed_; }
  void SetCurrent(BuildingViewInterface* view) { current_ = view; }
  // Reports a placement step of the piece to the listener, when there is
  // one.
  void Notify(void (BuildListener::*report)(BuildingViewInterface*), BuildingViewInterface* view);
  // Run first by UndoAllPlaced: a panel that merges reports its standing
  // merged pieces here, so that the pieces they replaced come back.
  virtual void UndoStandingMerges() {}
  // Finds the five buttons again (at each open of a closed panel, and by a
  // panel's post-initialisation); the mouse moves use what was found.
  void FindButtons();

 private:
  void TrackPlacement(const TVec2& point);
  // Stands the piece in hand on the cell under the point, attached to the
  // district, when it fits there; false (nothing changed) otherwise.
  bool PlaceAt(const TVec2& point);
  void Drop(const TVec2& point);
  // The piece's sprites leave the board's floating list (when it floats).
  void StopFloating(BuildingViewInterface* view);
  // The piece leaves the board: the floating list and its district.
  void TakeOffBoard(BuildingViewInterface* view);
  void Pick(const TVec2& point);
  // One step back (-1) or forward (+1) through the piece's rotations.
  void Rotate(int step);

  enum Button { kRotateLeft, kRotateRight, kDestroy, kBuy, kCancel, kButtonCount };
  TWindow* buttons_[kButtonCount] = {};

  int mode_ = kModeChoose;
  BuildListener* listener_ = nullptr;
  BoardViewInterface* board_ = nullptr;
  BoardZoom* zoom_ = nullptr;
  BuildingViewInterface* current_ = nullptr;
  std::vector<BuildingViewInterface*> placed_;
  int district_ = -1;
  bool open_ = false;
  TScriptBindings bindings_;
};
