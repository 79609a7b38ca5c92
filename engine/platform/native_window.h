#pragma once
// What the engine asks of its main window beyond drawing into it.
#include <cstdint>
#include <string>

class TNativeWindow {
 public:
  virtual ~TNativeWindow() = default;
  virtual void Show() = 0;
  // Shows the window, restores it when minimised and puts it in front with
  // the input focus (a second start of the game asks for this).
  virtual void Raise() = 0;
  // Keeps a full-screen window in front: raises it only when another window
  // has taken the input focus.
  virtual void BringToFront() = 0;
  virtual void Minimize() = 0;
  virtual void SetTitle(const std::string& utf8_title) = 0;
  // While captured, the mouse reports to the window even outside it.
  virtual void CaptureMouse(bool on) = 0;
  // The system's own arrow pointer over the window, shown (the game's
  // pointer is handed back to the display when it wants it again).
  virtual void ShowArrowCursor() = 0;
  // Takes the keyboard focus (embedded: a click in the game must not leave
  // the keys with the host).
  virtual void TakeFocus() = 0;
  // The window has the input focus: it is the user's foreground window.
  virtual bool HasInputFocus() = 0;
  // The window system's number for the window.
  virtual uint32_t Id() const = 0;
};
