#include "engine/platform/sdl_main_window.h"

#include <SDL.h>

#include <cstring>

namespace {

void SetIcon(SDL_Window* window, const TRgbaImage* icon) {
  if (!icon || icon->pixels.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(icon->pixels.data()), icon->width, icon->height, 32, icon->width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<TSdlMainWindow> TSdlMainWindow::Create(const TMainWindowSpec& spec, std::string* error) {
  // The close box is the game's to answer; closing the window must not also
  // queue a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SIGTERM and SIGINT are the program's (quit_signals.h): SDL would make
  // them a quit event, which reads as the close box.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("video: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a driver that shows nothing; the
  // game would then run unseen and never be closed. Only a driver asked for
  // by name (tests) may be one of those.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (!asked || !*asked) && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
    if (error) *error = std::string("video: no display (only the ") + driver + " driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (spec.opengl) flags |= SDL_WINDOW_OPENGL;
  SDL_Window* window = SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        spec.client_width, spec.client_height, flags);
  if (!window) {
    if (error) *error = std::string("window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SetIcon(window, spec.icon);
  SDL_StartTextInput();
  return std::unique_ptr<TSdlMainWindow>(new TSdlMainWindow(window));
}

TSdlMainWindow::~TSdlMainWindow() {
  SDL_CaptureMouse(SDL_FALSE);
  if (arrow_) SDL_FreeCursor(arrow_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void TSdlMainWindow::Show() { SDL_ShowWindow(window_); }

void TSdlMainWindow::Raise() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void TSdlMainWindow::BringToFront() {
  Uint32 flags = SDL_GetWindowFlags(window_);
  if (!(flags & SDL_WINDOW_INPUT_FOCUS) && !(flags & SDL_WINDOW_MINIMIZED)) SDL_RaiseWindow(window_);
}

void TSdlMainWindow::Minimize() { SDL_MinimizeWindow(window_); }

void TSdlMainWindow::SetTitle(const std::string& utf8_title) { SDL_SetWindowTitle(window_, utf8_title.c_str()); }

void TSdlMainWindow::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

void TSdlMainWindow::ShowArrowCursor() {
  if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (arrow_) SDL_SetCursor(arrow_);
  SDL_ShowCursor(SDL_ENABLE);
}

void TSdlMainWindow::TakeFocus() { SDL_SetWindowInputFocus(window_); }

bool TSdlMainWindow::HasInputFocus() { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

uint32_t TSdlMainWindow::Id() const { return SDL_GetWindowID(window_); }
