#pragma once
// GameMain: the game's main routine, which EngineMain runs once the
// platform, the main window, the sound manager and the renderer exist.
//
// For now it names the window, sets the 800 by 600 display (which makes the
// root screen), starts the entity layer's window manager and class table,
// registers the game's window types ("Advisor"), loads the sound bank and
// lets the entity layer's buttons play through it, and pumps events until
// the quit event: a close request tells the game windows and runs
// "scripts/quitverify.lua" first, every event but the quit goes to the
// window manager and then counts toward the layer's repeat of the quit
// script; the game windows are released at the end, then the buttons are
// silenced and the bank deleted.
#include "engine/foundation/platform.h"
#include "engine/foundation/tstring.h"

inline constexpr int kGameDisplayWidth = 800;
inline constexpr int kGameDisplayHeight = 600;
inline constexpr const char* kQuitVerifyScript = "scripts/quitverify.lua";

int GameMain(TPlatform* platform, const TString& command_line);
