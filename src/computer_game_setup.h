#pragma once
// ComputerGameSetup: the stand-in for the menus' game set-up until the set-up
// screen exists. While it lives it binds the script function
// "NewComputerGame", with which the placeholder menus make a new game of
// four computer players in the game object's controller (and in slot 0, the
// newly set-up game) before they open the game screen.
#include "engine/script/script_bindings.h"

class ComputerGameSetup {
 public:
  static constexpr int kPlayers = 4;

  ComputerGameSetup();
  ComputerGameSetup(const ComputerGameSetup&) = delete;
  ComputerGameSetup& operator=(const ComputerGameSetup&) = delete;

  // True when the controller holds the new game.
  bool NewComputerGame();

 private:
  TScriptBindings bindings_;
};
