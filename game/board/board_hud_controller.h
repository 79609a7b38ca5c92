#pragma once
// BoardHUDController: the board's reactions to the mouse while the player
// looks around freely. Resting on a district shows its card beside the
// pointer after the tooltip delay; clicking a district zooms toward it and
// shows its card at a fixed place; clicking a space zooms toward it; any
// click while zoomed in zooms back out and is consumed. What it does
// depends on the zoom's state (idle, zooming in, zoomed in, zooming out).
//
// It reaches the screen only through BoardHUDHost, and the district card
// through its Tooltip and DistrictCardInterface faces; either may be null
// (no card: nothing is shown).
#include <memory>

#include "engine/foundation/rect.h"
#include "game/base/tooltip_controller.h"
#include "game/view_interfaces/board_hud_controller_interface.h"

class BoardHUDHost;
class DistrictCardInterface;
class Tooltip;
class TWindow;

class BoardHUDController : public BoardHUDControllerInterface {
 public:
  static constexpr const char* kCardText = "District card";
  // Where a clicked district's card stands.
  static constexpr TPoint kClickedCardPoint{620, 150};
  // A resting card's top, and its place left of a pointer at x >= the
  // flip, else right of it.
  static constexpr int kRestingCardTop = 150;
  static constexpr int kCardFlipX = 400;
  static constexpr int kCardLeftOfPointer = 200;
  static constexpr int kCardRightOfPointer = 70;
  // A space zoom holds still a point this share beyond the space, seen from
  // the screen's centre, so that the space drifts toward the centre.
  static constexpr float kSpaceZoomLead = 0.21231422f;

  BoardHUDController(BoardHUDHost* host, Tooltip* card_tooltip, DistrictCardInterface* card);

  // The factory the game screen creates its HUD with: none when the screen
  // is no BoardHUDHost.
  static std::shared_ptr<BoardHUDControllerInterface> Make(TWindow* game_window, TWindow* district_card);
  static void InstallFactory();

  // BoardHUDControllerInterface.
  void SetActive(bool active) override;
  void PlaceDistrictCard() override;
  void CloseHoverCard() override;
  void ZoomBack() override;

  // InputListener.
  bool OnMouseMove(TPoint point) override;
  bool OnMouseDown(TPoint point) override;

  // DistrictSelectorListener.
  bool OnDistrictClicked(int district_id) override;
  bool OnDistrictHovered(int district_id) override;
  bool OnDistrictLeft(int district_id) override;

  // SpaceSelectorListener.
  bool OnSpaceClicked(int position) override;
  bool OnSpaceEntered(int position) override;
  bool OnSpaceLeft(int position) override;

  int GetZoomedDistrict() const { return zoomed_district_; }
  int GetHoveredDistrict() const { return hovered_district_; }
  const TooltipController& GetCardTooltip() const { return card_tooltip_; }

 private:
  int ZoomState() const;

  BoardHUDHost* host_;
  Tooltip* card_window_;
  DistrictCardInterface* card_;
  bool active_ = false;
  int zoomed_district_ = -1;
  int hovered_district_ = -1;
  TooltipController card_tooltip_;
  TPoint last_mouse_{0, 0};
};
