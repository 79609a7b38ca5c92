#pragma once
// TPlatform: the one object through which the engine reaches the machine.
//
// This is the facade's interface. The real platform object, built over the
// platform layer together with the window manager, the renderer and the
// sound manager it owns, derives from it in a library above those
// (engine/startup); tests derive test doubles. Constructing any derived
// object makes it TPlatform::Instance until it is destroyed.
#include <cstdint>
#include <memory>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/event.h"
#include "engine/foundation/tstring.h"

class TAssetManager;
class TSoundVolume;
class TStringTable;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;

struct TDisplayMode {
  int width = 0;
  int height = 0;
  bool full_screen = false;
};

class TPlatform {
 public:
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;
  virtual ~TPlatform();

  // The facade; null before one is constructed and after it is destroyed.
  static TPlatform* Instance();

  // [Time and events]
  // Engine time in milliseconds: the platform's timer once it installed it
  // (engine_timer.h), also the script function "GetTimer".
  static uint32_t GetTimer() { return GetEngineTime(); }
  // The next event of the main window; fills every field.
  virtual void GetEvent(TEvent& event) = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Asks the main loop to end with the exit code.
  virtual void PostQuitMessage(int exit_code) = 0;

  // [Tasks]
  // The per-frame task list: run with pass 0 by the idle event pump and with
  // pass 1 before every redraw. The list owns its tasks.
  virtual TTaskList* GetTaskList() = 0;
  void AddTask(TTask* task);
  // Takes the task out without deleting it; false when it was not there.
  bool RemoveTask(TTask* task);
  // The restore tasks, which the display runs after it has restored its
  // assets (a lost device, a mode change). The list owns its tasks.
  virtual TTaskList* GetRestoreTaskList() = 0;
  void AddRestoreTask(TTask* task);

  // [Display]
  // Sets the display mode; the first call also makes the root screen
  // window. False when the display refused the mode.
  virtual bool SetDisplay(int width, int height, bool full_screen) = 0;
  virtual TDisplayMode GetDisplayMode() = 0;
  virtual bool IsFullScreen() = 0;
  // False when the display refuses the switch.
  virtual bool SetFullScreen(bool on) = 0;
  // The display device can draw.
  virtual bool IsDisplayReady() = 0;
  // The display changed its mode: reported to the game as event 17.
  virtual void NoteDisplayChanged() = 0;
  // The display ran out of video memory.
  virtual void OutOfVideoMemory() = 0;
  // Window pixels per game pixel.
  virtual float GetViewportScale() const = 0;
  // The application gained (true) or lost the user's attention; while it is
  // inactive a new normal cursor is kept but not shown.
  virtual void SetActive(bool active) = 0;
  // The game window is the foreground window (under "-pq=": it or one of its
  // parent windows is).
  virtual bool IsForegroundWindow() = 0;

  // [Cursor, title, web pages, clipboard]
  // An empty normal image stands for the built-in system cursor.
  virtual void SetCursor(std::shared_ptr<TTexture> image, int hot_x, int hot_y, bool secondary) = 0;
  virtual void SetWindowTitle(const TString& text) = 0;
  // Opens the web page in the user's browser; false when the address is
  // refused or no browser could be started.
  virtual bool OpenURL(const TString& address) = 0;
  // Puts the UTF-8 text on the clipboard; false when that failed.
  virtual bool StringToClipboard(const TString& text) = 0;
  // The clipboard's text; empty when there is none.
  virtual TString ClipboardToString() = 0;

  // [Identity]
  virtual TString GetGameName() const = 0;
  // "%d.%d.%d.%d".
  virtual TString GetVersion() const = 0;
  // The next number of the engine's own generator (never the game's dice).
  virtual uint32_t Random() = 0;

  // [Owned objects]
  virtual TStringTable* GetStringTable() = 0;
  // Null before the sound has been started.
  virtual TSoundVolume* GetSoundManager() = 0;
  virtual TWindowManager* GetWindowManager() = 0;
  virtual TAssetManager* GetAssetManager() = 0;

  // [Command line]
  // The game runs inside a host window ("-wnd=" or "--axtest").
  virtual bool IsEmbedded() const = 0;
  // "-pq=" was given: a portal's host page decides on focus and full screen.
  virtual bool IsHostPageMode() const = 0;
  // The whole command line.
  virtual TString GetCommandLine() const = 0;

 protected:
  // Becomes the instance.
  TPlatform();
  // The instance becomes null before the destructor ends (the shut-down
  // order lets later steps see no platform).
  void ClearInstance();
};

// The command line holds "-pq="; false without a platform.
bool IsPqMode();
