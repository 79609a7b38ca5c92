#pragma once
// PlayerView2Interface: what the presentation calls on a player panel
// (PlayerView2). The in-game windows implement it on the panel windows of
// the game screen's "playerpanels"; tests fake it.
//
// Beyond the cash, every operation does nothing by default, so that a fake
// names only what its test watches.
#include <cstdint>

#include "engine/foundation/rect.h"

class Player;
class PlayerViewListener;
class TImage;
class TWindow;

class PlayerView2Interface {
 public:
  virtual ~PlayerView2Interface() = default;

  // The bound player's money, in thousands.
  virtual int32_t GetCash() const = 0;
  // Shows the amount (thousands) as the panel's cash.
  virtual void SetCash(int32_t amount) = 0;

  // Binds the panel to the seat's player.
  virtual void SetPlayer(int index, Player* player) {
    (void)index;
    (void)player;
  }
  // The seat bound by SetPlayer, -1 before.
  virtual int GetPlayerIndex() const { return -1; }
  virtual void SetSelected(bool selected) { (void)selected; }
  // False: the player is out (the panel shows the inactive marker).
  virtual void SetActive(bool active) { (void)active; }
  virtual void HideMover() {}
  // The district card and the card window that the panel's thumbnails open.
  virtual void BindDistrictThumbnails(TWindow* district_card) { (void)district_card; }
  virtual void BindCardThumbnails(TWindow* card_window) { (void)card_window; }
  virtual void AddListener(PlayerViewListener* listener) { (void)listener; }
  virtual void RemoveListener(PlayerViewListener* listener) { (void)listener; }
  virtual void Refresh() {}
  // The taxi button: pressed (the flag the taxi presenters read) and hidden.
  virtual void OnTaxiButton() {}
  virtual void HideTaxiButton() {}
  // The screen point of the taxi button, where a taxi ride's selection can
  // be cancelled.
  virtual TPoint GetTaxiButtonPosition() const { return TPoint(); }
  virtual void ShowInterventionIcon() {}
  virtual void HideInterventionIcon() {}

  // [Play] what the presenters show on the panel.
  // Shows the taxi button when the player holds a taxi card (true).
  virtual bool ShowTaxiButton() { return false; }
  // The taxi flag, cleared by the reading.
  virtual bool TakeTaxiPressed() { return false; }
  virtual void ShowDiceValues(int die1, int die2) { (void)die1, (void)die2; }
  // The player's last throw.
  virtual void ShowRolledDice() {}
  virtual void HideDice() {}
  // Shown only for a human player.
  virtual void ShowInterventionButton(bool shown) { (void)shown; }
  // The button that makes the panel clickable (a deal partner's pick).
  virtual void ShowPanelButton(bool shown) { (void)shown; }
  virtual void ShowGlow(bool shown) { (void)shown; }
  virtual void SetThumbnailsActive(bool active) { (void)active; }
  // The card icon of a card type 0..3.
  virtual void ShowPart(int card_type) { (void)card_type; }
  virtual void HidePart(int card_type) { (void)card_type; }
  virtual TPoint GetMoneyAnchor() const { return TPoint(); }
  // The token picture ("player_mover") a computer's trade-unit wheel turns on.
  virtual TImage* GetMoverImage() const { return nullptr; }
  // The panel's point on the screen (where flying things start or land).
  virtual TPoint GetPanelScreenPoint() const { return TPoint(); }
  virtual void ShowPrisonIcon(bool shown) { (void)shown; }
  // The whole panel (hidden under the build panels and the deal screen).
  virtual void ShowPanel(bool shown) { (void)shown; }
};
