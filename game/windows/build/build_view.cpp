#include "game/windows/build/build_view.h"

#include <algorithm>

#include "engine/foundation/event.h"
#include "engine/foundation/trace_log.h"
#include "engine/windows/window_script.h"
#include "game/base/sound_bank.h"
#include "game/rules/building.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/board_zoom.h"

// Sections: [Life] [Mode and selection] [Buttons] [Mouse] [Placement]
// [Script functions] [Undo]

namespace {

constexpr const char* kBuildRotateLeftName = "Btn_RotateLeft";
constexpr const char* kBuildRotateRightName = "Btn_RotateRight";
constexpr const char* kBuildDestroyName = "Btn_Destroy";
constexpr const char* kBuildBuyName = "Btn_Buy";
constexpr const char* kBuildCancelName = "Btn_Cancel";

// Where the placement buttons stand beside a piece's screen point.
constexpr int kBuildRotateLeftOffset = -50;
constexpr int kBuildDestroyOffset = -15;
constexpr int kBuildRotateRightOffset = 25;

TVec2 ScreenVec(TPoint point) { return TVec2(static_cast<float>(point.x), static_cast<float>(point.y)); }

}  // namespace

bool IsBuiltPiece(const BuildingViewInterface* view) {
  const Building* piece = view ? view->GetBuilding() : nullptr;
  return piece != nullptr && piece->IsBuilt();
}

// [Life]

BuildView::BuildView() = default;

// The script functions go with bindings_ (a newer panel's names stay).
BuildView::~BuildView() = default;

void BuildView::Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) {
  if (open_) return;
  // The placement functions always act on the panel opened last.
  bindings_.RemoveAll();
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnBuildButtonBuy", this, &BuildView::OnBuildButtonBuy);
    bindings_.Add(L, "OnBuildButtonCancel", this, &BuildView::OnBuildButtonCancel);
    bindings_.Add(L, "OnBuildButtonRotateLeft", this, &BuildView::OnBuildButtonRotateLeft);
    bindings_.Add(L, "OnBuildButtonRotateRight", this, &BuildView::OnBuildButtonRotateRight);
    bindings_.Add(L, "OnBuildButtonDestroy", this, &BuildView::OnBuildButtonDestroy);
  }
  Show();
  FindButtons();
  current_ = nullptr;
  ShowPlacementButtons(false);
  open_ = true;
  board_ = board;
  zoom_ = zoom;
  district_ = district_id;
  if (!board_) TraceLog("%s: opened without a board\n", GetClassName());
  // The district whole in the middle, between the card and the panel, at
  // the point its zoom aimed for; the view then holds still, so that a
  // piece's buttons stay where the pointer goes.
  if (zoom_) zoom_->FrameDistrict(district_, zoom_->GetFramePoint());
}

void BuildView::Close() {
  Hide();
  open_ = false;
}

void BuildView::ReleaseBoard() {
  Close();
  board_ = nullptr;
  zoom_ = nullptr;
  current_ = nullptr;
  placed_.clear();
  mode_ = kModeChoose;
}

TWindow* BuildView::FindChild(const char* name) const {
  // The lookup walks the children without changing them.
  TWindow* child = const_cast<BuildView*>(this)->TWindow::FindChild(name, -1);
  if (!child) TraceLog("%s: no child \"%s\"\n", GetClassName(), name);
  return child;
}

void BuildView::FindButtons() {
  const char* const names[kButtonCount] = {kBuildRotateLeftName, kBuildRotateRightName, kBuildDestroyName,
                                           kBuildBuyName, kBuildCancelName};
  for (int i = 0; i < kButtonCount; ++i) buttons_[i] = FindChild(names[i]);
}

void BuildView::ReportType(int building_type) {
  if (listener_) listener_->OnBuildingTypeChosen(building_type);
}

void BuildView::ShowChild(TWindow* child, bool shown) {
  if (!child) return;
  if (shown) {
    child->Show();
  } else {
    child->Hide();
  }
}

// [Mode and selection]

void BuildView::SetMode(int mode) {
  if (mode != kModeChoose && mode != kModePlace) {
    TraceLog("%s: mode %d ignored\n", GetClassName(), mode);
    return;
  }
  mode_ = mode;
  if (mode_ == kModePlace) ShowPlacementButtons(false);
}

