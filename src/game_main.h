#pragma once
// GameMain: the game's main routine, which EngineMain runs once the
// platform, the main window, the sound manager and the renderer exist.
//
// For now it names the window, sets the 800 by 600 display (which makes the
// root screen), starts the entity layer's window manager and class table,
// lets the computer players be made, registers the game's window types
// (the high-score and submission windows, "Advisor", "GameWindow"), loads
// the sound bank and lets the entity layer's buttons play through it, binds
// the stand-in of the game set-up ("NewComputerGame"), runs
// "scripts/mainloop.lua" (which opens the menus) and pumps events until the
// quit event: an activation change tells the application's services, a
// close request tells the game windows and runs "scripts/quitverify.lua"
// first, every event but the quit goes to the window manager and then counts
// toward the layer's repeat of the quit script; the game object is released,
// then the game windows, then the buttons are silenced and the bank deleted.
#include "engine/foundation/platform.h"
#include "engine/foundation/tstring.h"

inline constexpr int kGameDisplayWidth = 800;
inline constexpr int kGameDisplayHeight = 600;
inline constexpr const char* kQuitVerifyScript = "scripts/quitverify.lua";
inline constexpr const char* kMainLoopScript = "scripts/mainloop.lua";

int GameMain(TPlatform* platform, const TString& command_line);
