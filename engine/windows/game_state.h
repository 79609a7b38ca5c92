#pragma once
// TGameState: the process-wide board of text keys and values through which
// the engine, the game, its scripts and optional host handlers exchange
// small facts (the command line, the data folders, the mute switch,
// counters, session reports, host messages).
//
// Handlers (the portal bridge, game-state plug-ins) see every write first
// and may consume it, may rewrite every read, and answer the engine's
// questions about pause, mute, restart and the return to the menu. The board
// owns them. A key written as "++key" counts up by one.
#include <map>

#include "engine/foundation/tstring.h"

class TGameStateHandler {
 public:
  virtual ~TGameStateHandler() = default;
  // Offered every write; true consumes it (no later handler sees it).
  virtual bool OnSetState(const char* key, const char* value) = 0;
  // The value a read returns; the base leaves it unchanged.
  virtual TString OnGetState(const char* key, const TString& value) {
    (void)key;
    return value;
  }
  virtual bool QueryRestartMode() { return false; }
  virtual bool QueryJumpToMenu() { return false; }
  virtual bool QueryMuteGame() { return false; }
  virtual bool QueryPause() { return false; }
};

class TGameState {
 public:
  // The board, made on first use once the platform exists (its script
  // functions are then registered in the window manager's script); null
  // before.
  static TGameState* Instance();
  // Deletes the board and every handler (the platform's shut-down; tests).
  static void Destroy();
  // Appends to the handler list, also before the board exists.
  static void AddHandler(TGameStateHandler* handler);
  // Binds the board's "GetState" in the window manager's script again, for
  // a window that hid it with its own and is gone. Nothing before the
  // board exists.
  static void RebindGetState();

  virtual ~TGameState();
  TGameState(const TGameState&) = delete;
  TGameState& operator=(const TGameState&) = delete;

  // The stored value (a missing key is entered empty), as each handler in
  // turn rewrites it.
  TString GetState(const TString& key);
  void SetState(const TString& key, const TString& value);
  void SetStateInt(const TString& key, int value);

  // True when some handler answers true, asked in order.
  bool QueryRestartMode();
  bool QueryJumpToMenu();
  bool QueryPause();
  // Some handler answers true, or "mute" reads as a number that is not 0.
  bool QueryMuteGame();

 private:
  TGameState();
  // Unmuting restores the master volume saved when muting.
  void ApplyMute(const TString& previous, const TString& value);

  std::map<TString, TString> board_;
  float saved_volume_ = 0.0f;
};
