#pragma once
// PlayerViewListener: told when a player panel's button is clicked.
class PlayerView2Interface;

class PlayerViewListener {
 public:
  virtual ~PlayerViewListener() = default;
  virtual void OnPlayerPanelClicked(PlayerView2Interface* panel) = 0;
};
