#pragma once
// The build panels: the normal, special and railroad build panels and the
// hazard, earthquake and planning-permission panels, with the building
// views on the board. The building presenters listen to the panels.
#include <cstdint>
#include <vector>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"

class BoardViewInterface;
class Building;
class BoardZoom;
class BuildingViewInterface;

// What a build panel reports; every operation does nothing by default.
// All but the first three take the building view concerned.
class BuildListener {
 public:
  virtual ~BuildListener() = default;
  // A building-type button of a panel was pressed.
  virtual void OnBuildingTypeChosen(int code) { (void)code; }
  virtual void OnBuy() {}
  virtual void OnCancel() {}
  // A merge button beside the built piece was pressed.
  virtual void OnMerge(BuildingViewInterface* built) { (void)built; }
  virtual void OnBuildingSelected(BuildingViewInterface* view) { (void)view; }
  // Dropped on a valid cell.
  virtual void OnBuildingPlaced(BuildingViewInterface* view) { (void)view; }
  virtual void OnDestroy(BuildingViewInterface* view) { (void)view; }
  // Forgotten by the panel, left on the board.
  virtual void OnChoiceDropped(BuildingViewInterface* view) { (void)view; }
  // Turned or moved.
  virtual void OnRotate(BuildingViewInterface* view) { (void)view; }
  // Left valid ground and floats again.
  virtual void OnBuildingLifted(BuildingViewInterface* view) { (void)view; }
  // Whether the built piece may be merged into (asked when the merge
  // buttons are rebuilt).
  virtual bool OnMergeCandidate(BuildingViewInterface* built) {
    (void)built;
    return false;
  }
};

// What every build panel offers. The panels' own interfaces derive from
// it virtually, so that a panel class can inherit its implementation from
// the panels' common base.
class BuildViewInterface {
 public:
  // Modes: 0 choose (pick placed pieces), 1 place (the current piece follows
  // the mouse).
  static constexpr int kModeChoose = 0;
  static constexpr int kModePlace = 1;

  virtual ~BuildViewInterface() = default;

  // Not owned; null detaches (every report is then skipped).
  virtual void SetListener(BuildListener* listener) = 0;
  virtual BuildListener* GetListener() const = 0;
  virtual void Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual int GetMode() const = 0;
  virtual void SetMode(int mode) = 0;
  // A freshly chosen piece starts following the mouse.
  virtual void SetBuilding(BuildingViewInterface* view) = 0;
  virtual void SelectBuilding(BuildingViewInterface* view) = 0;
  virtual void ShowBuyButton(bool shown) = 0;
  virtual void ShowCancelButton(bool shown) = 0;
  virtual void EnableBuyCancel(bool enabled) {
    ShowBuyButton(enabled);
    ShowCancelButton(enabled);
  }
  // Takes every placed piece off the board / forgets them.
  virtual void UndoAllPlaced() = 0;
  virtual void UndoAllChoices() = 0;
  // The pieces handed to the panel (and the built ones merged away) since
  // the last undo, in their order.
  virtual std::vector<BuildingViewInterface*> GetPlacedViews() const = 0;
};

class BuildNormalViewInterface : public virtual BuildViewInterface {
 public:
  virtual void EnableButtons(bool enabled) = 0;
  // Rows 0..5: residential 1..3, industrial 1..3.
  virtual void ShowLevelButton(int row, bool shown) = 0;
  virtual void SetLevelAmount(int row, int count) = 0;
  virtual void SetLevelCost(int row, int32_t money) = 0;
  virtual void SetTotalCost(int32_t money) = 0;
  virtual void SetCurrentMoney(int32_t money) = 0;
  virtual void SetUnitsLeft(int count) = 0;
  virtual void SetUnitsTotal(int count) { (void)count; }
  // The merge button beside a built piece.
  virtual void ShowMergeButton(BuildingViewInterface* built, bool shown) {
    (void)built;
    (void)shown;
  }
  virtual void RefreshMergeButtons() {}
  // The chosen piece replaces the built one, where it stood; the merged
  // piece goes and the one it replaced comes back.
  virtual void MergeInto(BuildingViewInterface* chosen, BuildingViewInterface* built) {
    (void)chosen;
    (void)built;
  }
  virtual void UndoMerge(BuildingViewInterface* merged, BuildingViewInterface* restored) {
    (void)merged;
    (void)restored;
  }
};

