/*
 * Turns mouse events and selector callbacks into zoom, cursor and card changes, choosing by the
 * zoom's current state. Entering a district fills the card and records the id; later moves report
 * the hover to the tooltip controller, and PlaceDistrictCard positions and ticks it. Clicking a
 * district or space starts a zoom, and a press once zoomed in undoes it. The last pointer position
 * and the two district ids are the state these steps share.
 */
#include "game/board/board_hud_controller.h"

#include "engine/windows/window.h"
#include "game/base/cursor_mode.h"
#include "game/base/tooltip.h"
#include "game/view_interfaces/board_hud_host.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/view_interfaces/district_card_interface.h"

BoardHUDController::BoardHUDController(BoardHUDHost* host, Tooltip* card_tooltip, DistrictCardInterface* card)
    : host_(host), card_window_(card_tooltip), card_(card) {
  card_tooltip_.SetTarget(card_tooltip);
  card_tooltip_.SetText(kCardText);
}

std::shared_ptr<BoardHUDControllerInterface> BoardHUDController::Make(TWindow* game_window, TWindow* district_card) {
  auto* host = dynamic_cast<BoardHUDHost*>(game_window);
  if (!host) return nullptr;
  // Both casts go sideways from the same window to its other bases and give null where it lacks
  // one, so only a missing host prevents the controller.
  return std::make_shared<BoardHUDController>(host, dynamic_cast<Tooltip*>(district_card),
                                              dynamic_cast<DistrictCardInterface*>(district_card));
}

void BoardHUDController::InstallFactory() { BoardHUDControllerInterface::SetFactory(&BoardHUDController::Make); }

int BoardHUDController::ZoomState() const { return host_->GetBoardZoom().GetState(); }

void BoardHUDController::SetActive(bool active) {
  active_ = active;
  // Both ids are forgotten on switching on as well as off, so neither state starts with a district
  // from the other.
  zoomed_district_ = -1;
  hovered_district_ = -1;
}

void BoardHUDController::PlaceDistrictCard() {
  if (!active_ || ZoomState() != BoardZoom::kIdle) return;
  const int x = last_mouse_.x;
  // A pointer at x 400 puts the card at 200, one at 399 puts it at 469.
  card_tooltip_.SetPosition(x >= kCardFlipX ? x - kCardLeftOfPointer : x + kCardRightOfPointer, kRestingCardTop);
  card_tooltip_.Tick();
}

void BoardHUDController::CloseHoverCard() {
  if (card_tooltip_.GetState() != TooltipController::kIdle) card_tooltip_.Reset();
}

void BoardHUDController::ZoomBack() {
  host_->GetBoardZoom().ZoomOut();
  host_->SetCursorMode(CursorMode::kArrow);
}

bool BoardHUDController::OnMouseMove(TPoint point) {
  const int state = ZoomState();
  // A zoom to a space leaves no zoomed district, so the view looks around only after a district
  // click.
  if (state == BoardZoom::kZoomedIn && zoomed_district_ != -1) {
    host_->GetBoardZoom().LookAround(zoomed_district_, TVec2(static_cast<float>(point.x), static_cast<float>(point.y)));
  }
  if (state == BoardZoom::kIdle && hovered_district_ != -1) card_tooltip_.OnHover();
  last_mouse_ = point;
  return false;
}

bool BoardHUDController::OnMouseDown(TPoint point) {
  (void)point;
  // Until the zoom in has finished, a press only cancels the resting card and is passed on
  // unconsumed.
  if (ZoomState() != BoardZoom::kZoomedIn) {
    card_tooltip_.Reset();
    return false;
  }
  ZoomBack();
  zoomed_district_ = -1;
  if (card_window_) card_window_->Hide();
  return true;
}

bool BoardHUDController::OnDistrictHovered(int district_id) {
  if (ZoomState() != BoardZoom::kIdle) return false;
  host_->SetCursorMode(CursorMode::kZoomIn);
  if (card_) card_->UpdateDistrict(host_->FindDistrict(district_id));
  hovered_district_ = district_id;
  return false;
}

bool BoardHUDController::OnDistrictLeft(int district_id) {
  (void)district_id;
  if (ZoomState() != BoardZoom::kIdle) return false;
  host_->SetCursorMode(CursorMode::kArrow);
  card_tooltip_.Reset();
  hovered_district_ = -1;
  return false;
}

bool BoardHUDController::OnDistrictClicked(int district_id) {
  if (ZoomState() != BoardZoom::kIdle) return false;
  zoomed_district_ = district_id;
  host_->GetBoardZoom().ZoomToDistrict(district_id);
  // The next click zooms out.
  host_->SetCursorMode(CursorMode::kZoomOut);
  // The resting card is reset before the same window is placed and filled as the clicked card; a
  // later reset would act on the card just set up.
  card_tooltip_.Reset();
  if (card_) {
    card_->ShowTabs(DistrictCardInterface::kAllTabs, true);
    if (card_window_) card_window_->SetPosition(kClickedCardPoint.x, kClickedCardPoint.y);
    card_->SetDistrict(host_->FindDistrict(district_id));
  }
  host_->ClearAdvisorMessages();
  return true;
}

bool BoardHUDController::OnSpaceClicked(int position) {
  if (ZoomState() != BoardZoom::kIdle) return false;
  BoardZoom& zoom = host_->GetBoardZoom();
  const BoardViewInterface* board = zoom.GetBoardView();
  // Without a board the space counts as the centre, so the lead below is zero.
  const TVec2 space = board ? board->GetSpaceScreenPosition(position) : BoardZoom::kScreenCentre;
  // A space 100 pixels right of the centre gives a point about 121 pixels right of it.
  zoom.ZoomToPoint(space + (space - BoardZoom::kScreenCentre) * kSpaceZoomLead);
  host_->SetCursorMode(CursorMode::kZoomOut);
  return true;
}

bool BoardHUDController::OnSpaceEntered(int position) {
  (void)position;
  if (ZoomState() == BoardZoom::kIdle) host_->SetCursorMode(CursorMode::kZoomIn);
  return false;
}

bool BoardHUDController::OnSpaceLeft(int position) {
  (void)position;
  if (ZoomState() == BoardZoom::kIdle) host_->SetCursorMode(CursorMode::kArrow);
  return false;
}
