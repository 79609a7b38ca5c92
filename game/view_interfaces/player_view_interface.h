#pragma once
// PlayerViewInterface: the player's sprite panel beside the board (the
// held cards' pictures).
class PlayerViewInterface {
 public:
  virtual ~PlayerViewInterface() = default;
  // Card types 0..3 (rent dodge, taxi, tax dodge, jail exit).
  virtual void ShowCard(int card_type) = 0;
  virtual void HideCard(int card_type) = 0;
  virtual void Refresh() {}
};
