#pragma once
// The callback through which a finished command reaches whoever asked for
// it (a game state). The listener reads the command's result fields there;
// the command is disposed right after the call returns.
class Command;

class ICommandListener {
 public:
  virtual void OnCommandDone(Command* command) = 0;

 protected:
  // Listeners are never deleted through this interface.
  ~ICommandListener() = default;
};
