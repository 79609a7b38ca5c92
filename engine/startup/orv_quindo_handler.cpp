/*
 * Translates game-state traffic into bridge calls. OnSetState compares the key, reads the value as
 * a number where one is needed and calls the matching bridge operation; its return value says
 * whether the write is consumed. Reads and the engine's questions are answered from the portal
 * modes and the bridge's state. The handler itself remembers just the UBR mode, while pauses,
 * mute, level and requests live in the bridge.
 */
#include "engine/startup/orv_quindo_handler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/startup/portal_bridge.h"
#include "engine/startup/portal_modes.h"

namespace {

constexpr char kComInterval[] = "-com_interval";
// Where the Quindo host puts the interval: one separator after the name.
constexpr size_t kComIntervalValueOffset = 14;

bool Is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line's start is tested first, so at[-1] is never read in front of the string.
bool StartsArgument(const char* line, const char* at) { return at == line || IsBlank(at[-1]); }

int32_t BoardNumber(const char* key) {
  TGameState* board = TGameState::Instance();
  return board ? StateNumber(board->GetState(key).CStr()) : 0;
}

}  // namespace

int32_t StateNumber(const char* value) {
  if (!value) return 0;
  // strtoll holds its own result at the ends of its range, never beyond.
  const long long number = std::strtoll(value, nullptr, 10);
  return static_cast<int32_t>(
      std::clamp<long long>(number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t CommercialIntervalOf(const char* command_line) {
  if (!command_line) return -1;
  const size_t length = std::strlen(command_line);
  for (const char* at = std::strstr(command_line, kComInterval); at; at = std::strstr(at + 1, kComInterval)) {
    // A match inside a longer word, as in "x-com_interval=5", is passed over and the search goes
    // on.
    if (!StartsArgument(command_line, at)) continue;
    const size_t value = static_cast<size_t>(at - command_line) + kComIntervalValueOffset;
    // The name has 13 characters, so in "-com_interval=90" the number starts at 14, inside the
    // length of 16, and gives 90. A bare "-com_interval" ends at 13 and gives -1.
    return value < length ? StateNumber(command_line + value) : -1;
  }
  return -1;
}

bool HasArgument(const char* command_line, const char* argument) {
  if (!command_line || !argument || !*argument) return false;
  const size_t length = std::strlen(argument);
  for (const char* at = std::strstr(command_line, argument); at; at = std::strstr(at + 1, argument)) {
    // Both ends must be blank or the line's own, so "-ubr" is not found in "-ubr2".
    if (StartsArgument(command_line, at) && (at[length] == '\0' || IsBlank(at[length]))) return true;
  }
  return false;
}

bool TOrvQuindoHandler::OnSetState(const char* key, const char* value) {
  if (!key) return false;
  if (!value) value = "";
  if (Is(key, "windowmessage")) {
    OnHostMessage(StateNumber(value));
    return true;
  }
  if (Is(key, "loadbroadcast")) {
    SendLoadBroadcast(100);
    return true;
  }
  if (Is(key, "sessionready")) {
    SendSessionReady();
    return true;
  }
  if (Is(key, "mute")) {
    SetScriptMute(StateNumber(value) != 0);
    return IsOrvPortal() || IsQuindoPortal();
  }
  if (Is(key, "cmdline")) {
    // In Quindo mode the line is read for the interval alone, and a "-ubr" in it has no effect.
    if (IsQuindoPortal()) {
      SetCommercialInterval(CommercialIntervalOf(value));
    } else if (HasArgument(value, "-ubr")) {
      ubr_mode_ = true;
    }
  } else if (Is(key, "level")) {
    // The bridge takes both numbers at once, so the one not being written comes from the board.
    SetHostLevel(StateNumber(value), BoardNumber("sublevel"));
  } else if (Is(key, "sublevel")) {
    SetHostLevel(BoardNumber("level"), StateNumber(value));
  } else if (Is(key, "pause")) {
    SetGamePaused(StateNumber(value) != 0);
  } else if (Is(key, "breaknow")) {
    SendGameBreak();
  } else if (Is(key, "score")) {
    SendScoreBroadcast(StateNumber(value));
  } else if (Is(key, "gamemode")) {
    SendGameReady(value);
  } else if (Is(key, "gameover")) {
    // The score comes from the board, not from the value written to "gameover", and goes out ahead
    // of the game end, which ends play and asks for a host pause.
    SendScoreSubmit(BoardNumber("score"));
    SendGameEnd();
  } else if (Is(key, "restartbutton")) {
    SendRestartIfDue();
  }
  return false;
}

TString TOrvQuindoHandler::OnGetState(const char* key, const TString& value) {
  if (!key) return value;
  if (Is(key, "systemmode")) {
    TString mode = value;
    if (IsQuindoPortal()) mode = "quindo";
    if (IsOrvPortal()) mode = "orv";
    if (ubr_mode_) mode = "ubr";
    return mode;
  }
  if (Is(key, "restartbutton")) return CommercialIntervalPassed() ? "1" : "0";
  return value;
}

bool TOrvQuindoHandler::QueryRestartMode() { return TakeRestartRequest(); }

bool TOrvQuindoHandler::QueryJumpToMenu() { return TakeJumpToMenuRequest(); }

bool TOrvQuindoHandler::QueryMuteGame() { return IsBridgeMuted(); }

bool TOrvQuindoHandler::QueryPause() { return IsHostPaused(); }
