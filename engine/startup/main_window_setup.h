#pragma once
// The game's main window: "Quillmark", a 480 by 360 client area that OpenGL
// draws into (the display later sets its real size), the built-in icon.
#include <memory>
#include <string>

#include "engine/platform/sdl_main_window.h"

inline constexpr const char* kMainWindowTitle = "Quillmark";
inline constexpr int kMainWindowClientWidth = 480;
inline constexpr int kMainWindowClientHeight = 360;

// Null, with the reason in *problem, when the window cannot be made.
std::unique_ptr<TSdlMainWindow> CreateGameMainWindow(std::string* problem);
