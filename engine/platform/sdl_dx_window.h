#pragma once
// The game window on SDL2 as the display interface sees it (IDxWindow):
// desktop facts, frame sizes, full screen over the desktop or a decorated
// window of a fixed size, the colour cursor and message boxes. The present
// records where it showed the back buffer so that the pointer maps back.
#include <functional>
#include <string>

#include "engine/platform/dx_interfaces.h"

struct SDL_Window;
struct SDL_Cursor;

class SdlDxWindow : public IDxWindow {
 public:
  using MessageBoxHandler = std::function<void(const char* title, const char* text, DxMessageBoxIcon icon)>;

  explicit SdlDxWindow(SDL_Window* window) : window_(window) {}
  ~SdlDxWindow() override;

  DxDesktopInfo GetDesktopInfo() override;
  void GetFrameSize(int32_t* extra_width, int32_t* extra_height) override;
  DxRect GetWindowRect() override;
  DxRect GetClientRectOnDesktop() override;
  void SetFullScreen(bool full_screen) override;
  void SetWindowedClientSize(int32_t width, int32_t height) override;
  void CentreOnMonitor() override;
  void Show() override;
  void Activate() override;
  bool GetCursorPos(int32_t* x, int32_t* y) override;
  DxRect GetPresentRect() override { return present_rect_; }
  bool SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override;
  void ShowSystemCursor(bool show) override;
  void ShowMessageBox(const char* title, const char* text, DxMessageBoxIcon icon, bool owned) override;

  SDL_Window* Window() const { return window_; }
  void SetPresentRect(const DxRect& r) { present_rect_ = r; }
  // Tests and tools replace the system's boxes, which would wait for a click.
  void SetMessageBoxHandler(MessageBoxHandler handler) { box_handler_ = std::move(handler); }
  // A window made for drawing only stays hidden.
  void KeepHidden(bool hidden) { keep_hidden_ = hidden; }

 private:
  SDL_Window* window_;
  SDL_Cursor* cursor_ = nullptr;
  DxRect present_rect_;
  MessageBoxHandler box_handler_;
  bool keep_hidden_ = false;
};
