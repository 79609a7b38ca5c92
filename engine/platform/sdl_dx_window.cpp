#include "engine/platform/sdl_dx_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

SdlDxWindow::~SdlDxWindow() {
  if (cursor_) SDL_FreeCursor(cursor_);
}

DxDesktopInfo SdlDxWindow::GetDesktopInfo() {
  DxDesktopInfo info;
  SDL_DisplayMode mode;
  int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetDesktopDisplayMode(std::max(0, index), &mode) == 0) {
    info.width = mode.w;
    info.height = mode.h;
    info.refresh_rate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0;
  }
  info.palette_size = -1;  // no desktop here has a palette
  return info;
}

void SdlDxWindow::GetFrameSize(int32_t* extra_width, int32_t* extra_height) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!window_ || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  *extra_width = left + right;
  *extra_height = top + bottom;
}

namespace {

// Where the X server has the window: SDL reports the place and size it
// asked for, which a full-screen request never gets without a window
// manager (the window stays where it was), and the pointer has to be
// measured from where the window really is.
bool XClientRect(SDL_Window* window, DxRect* rect) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child)) return false;
  *rect = DxRect{x, y, x + attributes.width, y + attributes.height};
  return true;
}

}  // namespace

DxRect SdlDxWindow::GetClientRectOnDesktop() {
  DxRect rect;
  if (!window_ || XClientRect(window_, &rect)) return rect;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  return DxRect{x, y, x + w, y + h};
}

DxRect SdlDxWindow::GetWindowRect() {
  DxRect r = GetClientRectOnDesktop();
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    r.left -= left;
    r.top -= top;
    r.right += right;
    r.bottom += bottom;
  }
  return r;
}

void SdlDxWindow::SetFullScreen(bool full_screen) {
  if (window_) SDL_SetWindowFullscreen(window_, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlDxWindow::SetWindowedClientSize(int32_t width, int32_t height) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowResizable(window_, SDL_FALSE);
  SDL_SetWindowSize(window_, width, height);
  // Keep the top-left corner on the usable part of the desktop.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    int nx = std::max(x, usable.x);
    int ny = std::max(y, usable.y);
    if (nx != x || ny != y) SDL_SetWindowPosition(window_, nx, ny);
  }
}

void SdlDxWindow::CentreOnMonitor() {
  if (!window_) return;
  const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(index, &bounds) != 0) return;
  DxRect outer = GetWindowRect();
  if (outer.Width() > bounds.w || outer.Height() > bounds.h) return;
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(index), SDL_WINDOWPOS_CENTERED_DISPLAY(index));
}

void SdlDxWindow::Show() {
  if (window_ && !keep_hidden_) SDL_ShowWindow(window_);
}

void SdlDxWindow::Activate() {
  if (window_ && !keep_hidden_) SDL_RaiseWindow(window_);
}

bool SdlDxWindow::GetCursorPos(int32_t* x, int32_t* y) {
  // Over the window, the place SDL took from the pointer's last event. The
  // global place is SDL's copy, renewed only by some input (a press, not a
  // move sent by another client such as a remote desktop or XTEST), so a
  // move would report where the pointer was before it.
  if (window_ && SDL_GetMouseFocus() == window_) {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    const DxRect client = GetClientRectOnDesktop();
    *x = client.left + wx;
    *y = client.top + wy;
    return true;
  }
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  *x = gx;
  *y = gy;
  return true;
}

bool SdlDxWindow::SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hot_x,
                                 int32_t hot_y) {
  if (!pixels || width <= 0 || height <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Cursor* made = SDL_CreateColorCursor(surface, std::clamp(hot_x, 0, width - 1), std::clamp(hot_y, 0, height - 1));
  SDL_FreeSurface(surface);
  if (!made) return false;
  SDL_SetCursor(made);
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = made;
  return true;
}

void SdlDxWindow::ShowSystemCursor(bool show) {
  if (show && cursor_) SDL_SetCursor(cursor_);
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlDxWindow::ShowMessageBox(const char* title, const char* text, DxMessageBoxIcon icon, bool owned) {
  if (box_handler_) {
    box_handler_(title, text, icon);
    return;
  }
  Uint32 flags = icon == DxMessageBoxIcon::kError     ? SDL_MESSAGEBOX_ERROR
                 : icon == DxMessageBoxIcon::kWarning ? SDL_MESSAGEBOX_WARNING
                                                       : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, title, text, owned ? window_ : nullptr);
}