class BuildSpecialViewInterface : public virtual BuildViewInterface {
 public:
  virtual void EnableButtons(bool enabled) = 0;
  virtual void ShowSkyscraperButton(bool shown) = 0;
  virtual void ShowStadiumButton(bool shown) = 0;
  virtual void ShowTowerButton(bool shown) = 0;
  virtual void SetSkyscraperAmount(int count) { (void)count; }
  virtual void SetStadiumAmount(int count) { (void)count; }
  virtual void SetTowerAmount(int count) { (void)count; }
  virtual void SetSkyscraperCost(int32_t money) { (void)money; }
  virtual void SetStadiumCost(int32_t money) { (void)money; }
  virtual void SetTowerCost(int32_t money) { (void)money; }
  virtual void SetTotalCost(int32_t money) { (void)money; }
  virtual void SetCurrentMoney(int32_t money) { (void)money; }
};

// The hazard, earthquake and planning-permission panels: choose a piece
// type by its button, then place (or pick) it.
class BuildHazardViewInterface : public virtual BuildViewInterface {
 public:
  virtual void EnableButtons(bool enabled) = 0;
  // The button of a piece type (10..17) shown or hidden.
  virtual void ShowTypeButton(int building_type, bool shown) = 0;
  virtual void SetAmount(int amount) { (void)amount; }
  // The line naming the kinds that have no room on the district; empty
  // when every kind has.
  virtual void ShowNoRoom(const TString& text) { (void)text; }
};

// The earthquake's panel: one button per hazard type (14..17), each with
// the count of its pieces left.
class EarthquakeViewInterface : public BuildHazardViewInterface {
 public:
  virtual void SetParams(int building_type, int count) = 0;
};

// The planning-permission panel: a bonus type (10..13) and a hazard type
// (14..17) on offer, each recorded once per turn (an earlier choice stays
// unless forced; -1 records none), with its name and count.
class PlanningPermissionViewInterface : public BuildHazardViewInterface {
 public:
  virtual void SetBonusChoice(int building_type, bool force) = 0;
  virtual void SetHazardChoice(int building_type, bool force) = 0;
  virtual int GetBonusChoice() const = 0;
  virtual int GetHazardChoice() const = 0;
  virtual void SetBonusAmount(int count) = 0;
  virtual void SetHazardAmount(int count) = 0;
  virtual void SetBonusDescription(const TString& text) = 0;
  virtual void SetHazardDescription(const TString& text) = 0;
};

// The building view of one piece on the board.
class BuildingViewInterface {
 public:
  // States: 0..2 tints (normal, blocked, free), 3 construction, 4
  // demolition.
  static constexpr int kTintNormal = 0;
  static constexpr int kTintBlocked = 1;
  static constexpr int kTintFree = 2;
  static constexpr int kConstruct = 3;
  static constexpr int kDemolish = 4;

  virtual ~BuildingViewInterface() = default;
  // The piece's id in the model's pool (0..79).
  virtual int GetBuildingId() const = 0;
  virtual void SetState(int state) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // False for a piece made by a merge: it stays where the merge put it.
  virtual bool IsMovable() const = 0;
  virtual void SetFaded(bool faded) { (void)faded; }
  virtual void SetHighlighted(bool highlighted) { (void)highlighted; }
  // A construction or demolition still plays.
  virtual bool IsAnimating() const { return false; }

  // [Placement] what a build panel reads and changes while the player
  // places the piece; an unbound view gives null and ignores the rest.
  virtual Building* GetBuilding() const { return nullptr; }
  virtual void SetMovable(bool movable) { (void)movable; }
  // Its parts hang at the mouse instead of standing on a district.
  virtual bool IsFloating() const { return false; }
  // The rotation a merge hands on to the piece that replaces this one.
  virtual int GetSavedRotation() const { return 0; }
  virtual void SetSavedRotation(int rotation) { (void)rotation; }
  virtual int GetRotation() const { return 0; }
  // Turns the piece and lays its parts out again.
  virtual void SetRotation(int rotation) { (void)rotation; }
  // Lays the parts out at the piece's cell.
  virtual void Relayout() {}
  virtual void SetVisible(bool visible) { (void)visible; }
  // Moves the parts to a world point (while floating).
  virtual void FollowPoint(const TVec2& world) { (void)world; }
};
