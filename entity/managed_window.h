#pragma once
// core::ManagedWindow: what the entity layer needs of a game window. The
// game screen's window base implements it and registers with
// core::WindowManager, so the layer reaches the screen without depending on
// the game.
#include "engine/foundation/tstring.h"

namespace core {

class ManagedWindow {
 public:
  virtual ~ManagedWindow() = default;
  // The player asked to close the program.
  virtual void OnQuitRequest() = 0;
  // The program shuts down.
  virtual void OnRelease() = 0;
  // A button's command.
  virtual void SendCustomGameMessage(const TString& command) = 0;
};

}  // namespace core
