#pragma once
// TPlatform: the one object through which the engine reaches the machine.
//
// This is the facade's interface. The real platform object, built over the
// platform layer together with the window manager, the renderer and the
// sound manager it owns, derives from it in a library above those; tests
// derive test doubles. Constructing any derived object makes it
// TPlatform::Instance until it is destroyed.
//
// Only the members the engine's lower layers call are here; the real
// platform adds the rest of its operations beside them.
#include <cstdint>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/tstring.h"

class TSoundVolume;
class TStringTable;
class TTask;
class TTaskList;
class TWindowManager;

class TPlatform {
 public:
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;
  virtual ~TPlatform();

  // The facade; null before one is constructed and after it is destroyed.
  static TPlatform* Instance();

  // Engine time in milliseconds: the platform's timer once it installed it
  // (engine_timer.h), also the script function "GetTimer".
  static uint32_t GetTimer() { return GetEngineTime(); }

  // The per-frame task list: run with pass 0 by the idle event pump and with
  // pass 1 before every redraw. The list owns its tasks.
  virtual TTaskList* GetTaskList() = 0;
  void AddTask(TTask* task);
  // Takes the task out without deleting it; false when it was not there.
  bool RemoveTask(TTask* task);

  // The display device can draw.
  virtual bool IsDisplayReady() = 0;
  // The game window is the foreground window (under "-pq=": it or one of its
  // parent windows is).
  virtual bool IsForegroundWindow() = 0;
  // Asks the main loop to end with the exit code.
  virtual void PostQuitMessage(int exit_code) = 0;
  // Puts the UTF-8 text on the clipboard; false when that failed.
  virtual bool StringToClipboard(const TString& text) = 0;
  // The clipboard's text as UTF-8; empty when it holds no text.
  virtual TString ClipboardToString() = 0;

  virtual TStringTable* GetStringTable() = 0;
  // Null before the sound has been started.
  virtual TSoundVolume* GetSoundManager() = 0;
  virtual TWindowManager* GetWindowManager() = 0;

  // The game runs inside a host window ("-wnd=" or "--axtest").
  virtual bool IsEmbedded() const = 0;
  // True when the game runs embedded, writing the viewport scale (window
  // pixels per game pixel).
  virtual bool GetViewportScale(float* scale) const {
    (void)scale;
    return false;
  }
  // The whole command line.
  virtual TString GetCommandLine() const = 0;

 protected:
  // Becomes the instance.
  TPlatform();
};

// The command line holds "-pq=" (a portal host decides on focus and full
// screen); false without a platform.
bool IsPqMode();
