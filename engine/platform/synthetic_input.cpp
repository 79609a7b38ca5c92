/*
 * Delivers test input by two routes. The PushSynthetic functions fill in an SDL event, stamp it
 * with the target window's id and put it straight into SDL's queue; the mouse ones warp the
 * pointer first. The System functions instead send requests to the X server over the connection of
 * SDL's own window, and SDL learns of the result when it next reads that connection. Both routes
 * need the video subsystem up, and the second an X11 window too.
 */
#include "engine/platform/synthetic_input.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstring>

namespace {

// SDL_PushEvent answers 1 when queued, 0 when an event filter dropped it and a negative value on
// error, so a filtered event counts as refused.
bool PushEvent(SDL_Event& event) { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_PushEvent(&event) == 1; }

// The window with the keyboard or the mouse, else the one OpenGL draws into
// (without a window manager nothing has the focus).
SDL_Window* TargetWindow() {
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (!window) window = SDL_GetMouseFocus();
  if (!window) window = SDL_GL_GetCurrentWindow();
  return window;
}

Uint32 FocusWindowId() {
  SDL_Window* window = TargetWindow();
  return window ? SDL_GetWindowID(window) : 0;
}

// The window OpenGL draws into with its X11 connection; false under another
// window system.
bool X11Window(SDL_SysWMinfo* info) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) window = TargetWindow();
  // SDL_GetWindowWMInfo reads the version from the caller's struct and fails when it is not filled
  // in.
  SDL_VERSION(&info->version);
  return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// The X11 connection of the window OpenGL draws into when the server has
// the test extension, else null.
Display* XTestDisplay() {
  SDL_SysWMinfo info;
  if (!X11Window(&info)) return nullptr;
  Display* display = info.info.x11.display;
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  return XTestQueryExtension(display, &event_base, &error_base, &major, &minor) ? display : nullptr;
}

// The display reads the pointer's place from the window system, so the
// pointer really moves there.
void MovePointer(int x, int y) {
  if (SDL_Window* window = TargetWindow()) SDL_WarpMouseInWindow(window, x, y);
}

SDL_Keycode KeycodeOf(TSyntheticKey key) {
  switch (key) {
    case TSyntheticKey::kBackspace: return SDLK_BACKSPACE;
    case TSyntheticKey::kReturn: return SDLK_RETURN;
    case TSyntheticKey::kEscape: return SDLK_ESCAPE;
    case TSyntheticKey::kTab: return SDLK_TAB;
  }
  return SDLK_UNKNOWN;
}

}  // namespace

bool PushSyntheticMouseMove(int x, int y) {
  MovePointer(x, y);
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.windowID = FocusWindowId();
  event.motion.x = x;
  event.motion.y = y;
  return PushEvent(event);
}

bool MoveSystemPointer(int x, int y) {
  SDL_SysWMinfo info;
  if (!X11Window(&info)) return false;
  // With None as the source window the move is unconditional, wherever the pointer stands; x and y
  // count from the top left of the destination window.
  XWarpPointer(info.info.x11.display, None, info.info.x11.window, 0, 0, 0, 0, x, y);
  // Waits until the server has handled the request; False keeps the events already queued, which
  // SDL still has to read.
  XSync(info.info.x11.display, False);
  return true;
}

bool PressSystemButton(bool down) {
  Display* display = XTestDisplay();
  if (!display) return false;
  // Button 1 is the left one. The last argument is a delay in milliseconds, and CurrentTime is 0,
  // so the press is immediate.
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XSync(display, False);
  return true;
}

bool PressSystemLetter(char letter, bool down) {
  if (letter < 'a' || letter > 'z') return false;
  Display* display = XTestDisplay();
  if (!display) return false;
  const char name[2] = {letter, '\0'};
  // The key is looked up in the server's current layout; 0 means that no key there yields the
  // letter.
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
  if (code == 0) return false;
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XSync(display, False);
  return true;
}

bool PushSyntheticMouseButton(bool down, int x, int y) {
  MovePointer(x, y);
  SDL_Event event{};
  event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = FocusWindowId();
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Each press counts as a single click, so two quick pushes are not marked as a double click.
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return PushEvent(event);
}

bool PushSyntheticText(const std::string& text) {
  SDL_Event event{};
  // One byte stays free for the terminating NUL. A longer text is refused whole, as cutting it
  // could split a UTF-8 character.
  if (text.size() >= sizeof event.text.text) return false;
  event.text.type = SDL_TEXTINPUT;
  event.text.windowID = FocusWindowId();
  std::memcpy(event.text.text, text.data(), text.size());
  return PushEvent(event);
}

bool PushSyntheticKey(bool down, TSyntheticKey key) {
  SDL_Event event{};
  event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = FocusWindowId();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = KeycodeOf(key);
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  event.key.keysym.mod = KMOD_NONE;
  return PushEvent(event);
}

bool PushSyntheticClose() {
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = FocusWindowId();
  return PushEvent(event);
}

void TakeSyntheticFocus() {
  // The drawing window comes before any focused one, since it is the one that may lack the focus.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) window = TargetWindow();
  if (window) SDL_SetWindowInputFocus(window);
}
