#pragma once
// TWin32Platform: the application behind the platform facade (named after
// the system the engine first ran on; here it stands on the platform layer's
// SDL2 window and POSIX services). It owns the main window and its event
// pump, the folders the program works in, the single-instance lock, the
// version information, the engine clock and the objects the facade hands
// out: window manager, asset manager, string table, sound manager, the
// engine's random generator and the platform task list.
//
// Exactly one exists while the engine runs. EngineMain creates it; the
// facade (TEnginePlatform) takes it over and, in its destructor, takes the
// owned objects down in the engine's shut-down order.
//
// There is no mouse-cursor thread: the event pump redraws the cursor when it
// is due, on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/event.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/random.h"
#include "engine/foundation/task_list.h"
#include "engine/startup/command_line.h"
#include "engine/startup/event_pump.h"
#include "engine/startup/native_layer.h"
#include "engine/startup/platform_subsystems.h"

class TAssetManager;
class TStringTable;
class TTexture;
class TWindowManager;

// The folder of a path, with its final "/"; empty when there is none.
std::string FolderOfPath(const std::string& path);

class TWin32Platform {
 public:
  // Construction steps 1 to 9: the random generator and task list, the
  // window manager, asset manager and string table, the program's folders
  // (its own folder becomes the current one), the single-instance check, the
  // version information and the engine clock. Null when this start ends
  // here: a second start (*status 0; the first was asked to raise its
  // window).
  static std::unique_ptr<TWin32Platform> Create(TNativeLayer& native, TPlatformSubsystems& subsystems,
                                                const TCommandLine& command_line, bool skip_single_instance,
                                                int* status);
  // Gives the engine clock back, releases the cursor images, lets the lock
  // go and destroys the main window.
  ~TWin32Platform();
  TWin32Platform(const TWin32Platform&) = delete;
  TWin32Platform& operator=(const TWin32Platform&) = delete;

  // [Start-up steps]
  // "-wnd=": the host's socket becomes the host window. False, with a trace
  // line, when the command line's handle is malformed or names no socket.
  bool AttachHost();
  // "--axtest": embedded, as a test, with no host socket.
  void SetTestEmbedded();
  // The user, common and desktop data folders (an embedded run without
  // "-pq=" keeps the program folder for all three), then "-wd=". When the
  // user folder cannot be made, it and the folders that follow it stay
  // empty: nothing is written beside the program.
  void SetupFolders(const TString& game_name);
  // The user folder was to be made and could not be.
  bool IsUserFolderLost() const { return user_folder_lost_; }
  // The main window ("Quillmark", 480 by 360), its event pump, clipboard and
  // the setting "hwnd". False, with a trace line, when there is no window.
  bool CreateMainWindow();
  // "--axtest": the program's own main window serves as the host window.
  void UseOwnWindowAsHost() { host_window_ = true; }
  // After the renderer exists: the pump reaches its display handler.
  void ConnectDisplay();

  // [Operations]
  void GetEvent(TEvent& event);
  // Milliseconds since construction, less the time a portal host kept the
  // game paused (32-bit, wrapping).
  uint32_t GetTime();
  void Sleep(uint32_t milliseconds) { native_.Sleep(milliseconds); }
  void PostQuitMessage(int code);
  // Under "-pq=" the host page decides on full screen and the game stays
  // windowed. The first call makes the vector-font rasteriser and clears the
  // root window; every call hands the cursor images to the display again.
  bool SetDisplay(int width, int height, bool full_screen);
  TDisplayMode GetDisplayMode();
  bool IsFullScreen();
  bool SetFullScreen(bool on);
  bool IsForegroundWindow();
  bool IsDisplayReady();
  void SetActive(bool active);
  // An empty normal image stands for the built-in system cursor.
  void SetCursor(std::shared_ptr<TTexture> image, int hot_x, int hot_y, bool secondary);
  bool OpenURL(const TString& address);
  bool StringToClipboard(const TString& text);
  TString ClipboardToString();
  void SetWindowTitle(const TString& text);
  // Every write of a setting once the facade exists: "vsync" and
  // "viewportscale" (a value that is not a positive number is traced and
  // ignored).
  void OnSettingChanged(const TString& key, const TString& value);
  float GetViewportScale() const { return viewport_scale_; }
  // The display sets 1.0 while it draws into a render target.
  void SetViewportScale(float scale) { viewport_scale_ = scale; }
  // The window procedure's flags (active until the pump says otherwise), and
  // whether an application (de)activation has been reported.
  bool IsWindowActive() const { return !pump_ || pump_->IsWindowActive(); }
  bool IsApplicationActive() const { return !pump_ || pump_->IsApplicationActive(); }
  bool HasSeenApplicationActivation() const { return activation_seen_; }
  // "--axtest" without a host socket.
  bool IsTestEmbedded() const { return test_ && !host_; }
  // The host's bridge was opened; it is still open.
  bool HasHostBridge() const { return host_ != nullptr; }
  bool IsHostBridgeAlive() const { return host_ && !host_->IsLost(); }
  // The stored cursor images handed to the display again.
  void ReapplyCursorImages();
  void NoteMouseActivate();
  void NoteDisplayChanged();