void BuildView::SetBuilding(BuildingViewInterface* view) {
  if (!view) {
    TraceLog("%s: no piece to place\n", GetClassName());
    return;
  }
  if (std::find(placed_.begin(), placed_.end(), view) != placed_.end()) {
    TraceLog("%s: piece %d handed twice\n", GetClassName(), view->GetBuildingId());
    return;
  }
  current_ = view;
  // A fresh piece moves, also one a merge had fixed before it went back to
  // the pool.
  view->SetMovable(true);
  if (mode_ == kModeChoose && !IsBuiltPiece(view)) {
    ShowPlacementButtons(true);
    PlaceButtons();
  } else {
    ShowPlacementButtons(false);
  }
  view->SetVisible(true);
  if (board_) board_->AddBuildingSprites(view);
  placed_.push_back(view);
  SetMode(kModePlace);
}

void BuildView::SelectBuilding(BuildingViewInterface* view) {
  current_ = view;
  if (view && mode_ == kModeChoose && !IsBuiltPiece(view)) {
    ShowPlacementButtons(true);
    PlaceButtons();
  } else {
    ShowPlacementButtons(false);
  }
}

// [Buttons]

void BuildView::ShowBuyButton(bool shown) { ShowChild(buttons_[kBuy], shown); }

void BuildView::ShowCancelButton(bool shown) { ShowChild(buttons_[kCancel], shown); }

void BuildView::EnableBuyCancel(bool enabled) {
  ShowBuyButton(enabled);
  ShowCancelButton(enabled);
}

void BuildView::ShowPlacementButtons(bool shown) {
  const Building* piece = current_ ? current_->GetBuilding() : nullptr;
  const bool turns = shown && piece != nullptr && piece->CountRotations() > 1;
  ShowChild(buttons_[kRotateLeft], turns);
  ShowChild(buttons_[kRotateRight], turns);
  ShowChild(buttons_[kDestroy], shown);
}

void BuildView::PlaceButtons() {
  if (!current_ || !board_) return;
  const TVec2 q = board_->GetBuildingScreenPosition(current_);
  const int x = static_cast<int>(q.x);
  const int y = static_cast<int>(q.y);
  if (TWindow* left = buttons_[kRotateLeft]) left->SetPosition(x + kBuildRotateLeftOffset, y);
  if (TWindow* destroy = buttons_[kDestroy]) destroy->SetPosition(x + kBuildDestroyOffset, y);
  if (TWindow* right = buttons_[kRotateRight]) right->SetPosition(x + kBuildRotateRightOffset, y);
}

// [Mouse]

bool BuildView::OnMouseDown(TPoint point) {
  ClientToScreen(point);
  if (mode_ == kModePlace) {
    Drop(ScreenVec(point));
  } else {
    Pick(ScreenVec(point));
  }
  return true;
}

bool BuildView::OnMouseButton(TPoint point, int code) {
  (void)point;
  if (mode_ != kModePlace || code != kRightButtonDown) return false;
  // A silent turn; the listener still hears it, so that the grid takes the
  // new footprint.
  Rotate(-1);
  return true;
}

bool BuildView::OnMouseMove(TPoint point) {
  ClientToScreen(point);
  const TVec2 p = ScreenVec(point);
  if (mode_ == kModePlace) TrackPlacement(p);
  PlaceButtons();
  return true;
}

// [Placement]

void BuildView::TrackPlacement(const TVec2& point) {
  BuildingViewInterface* view = current_;
  if (!view || !board_) {
    TraceLog("%s: place mode without %s\n", GetClassName(), view ? "a board" : "a piece");
    return;
  }
  if (PlaceAt(point)) return;
  if (!view->IsFloating()) {
    board_->AddBuildingSprites(view);
    board_->DetachBuildingView(view, district_);
    Notify(&BuildListener::OnBuildingLifted, view);
  }
  view->FollowPoint(board_->ScreenToWorld(point));
  view->SetVisible(true);
}

bool BuildView::PlaceAt(const TVec2& point) {
  BuildingViewInterface* view = current_;
  Building* piece = view->GetBuilding();
  if (!piece || !board_->CanPlaceBuilding(point, view, district_)) return false;
  const CityCell cell = board_->WorldToDistrictCell(board_->ScreenToWorld(point));
  piece->SetPosition(cell.x, cell.y);
  if (view->IsFloating()) {
    board_->RemoveFloatingSprites(view);
    board_->AttachBuildingView(piece->GetId(), district_);
  }
  view->Relayout();
  Notify(&BuildListener::OnRotate, view);
  return true;
}

