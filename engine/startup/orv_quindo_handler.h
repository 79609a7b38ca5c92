#pragma once
// TOrvQuindoHandler: the portal bridge's game-state handler. Each portal
// installation puts one on the board's handler list; it turns the game's
// writes into bridge operations (portal_bridge.h), answers the game's reads
// of "systemmode" and "restartbutton", and the engine's four questions from
// the bridge's state.
//
//   key              effect                                    consumed
//   "windowmessage"  the host message of that number           yes
//   "loadbroadcast"  load progress 100 (any value)             yes
//   "sessionready"   "SessionReady"                            yes
//   "cmdline"        Quindo: the commercial interval, from a   no
//                    "-com_interval" argument; otherwise the
//                    handler's UBR mode, from a "-ubr" argument
//   "level"          level (with the board's "sublevel")       no
//   "sublevel"       sublevel (with the board's "level")       no
//   "pause"          the game's own pause                      no
//   "mute"           the game's own mute                       ORV or Quindo
//   "breaknow"       a break                                   no
//   "score"          a score broadcast                         no
//   "gamemode"       "GameReady" with the value                no
//   "gameover"       the board's "score" submitted, game end   no
//   "restartbutton"  "Restart" when due                        no
//
// Numbers are read as decimal, held to the 32-bit range (text that is no
// number reads 0). "mute" is consumed only where the bridge mutes: outside
// the ORV and Quindo modes the board's own mute must still see it.
#include <cstdint>

#include "engine/windows/game_state.h"

class TOrvQuindoHandler : public TGameStateHandler {
 public:
  bool OnSetState(const char* key, const char* value) override;
  // "systemmode": "quindo", "orv", then "ubr" as each applies (the last
  // wins; the value unchanged when none does); "restartbutton": "1" once the
  // commercial interval has passed, else "0".
  TString OnGetState(const char* key, const TString& value) override;
  // The bridge's restart and menu requests (taken by asking), its mute and
  // its host pause.
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QueryPause() override;

  bool IsUbrMode() const { return ubr_mode_; }

 private:
  bool ubr_mode_ = false;
};

// The number of a game-state value, held to the 32-bit range; 0 for text
// that does not start with one.
int32_t StateNumber(const char* value);
// The commercial interval a command line gives: the number 14 characters on
// from a "-com_interval" that starts an argument, -1 when there is none or
// the line ends before it.
int32_t CommercialIntervalOf(const char* command_line);
// The command line holds the argument exactly.
bool HasArgument(const char* command_line, const char* argument);