  // [What it holds]
  const TCommandLine& CommandLine() const { return command_line_; }
  bool IsEmbedded() const { return embedded_; }
  bool IsHostPage() const { return command_line_.host_page; }
  const std::string& ProgramFolder() const { return program_folder_; }
  const std::string& StartupFolder() const { return startup_folder_; }
  const std::string& UserDataFolder() const { return user_folder_; }
  const std::string& CommonDataFolder() const { return common_folder_; }
  const std::string& DesktopFolder() const { return desktop_folder_; }
  const TString& GetGameName() const { return game_name_; }
  const TString& GetVersion() const { return version_; }
  const TString& GetInternalName() const { return internal_name_; }
  TPlatformSubsystems& Subsystems() { return subsystems_; }
  TWindowManager* GetWindowManager() const { return window_manager_.get(); }
  TAssetManager* GetAssetManager() const { return asset_manager_.get(); }
  TStringTable* GetStringTable() const { return string_table_.get(); }
  TPlatformSound* GetSoundManager() const { return sound_.get(); }
  TTaskList* GetTaskList() { return &tasks_; }
  TRandom& Random() { return random_; }
  TNativeWindow* MainWindow() const { return window_.window.get(); }

 private:
  // The facade creates the sound manager and takes the owned objects down
  // in the shut-down order.
  friend class TEnginePlatform;
  class PumpEngine;
  class PumpClock;
  class PumpGameState;
  class PortalHost;

  struct CursorSlot {
    std::shared_ptr<TTexture> image;
    int hot_x = 0;
    int hot_y = 0;
  };

  TWin32Platform(TNativeLayer& native, TPlatformSubsystems& subsystems, const TCommandLine& command_line);
  bool Construct(bool skip_single_instance, int* status);
  void ReadVersionInformation();
  void HandCursorToDisplay(bool secondary);
  // "-pq=": the host page is asked for full screen (1) or windowed (0).
  void RequestHostFullScreen(bool on);
  static uint32_t EngineTime();

  TNativeLayer& native_;
  TPlatformSubsystems& subsystems_;
  const TCommandLine command_line_;

  bool embedded_ = false;
  bool test_ = false;
  bool host_window_ = false;
  float viewport_scale_ = 1.0f;
  bool app_active_ = true;
  bool activation_seen_ = false;
  bool utf8_ = false;
  bool host_full_screen_ = false;
  bool font_rasteriser_made_ = false;
  bool quit_posted_ = false;
  bool user_folder_lost_ = false;
  uint32_t creation_time_ = 0;

  CursorSlot normal_cursor_;
  CursorSlot secondary_cursor_;
  std::shared_ptr<TTexture> system_cursor_;
  bool system_cursor_fetched_ = false;

  std::string program_path_;
  std::string program_folder_;
  std::string assets_folder_;
  std::string startup_folder_;
  std::string user_folder_;
  std::string common_folder_;
  std::string desktop_folder_;
  TString game_name_;
  TString version_;
  TString internal_name_;

  TRandom random_;
  TTaskList tasks_;
  std::unique_ptr<TWindowManager> window_manager_;
  std::unique_ptr<TAssetManager> asset_manager_;
  std::unique_ptr<TStringTable> string_table_;
  std::unique_ptr<TPlatformSound> sound_;

  std::unique_ptr<TRaiseRequests> instance_lock_;
  std::unique_ptr<THostChannel> host_;
  std::unique_ptr<TUrlLauncher> url_launcher_;
  TMainWindowParts window_;
  std::unique_ptr<PumpEngine> pump_engine_;
  std::unique_ptr<PumpClock> pump_clock_;
  std::unique_ptr<PumpGameState> pump_game_state_;
  std::unique_ptr<PortalHost> portal_host_;
  // Last, so that it goes before the window and the hooks it reaches.
  std::unique_ptr<TEventPump> pump_;
};
