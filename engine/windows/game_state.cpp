/*
 * Holds the text board as one map and routes reads and writes through a shared handler list. A
 * write is stored first, then offered to the handlers in the order they were added, and only a
 * write that none of them consumes reaches the built-in mute step. A read starts from the stored
 * text and runs through the whole list. Scripts come in through free functions that look up the
 * live board at each call. The handler list lives outside the board, yet deleting the board
 * deletes the handlers with it.
 */
#include "engine/windows/game_state.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/sound_volume.h"
#include "engine/script/script_binding.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

TGameState* g_board = nullptr;

// A local static is built on the first call, so a handler can be added before the board exists.
std::vector<TGameStateHandler*>& Handlers() {
  static std::vector<TGameStateHandler*> handlers;
  return handlers;
}

// The script functions reach the board through the live instance, so a
// script can never call into a board that is gone.
TString ScriptGetState(const TString& key) { return g_board ? g_board->GetState(key) : TString(); }
void ScriptSetState(const TString& key, const TString& value) {
  if (g_board) g_board->SetState(key, value);
}
bool ScriptQueryMuteGame() { return g_board && g_board->QueryMuteGame(); }
bool ScriptQueryRestartMode() { return g_board && g_board->QueryRestartMode(); }
bool ScriptQueryJumpToMenu() { return g_board && g_board->QueryJumpToMenu(); }

// The value read as a decimal integer, plus one, held at INT_MAX.
TString Incremented(const TString& value) {
  // Text that does not start with a number reads as 0, so a missing counter becomes "1"; "41"
  // becomes "42" and "2147483647" stays as it is.
  long long number = std::strtoll(value.CStr(), nullptr, 10);
  number = number < INT_MIN ? INT_MIN : number;
  return TString::Format("%lld", number >= INT_MAX ? INT_MAX : number + 1);
}

// Stops at the first true, so the handlers after it are not asked.
bool AnyHandler(bool (TGameStateHandler::*question)()) {
  for (TGameStateHandler* handler : Handlers()) {
    if ((handler->*question)()) return true;
  }
  return false;
}

bool IsOn(const TString& value) { return value.ToInt() != 0; }

}  // namespace

TGameState* TGameState::Instance() {
  // The script functions are bound only in the call that makes the board. The window manager needs
  // its script by then, because later calls just return the pointer.
  if (!g_board && TPlatform::Instance()) {
    g_board = new TGameState();
    TWindowManager* manager = GetWindowManager();
    if (TWindowScript* script = manager ? manager->GetScript() : nullptr) {
      lua_State* L = script->GetState();
      BindScriptFunction(L, "GetState", &ScriptGetState);
      BindScriptFunction(L, "_SetState", &ScriptSetState);
      BindScriptFunction(L, "QueryMuteGame", &ScriptQueryMuteGame);
      BindScriptFunction(L, "QueryRestartMode", &ScriptQueryRestartMode);
      BindScriptFunction(L, "QueryJumpToMenu", &ScriptQueryJumpToMenu);
    }
  }
  return g_board;
}

void TGameState::RebindGetState() {
  TWindowManager* manager = g_board ? GetWindowManager() : nullptr;
  if (TWindowScript* script = manager ? manager->GetScript() : nullptr) {
    BindScriptFunction(script->GetState(), "GetState", &ScriptGetState);
  }
}

void TGameState::Destroy() {
  delete g_board;
  g_board = nullptr;
}

void TGameState::AddHandler(TGameStateHandler* handler) {
  if (handler) Handlers().push_back(handler);
}

TGameState::TGameState() = default;

TGameState::~TGameState() {
  std::vector<TGameStateHandler*> handlers;
  // The list is emptied before the handlers are deleted, so a destructor that reads or writes the
  // board does not reach a handler that is already gone.
  handlers.swap(Handlers());
  for (TGameStateHandler* handler : handlers) delete handler;
  if (g_board == this) g_board = nullptr;
}

TString TGameState::GetState(const TString& key) {
  TString value = board_[key];
  // Each handler receives what the one before it returned; the result is not written back to the
  // board.
  for (TGameStateHandler* handler : Handlers()) value = handler->OnGetState(key.CStr(), value);
  return value;
}

void TGameState::SetState(const TString& key_in, const TString& value_in) {
  TString key = key_in;
  TString value = value_in;
  if (key.Find("++") == 0) {
    key = key.Substr(2);
    // The count starts from the value as the handlers rewrite it, and the value passed in is
    // ignored. With "score" reading "4", writing "++score" stores "5" under "score", and the
    // handlers see that plain key.
    value = Incremented(GetState(key));
  }
  TString& stored = board_[key];
  // A copy, because the next assignment overwrites the slot and the mute step has to compare old
  // with new.
  const TString previous = stored;
  stored = value;
  for (TGameStateHandler* handler : Handlers()) {
    // Consuming a write skips the later handlers and the mute step, but the new value stays
    // stored.
    if (handler->OnSetState(key.CStr(), value.CStr())) return;
  }
  if (key == TString("mute")) ApplyMute(previous, value);
}

void TGameState::ApplyMute(const TString& previous, const TString& value) {
  TPlatform* platform = TPlatform::Instance();
  TSoundVolume* sound = platform ? platform->GetSoundManager() : nullptr;
  if (!sound) return;
  // Only a change between off and on acts. Writing "1" and then "2" must not save the volume
  // again, since it is already 0 and the real one would be lost.
  if (IsOn(value) && !IsOn(previous)) {
    saved_volume_ = sound->GetGroupVolume(-1);
    sound->SetMasterVolume(0.0f);
  } else if (!IsOn(value) && IsOn(previous)) {
    sound->SetMasterVolume(saved_volume_);
    saved_volume_ = 0.0f;
  }
}

void TGameState::SetStateInt(const TString& key, int value) { SetState(key, TString::Format("%d", value)); }

bool TGameState::QueryRestartMode() { return AnyHandler(&TGameStateHandler::QueryRestartMode); }

bool TGameState::QueryJumpToMenu() { return AnyHandler(&TGameStateHandler::QueryJumpToMenu); }

bool TGameState::QueryPause() { return AnyHandler(&TGameStateHandler::QueryPause); }

bool TGameState::QueryMuteGame() {
  // This read passes through the handlers too, so one can mute the game by rewriting "mute" as
  // well as by answering the question.
  return AnyHandler(&TGameStateHandler::QueryMuteGame) || IsOn(GetState("mute"));
}
