#pragma once
// The main window over SDL2: a fixed-size window that OpenGL can draw into,
// with the game's icon. It brings the video subsystem up and takes it down
// with it, so the event source and the clipboard work while it lives.
#include <memory>
#include <string>

#include "engine/platform/native_window.h"
#include "engine/platform/png_image.h"

struct SDL_Cursor;
struct SDL_Window;

struct TMainWindowSpec {
  std::string title;
  int client_width = 0;
  int client_height = 0;
  bool opengl = true;
  const TRgbaImage* icon = nullptr;  // none when null or empty
};

class TSdlMainWindow : public TNativeWindow {
 public:
  // The window is made hidden; Show() shows it. Null, with the reason in
  // *error, when the video subsystem or the window cannot be had.
  static std::unique_ptr<TSdlMainWindow> Create(const TMainWindowSpec& spec, std::string* error);
  ~TSdlMainWindow() override;
  TSdlMainWindow(const TSdlMainWindow&) = delete;
  TSdlMainWindow& operator=(const TSdlMainWindow&) = delete;

  void Show() override;
  void Raise() override;
  void BringToFront() override;
  void Minimize() override;
  void SetTitle(const std::string& utf8_title) override;
  void CaptureMouse(bool on) override;
  void ShowArrowCursor() override;
  void TakeFocus() override;
  bool HasInputFocus() override;
  uint32_t Id() const override;

  // For the display back end.
  SDL_Window* Handle() const { return window_; }

 private:
  explicit TSdlMainWindow(SDL_Window* window) : window_(window) {}

  SDL_Window* window_;
  // Made on first use, freed with the window.
  SDL_Cursor* arrow_ = nullptr;
};