void BuildView::Drop(const TVec2& point) {
  BuildingViewInterface* view = current_;
  if (!view || !board_) {
    TraceLog("%s: drop without %s\n", GetClassName(), view ? "a board" : "a piece");
    return;
  }
  if (!board_->CanPlaceBuilding(point, view, district_)) return;
  // The piece goes where the press is, also when no move brought it there
  // first (it may float, or stand where it was left).
  const CityCell cell = board_->WorldToDistrictCell(board_->ScreenToWorld(point));
  const Building* piece = view->GetBuilding();
  if (view->IsFloating() || !piece || piece->GetX() != cell.x || piece->GetY() != cell.y) PlaceAt(point);
  SetMode(kModeChoose);
  SelectBuilding(view);
  Notify(&BuildListener::OnBuildingPlaced, view);
}

void BuildView::Pick(const TVec2& point) {
  if (!board_) return;
  const std::vector<BuildingViewInterface*> hits = board_->FindBuildingViewsAt(point, district_);
  if (hits.empty()) return;
  BuildingViewInterface* chosen = hits.front();
  // A built piece under an unbuilt one: the unbuilt one is meant.
  if (IsBuiltPiece(chosen) && hits.size() > 1) {
    const auto unbuilt = std::find_if(hits.begin(), hits.end(), [](auto* hit) { return hit && !IsBuiltPiece(hit); });
    if (unbuilt != hits.end()) chosen = *unbuilt;
  }
  if (!chosen) return;
  SelectBuilding(chosen);
  SetMode(!IsBuiltPiece(chosen) && chosen->IsMovable() ? kModePlace : kModeChoose);
  Notify(&BuildListener::OnBuildingSelected, chosen);
}

void BuildView::Rotate(int step) {
  BuildingViewInterface* view = current_;
  Building* piece = view ? view->GetBuilding() : nullptr;
  if (!piece || piece->IsBuilt() || !view->IsMovable()) return;
  view->SetRotation(step < 0 ? piece->GetPreviousRotation() : piece->GetNextRotation());
  Notify(&BuildListener::OnRotate, view);
}

void BuildView::Notify(void (BuildListener::*report)(BuildingViewInterface*), BuildingViewInterface* view) {
  if (listener_) (listener_->*report)(view);
}

// [Script functions]

void BuildView::OnBuildButtonBuy() {
  if (!listener_) return;
  listener_->OnBuy();
  ShowBuyButton(false);
}

void BuildView::OnBuildButtonCancel() {
  if (listener_) listener_->OnCancel();
}

void BuildView::OnBuildButtonRotateLeft() {
  PlaySound(kRotateSound);
  Rotate(-1);
}

void BuildView::OnBuildButtonRotateRight() {
  PlaySound(kRotateSound);
  Rotate(+1);
}

void BuildView::OnBuildButtonDestroy() {
  BuildingViewInterface* view = current_;
  if (!view || IsBuiltPiece(view)) return;
  TakeOffBoard(view);
  const auto it = std::find(placed_.begin(), placed_.end(), view);
  if (it != placed_.end()) placed_.erase(it);
  view->SetRotation(kRotationNorth);
  view->SetState(BuildingViewInterface::kTintNormal);
  Notify(&BuildListener::OnDestroy, view);
  current_ = nullptr;
  ShowPlacementButtons(false);
  SetMode(kModeChoose);
}

// [Undo]

void BuildView::StopFloating(BuildingViewInterface* view) {
  if (board_ && view->IsFloating()) board_->RemoveFloatingSprites(view);
}

void BuildView::TakeOffBoard(BuildingViewInterface* view) {
  if (!board_) return;
  // A piece in hand is drawn from the board's floating list: it leaves it
  // too, or a piece chosen again would be drawn twice.
  StopFloating(view);
  board_->DetachBuildingView(view, district_);
}

void BuildView::UndoAllPlaced() {
  // Merged pieces first, so that the listener puts back the pieces they
  // replaced (which leave the list as they come back).
  UndoStandingMerges();
  // The listener may change the list; the front is taken afresh each time.
  while (!placed_.empty()) {
    BuildingViewInterface* view = placed_.front();
    TakeOffBoard(view);
    placed_.erase(placed_.begin());
    Notify(&BuildListener::OnDestroy, view);
  }
  SetMode(kModeChoose);
}

void BuildView::UndoAllChoices() {
  while (!placed_.empty()) {
    BuildingViewInterface* view = placed_.front();
    StopFloating(view);
    placed_.erase(placed_.begin());
    Notify(&BuildListener::OnChoiceDropped, view);
  }
  SetMode(kModeChoose);
}
