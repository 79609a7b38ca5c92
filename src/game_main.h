#pragma once
// GameMain: the game's main routine, which EngineMain runs once the
// platform, the main window, the sound manager and the renderer exist.
//
// Start-up, in order: the protocol-buffer library's version check; the
// entity layer's window manager and class table; the renderer's options;
// the sound bank (the entity layer's buttons play through it); the session
// report's declarations on the game-state board; the window title; the
// application controller, which sets the display (800 by 600, full screen
// by preference) and the volumes; the normal cursor; the root screen's
// white clear; the computer players; the game's window types in their
// fixed order; "scripts/mainloop.lua", which opens the menus.
//
// Then it pumps events until the quit event: a close request arms the
// entity layer's quit counter and runs "scripts/quitverify.lua" (which asks
// first); a full-screen switch is stored as the preference; an activation
// change tells the controller; every event but the quit then goes to the
// window manager and counts toward the quit request. A quit signal
// (quit_signals.h) posts the quit message, as the question's "Yes" does.
//
// Shut-down, in order: the game object, the entity layer's windows, the
// controller, the asset cache, the screens' money packs, the
// protocol-buffer library, the buttons' sound hook and the bank.
#include <functional>

#include "engine/foundation/platform.h"
#include "engine/foundation/tstring.h"

inline constexpr const char* kQuitVerifyScript = "scripts/quitverify.lua";
inline constexpr const char* kMainLoopScript = "scripts/mainloop.lua";
// The normal cursor and its hot spot at start-up.
inline constexpr const char* kStartCursor = "cursor/cursor";
inline constexpr int kStartCursorHotX = 1;
inline constexpr int kStartCursorHotY = 1;

int GameMain(TPlatform* platform, const TString& command_line);

// The session report's declarations: "SessionTime" 1, then the 17 writes
// that declare the session record and the four elapsed-time records.
void SetupSessionReporting();

// Each shut-down step tells the observer its name, in order: "game",
// "layer windows", "controller", "asset cache", "money packs", "protobuf",
// "sound bank". Empty: nothing is told.
void SetGameMainShutdownObserver(std::function<void(const char* step)> observer);
// The protocol-buffer library can be shut down once per process only:
// tests that run GameMain more than once turn the step off (it is still
// told to the observer).
void SetGameMainShutsDownProtobuf(bool on);
