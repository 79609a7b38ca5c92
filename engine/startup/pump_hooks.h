#pragma once
// What the event pump reaches outside the platform layer: the display
// handler, the engine's sound, tasks and window manager, the game-state
// board, and the clock. Each is a small interface whose default answers are
// those of the part not existing yet (no display handler, no sound manager,
// ...); the platform installs the real ones as they are made, tests fakes.
#include <cstdint>

struct TMousePosition {
  int32_t x = 0;
  int32_t y = 0;
};

// The display handler.
class TPumpDisplay {
 public:
  virtual ~TPumpDisplay() = default;
  virtual bool IsDeviceValid() { return true; }
  // Set up and not broken: the cursor may be redrawn.
  virtual bool IsActive() { return false; }
  virtual void Restore() {}
  virtual void WindowDeactivated() {}
  virtual bool IsFullscreen() { return false; }
  // False when the display refuses the switch.
  virtual bool SetFullscreen(bool /*on*/) { return false; }
  // The pointer in game pixels.
  virtual TMousePosition GetMousePosition() { return {}; }
  // The pointer moved to (x, y) in window pixels; the display follows it
  // with its cursor.
  virtual void MouseMoved(int32_t /*x*/, int32_t /*y*/) {}
  virtual void MouseLeft() {}
  // Redraws the cursor at (x, y), or where the pointer is for (-1, -1);
  // the x used, -1 when there was none.
  virtual int32_t UpdateMouse(int32_t /*x*/, int32_t /*y*/) { return -1; }
};

// The rest of the engine.
class TPumpEngine {
 public:
  virtual ~TPumpEngine() = default;
  // The sound manager's main-thread update, and pausing (false) or resuming
  // (true) every live stream.
  virtual void UpdateSound() {}
  virtual void PauseSound(bool /*active*/) {}
  // One pass of the platform task list.
  virtual void RunPlatformTasks(int /*pass*/) {}
  // The window manager: whether it exists, its movie and mouse-blocked flags,
  // a redraw request, and stopping a movie through its script.
  virtual bool HasWindowManager() { return false; }
  virtual bool IsMoviePlaying() { return false; }
  virtual bool IsMouseBlocked() { return false; }
  virtual void Invalidate() {}
  virtual void AbortMovie() {}
  virtual void ToggleRendererStatistics() {}
  // How long the idle pump may wait for input, at most longest: until the
  // window manager's next frame is due when it has one to draw. Without a
  // window manager, the pump's old millisecond.
  virtual uint32_t IdleWaitMs(uint32_t longest) { return longest < 1 ? longest : 1; }
  // Full screen as the platform decides it (under "-pq=", the host page).
  virtual bool IsPlatformFullScreen() { return false; }
  virtual bool SetPlatformFullScreen(bool /*on*/) { return false; }
  // A quit signal waits for the main loop to take it (quit_signals.h).
  virtual bool QuitSignalWaiting();
};

// The game-state board.
class TPumpGameState {
 public:
  virtual ~TPumpGameState() = default;
  virtual void SetStateInt(const char* /*key*/, int32_t /*value*/) {}
  virtual bool QueryPause() { return false; }
};

// Engine time and waiting.
class TPumpClock {
 public:
  virtual ~TPumpClock() = default;
  virtual uint32_t Now();
  virtual void Sleep(uint32_t milliseconds);
};
