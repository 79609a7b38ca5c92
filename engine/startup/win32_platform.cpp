/*
 * Joins the engine to the native layer: it owns the main window, event pump, folders, cursor
 * images and engine clock, and passes display work to the subsystems. Create runs Construct, which
 * sets up the managers, the single-instance lock and the clock; CreateMainWindow later builds the
 * pump and hands it small adapters that reach back into the platform. Events then come through
 * GetEvent, while operations called before the window or display exists do nothing, answer a
 * default or are remembered. In a host page the full-screen state is the host's, so requests go
 * over the host channel and the display itself stays windowed.
 */
#include "engine/startup/win32_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/config.h"
#include "engine/foundation/data_folders.h"
#include "engine/foundation/engine_timer.h"
#include "engine/foundation/host_paused_time.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/file_system.h"
#include "engine/render/renderer.h"
#include "engine/startup/builtin_images.h"
#include "engine/startup/main_window_setup.h"
#include "engine/startup/portal_host.h"
#include "engine/startup/portal_modes.h"
#include "engine/startup/start_up_report.h"
#include "engine/startup/version_info.h"
#include "engine/windows/flash_host.h"
#include "engine/windows/game_state.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

// The platform whose clock is the engine time.
TWin32Platform* g_clock_owner = nullptr;

constexpr int kFolderBufferSize = 4096;

// Removes one slash at most and leaves a lone "/" alone, since the root folder would otherwise
// become an empty path.
void RemoveTrailingSlash(std::string& folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
}

}  // namespace

// Keeps the final slash, so a file name can be appended directly: "/opt/game/run" gives
// "/opt/game/". A path without a slash gives an empty string, which Construct takes as no folder
// to change to.
std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rest of the engine, as the event pump reaches it.
class TWin32Platform::PumpEngine : public TPumpEngine {
 public:
  // Holds the platform rather than its parts, so each call sees the sound, window manager and
  // script as they are at that moment, including when there is none.
  explicit PumpEngine(TWin32Platform& platform) : p_(platform) {}
  void UpdateSound() override {
    if (p_.sound_) p_.sound_->Update();
  }
  void PauseSound(bool active) override {
    if (p_.sound_) p_.sound_->PauseAll(active);
  }
  void RunPlatformTasks(int pass) override { p_.tasks_.Run(pass); }
  bool HasWindowManager() override { return p_.window_manager_ != nullptr; }
  // The movie host's two flags are the manager's drawing suspension and its
  // inactive flag.
  bool IsMoviePlaying() override { return p_.window_manager_ && p_.window_manager_->IsDrawingSuspended(); }
  bool IsMouseBlocked() override { return p_.window_manager_ && p_.window_manager_->IsInactive(); }
  void Invalidate() override {
    if (p_.window_manager_) p_.window_manager_->Invalidate();
  }
  void AbortMovie() override {
    TWindowScript* script = p_.window_manager_ ? p_.window_manager_->GetScript() : nullptr;
    if (script) script->AbortMovie();
  }
  void ToggleRendererStatistics() override { p_.subsystems_.ToggleRendererStatistics(); }
  uint32_t IdleWaitMs(uint32_t longest) override {
    TWindowManager* manager = p_.window_manager_.get();
    // Without a window manager there are no frames or window tasks to wait for, so the base class
    // decides.
    if (!manager) return TPumpEngine::IdleWaitMs(longest);
    // The pump may sleep only until the earliest work is due. With a longest wait of 100 ms,
    // platform tasks due in 40, window tasks in 60 and the next frame in 16, the answer is 16.
    const uint32_t tasks = std::min(p_.tasks_.MsUntilReady(longest), manager->MsUntilTasksReady(longest));
    return std::min(manager->MsUntilNextFrame(longest), tasks);
  }
  bool IsPlatformFullScreen() override { return p_.IsFullScreen(); }
  bool SetPlatformFullScreen(bool on) override { return p_.SetFullScreen(on); }

 private:
  TWin32Platform& p_;
};

// The time since construction, and waiting through the native layer. Not
// the engine time: that steps back by the length of a host pause when the
// host lets go, which would hold the pump's own timings (the cursor's
// redraw, hovers) for as long again.
class TWin32Platform::PumpClock : public TPumpClock {
 public:
  explicit PumpClock(TWin32Platform& platform) : p_(platform) {}
  // Unsigned subtraction stays right when the native counter wraps: a creation time of 0xFFFFFFF0
  // and a reading of 0x10 give 32 ms.
  uint32_t Now() override { return p_.native_.Milliseconds() - p_.creation_time_; }
  void Sleep(uint32_t milliseconds) override { p_.native_.Sleep(milliseconds); }

 private:
  TWin32Platform& p_;
};

// The game-state board; the first use makes it.
class TWin32Platform::PumpGameState : public TPumpGameState {
 public:
  void SetStateInt(const char* key, int32_t value) override {
    if (TGameState* board = TGameState::Instance()) board->SetStateInt(key, value);
  }
  bool QueryPause() override {
    TGameState* board = TGameState::Instance();
    return board && board->QueryPause();
  }
};

// What the portal bridge reaches: the native clock, the host's channel, the
// window's pointer and capture, the cursor images.
class TWin32Platform::PortalHost : public TPortalHost {
 public:
  explicit PortalHost(TWin32Platform& platform) : p_(platform) {}
  uint32_t Ticks() override { return p_.native_.Milliseconds(); }
  THostChannel* Channel() override { return p_.host_.get(); }
  void ShowArrowCursor() override {
    if (TNativeWindow* window = p_.MainWindow()) window->ShowArrowCursor();
  }
  void ReapplyCursor() override {
    // SetCursor takes the image by value, so the texture stays alive while its own slot is
    // rewritten. While the application is inactive this reaches the slot but not the display.
    p_.SetCursor(p_.normal_cursor_.image, p_.normal_cursor_.hot_x, p_.normal_cursor_.hot_y, false);
  }
  // The display re-decides from the images it is handed whether the system
  // shows the game's pointer, and hides the arrow when it draws its own.
  void UpdateSystemCursor() override { p_.ReapplyCursorImages(); }
  void ReleaseMouseCapture() override {
    if (p_.pump_) p_.pump_->ReleaseMouseCapture();
  }

 private:
  TWin32Platform& p_;
};

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

std::unique_ptr<TWin32Platform> TWin32Platform::Create(TNativeLayer& native, TPlatformSubsystems& subsystems,
                                                       const TCommandLine& command_line, bool skip_single_instance,
                                                       int* status) {
  std::unique_ptr<TWin32Platform> platform(new TWin32Platform(native, subsystems, command_line));
  // A failed Construct destroys the platform here, so the destructor must cope with one that is
  // only partly set up. The status is written only when another copy is already running.
  if (!platform->Construct(skip_single_instance, status)) return nullptr;
  return platform;
}

// Step 1: the fields; the random generator has its default seed and the
// task list exists.
TWin32Platform::TWin32Platform(TNativeLayer& native, TPlatformSubsystems& subsystems,
                               const TCommandLine& command_line)
    : native_(native), subsystems_(subsystems), command_line_(command_line) {}

// Runs the start-up steps that need no window. It answers false only when another copy of the
// program holds the instance lock; a folder that cannot be entered is logged and start-up goes on.
bool TWin32Platform::Construct(bool skip_single_instance, int* status) {
  // Step 2. The timer resolution needs no asking here.
  utf8_ = GetSettingBool("utf8mode");

  // Step 3.
  window_manager_ = std::make_unique<TWindowManager>();
  asset_manager_ = std::make_unique<TAssetManager>();
  string_table_ = std::make_unique<TStringTable>();

  // Step 4: the program's own folder becomes the current one.
  program_path_ = native_.ProgramPath();
  program_folder_ = FolderOfPath(program_path_);
  // Must be read before the change of folder below, or the folder the program was started from
  // would be lost.
  startup_folder_ = platform::CurrentDirectory();
  if (!program_folder_.empty() && !platform::ChangeDirectory(program_folder_)) {
    TraceLog("Could not make %s the current folder", program_folder_.c_str());
  }

  // Steps 5 and 6: one running copy per program file.
  if (!skip_single_instance) {
    const TInstanceLockPlace place = InstanceLockPlace(program_path_, GetConfig("gamename").CStr());
    if (native_.CheckSingleInstance(place, &instance_lock_) == TInstanceCheck::kSecond) {
      *status = 0;
      // Leaves before the engine clock is taken over, so the destructor finds another owner or
      // none and does not touch the timer.
      return false;
    }
  }

  // Step 7: the engine clock starts; the data folders are the program's
  // until they are set up.
  assets_folder_ = program_folder_ + "assets/";
  // Set before the timer is installed, because EngineTime subtracts it from the first call on.
  creation_time_ = native_.Milliseconds();
  g_clock_owner = this;
  SetEngineTimer(&EngineTime);
  user_folder_ = common_folder_ = desktop_folder_ = program_folder_;

  // Step 8.
  ReadVersionInformation();
  // Step 9 has no thread to start: the pump redraws the cursor.
  return true;
}

// The game's name has two fallbacks: the product name is the default handed to GetConfig, and the
// literal covers a name that still comes back empty.
void TWin32Platform::ReadVersionInformation() {
  version_ = TString::Format("%d.%d.%d.%d", kVersionParts[0], kVersionParts[1], kVersionParts[2], kVersionParts[3]);
  internal_name_ = kInternalName;
  game_name_ = GetConfig("gamename", kProductName);
  // An empty name would put the data folders straight into the publisher's.
  if (game_name_.IsEmpty()) game_name_ = "Brambleton Application";
}

// Takes apart what Construct and CreateMainWindow set up. The global hooks that point into this
// object are withdrawn before the parts they use are destroyed.
TWin32Platform::~TWin32Platform() {
  // If a later platform has taken over the clock, its timer stays installed.
  if (g_clock_owner == this) {
    SetEngineTimer(nullptr);
    g_clock_owner = nullptr;
  }
  system_cursor_.reset();
  normal_cursor_ = CursorSlot();
  secondary_cursor_ = CursorSlot();
  instance_lock_.reset();
  // The releaser calls through pump_ without a check, so it has to go before the pump does.
  SetMouseCaptureReleaser(nullptr);
  // Withdrawn only while it is still this platform's own; a portal host set by someone else is
  // left in place.
  if (portal_host_ && &GetPortalHost() == portal_host_.get()) SetPortalHost(nullptr);
  // The pump was built on a reference to window_.events, so it goes before the window's parts.
  pump_.reset();
  window_.clipboard.reset();
  window_.events.reset();
  window_.window.reset();
}

// The timer hook gets a function without an object, so the platform is found through
// g_clock_owner; with no owner the default engine time answers.
uint32_t TWin32Platform::EngineTime() { return g_clock_owner ? g_clock_owner->GetTime() : DefaultEngineTime(); }

// Time spent in a host pause does not count: a native reading of 10000 with creation at 4000 and
// 1500 paused gives 4500.
uint32_t TWin32Platform::GetTime() { return native_.Milliseconds() - creation_time_ - GetHostPausedTime(); }

// ---------------------------------------------------------------------------
// Start-up steps
// ---------------------------------------------------------------------------

bool TWin32Platform::AttachHost() {
  // Both flags are set before the channel is tried, so they stay set even when attaching fails.
  embedded_ = true;
  host_window_ = true;
  // A channel is opened only for a command line with status 0 and a descriptor that is not
  // negative.
  if (command_line_.status == 0 && command_line_.host_fd >= 0) host_ = native_.OpenHostChannel(command_line_.host_fd);
  if (host_) return true;
  TraceLog("Error: -wnd= names no host window, exiting!");
  return false;
}

void TWin32Platform::SetTestEmbedded() {
  embedded_ = true;
  test_ = true;
}

// Replaces the program's folder, set in Construct, with the player's data folders. A program
// embedded without a host page skips this and keeps the program's folder; trailing slashes and the
// command line's working folder are handled either way.
void TWin32Platform::SetupFolders(const TString& game_name) {
  if (!embedded_ || IsHostPage()) {
    char buffer[kFolderBufferSize];
    // The program's folder is no place for a player's files (it may be
    // shared, or read-only): without a data folder nothing is kept.
    user_folder_.clear();
    if (GetAppDataFolder(false, game_name.CStr(), buffer, sizeof buffer) == 0) {
      user_folder_ = buffer;
    } else {
      user_folder_lost_ = true;
      TraceLog("The data folder for %s could not be made: games, profiles and preferences are not kept",
               game_name.CStr());
    }
    // The user folder stands in first, so a failed lookup of the common or desktop folder below
    // leaves a usable default, or an empty one if the user folder was lost.
    common_folder_ = desktop_folder_ = user_folder_;
    if (GetAppDataFolder(true, game_name.CStr(), buffer, sizeof buffer) == 0) common_folder_ = buffer;
    if (GetDesktopFolder(buffer, sizeof buffer) == 0) desktop_folder_ = buffer;
  }
  RemoveTrailingSlash(user_folder_);
  RemoveTrailingSlash(common_folder_);
  RemoveTrailingSlash(desktop_folder_);
  // Runs last, so it acts on the folders in their final form, without trailing slashes.
  ApplyWorkingFolder(command_line_);
}

bool TWin32Platform::CreateMainWindow() {
  // Read again because the setting may have changed since Construct, and the pump's options are
  // fixed from it below.
  utf8_ = GetSettingBool("utf8mode");
  if (host_ && host_->IsLost()) {
    ReportStartFailure("Error: mExternalWindowParent is lost, exiting!");
    return false;
  }
  window_ = native_.CreateMainWindow();
  // The window and its events are required, but the clipboard may be missing: the clipboard
  // operations check for it on each call.
  if (!window_.window || !window_.events) {
    ReportStartFailure("Error: the main window could not be created (" + window_.problem + ")");
    return false;
  }
  SetConfig("hwnd", TString::Format("%u", window_.window->Id()));

  TEventPumpOptions options;
  options.utf8_mode = utf8_;
  options.embedded = embedded_;
  options.host_page = IsHostPage();
  options.quit_on_host_loss = IsQuindoPortal() || IsHostPage();
  pump_engine_ = std::make_unique<PumpEngine>(*this);
  pump_clock_ = std::make_unique<PumpClock>(*this);
  pump_game_state_ = std::make_unique<PumpGameState>();
  pump_ = std::make_unique<TEventPump>(*window_.events, options);
  // The hooks take raw pointers to objects that the platform or its subsystems own, so those must
  // be there whenever the pump uses them.
  TEventPumpHooks& hooks = pump_->Hooks();
  hooks.window = window_.window.get();
  hooks.host = host_.get();
  hooks.raise_requests = instance_lock_.get();
  // May not be the final display; ConnectDisplay fills this hook again.
  hooks.display = subsystems_.Display();
  hooks.engine = pump_engine_.get();
  hooks.game_state = pump_game_state_.get();
  hooks.clock = pump_clock_.get();
  SetMouseCaptureReleaser([this] { pump_->ReleaseMouseCapture(); });
  portal_host_ = std::make_unique<PortalHost>(*this);
  SetPortalHost(portal_host_.get());
  // Delivers a quit that was asked for before the pump existed. Only the fact was remembered, so
  // it is posted with code 0.
  if (quit_posted_) pump_->PostQuitMessage(0);
  // Shown last, once the pump, its hooks and the portal host are in place.
  window_.window->Show();
  return true;
}

void TWin32Platform::ConnectDisplay() {
  if (pump_) pump_->Hooks().display = subsystems_.Display();
}

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

void TWin32Platform::GetEvent(TEvent& event) {
  // Without a pump no event could ever arrive, so the answer is a quit, which lets an event loop
  // end instead of spinning.
  if (pump_) {
    pump_->GetEvent(event);
    return;
  }
  event = TEvent();
  event.type = kEventQuit;
}

void TWin32Platform::PostQuitMessage(int code) {
  if (pump_) {
    pump_->PostQuitMessage(code);
  } else {
    quit_posted_ = true;
  }
}

void TWin32Platform::RequestHostFullScreen(bool on) {
  // Remembered even without a channel, because IsFullScreen and GetDisplayMode answer from this
  // flag in a host page.
  host_full_screen_ = on;
  if (host_) host_->SendFrame(THostFrame{on ? 1u : 0u, 0u});
}

// Sets the display mode and, the first time, makes the font rasteriser. The answer is false when
// there is no display or it refuses the mode, yet the later steps run all the same.
bool TWin32Platform::SetDisplay(int width, int height, bool full_screen) {
  bool display_full_screen = full_screen;
  if (IsHostPage()) {
    RequestHostFullScreen(full_screen);
    // The host does the enlarging, so the game's own display is always asked for a window here.
    display_full_screen = false;
  }
  // The game always has a window of its own, so nothing scales it into a
  // host's client area.
  viewport_scale_ = 1.0f;
  TPlatformDisplay* display = subsystems_.Display();
  const bool set = display && display->SetDisplay(width, height, display_full_screen, host_window_);
  if (!font_rasteriser_made_) {
    // Marked after the first call whatever the display answered, so later mode changes neither
    // make a second rasteriser nor clear the root window's area again.
    font_rasteriser_made_ = true;
    subsystems_.CreateFontRasteriser();
    if (TModalWindow* root = window_manager_ ? window_manager_->GetRootWindow() : nullptr) {
      TRenderer::Instance()->FillRect(root->GetRect(), TVec4{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
    }
  }
  ReapplyCursorImages();
  if (display) display->AfterSetDisplay();
  return set;
}

TDisplayMode TWin32Platform::GetDisplayMode() {
  TPlatformDisplay* display = subsystems_.Display();
  TDisplayMode mode = display ? display->GetDisplayMode() : TDisplayMode();
  // The display is windowed in a host page, so its own flag is replaced by the state last asked of
  // the host.
  if (IsHostPage()) mode.full_screen = host_full_screen_;
  return mode;
}

bool TWin32Platform::IsFullScreen() {
  if (IsHostPage()) return host_full_screen_;
  TPlatformDisplay* display = subsystems_.Display();
  return display && display->IsFullscreen();
}

bool TWin32Platform::SetFullScreen(bool on) {
  TPlatformDisplay* display = subsystems_.Display();
  if (IsHostPage()) {
    RequestHostFullScreen(on);
    if (display) display->SetFullscreen(false);
    // Reports that the request was made; the host's reply is not waited for.
    return true;
  }
  return display && display->SetFullscreen(on);
}

bool TWin32Platform::IsForegroundWindow() { return window_.window && window_.window->HasInputFocus(); }

bool TWin32Platform::IsDisplayReady() {
  TPlatformDisplay* display = subsystems_.Display();
  return display && display->IsReady();
}

void TWin32Platform::SetActive(bool active) {
  // Set before the early return, so a first call that repeats the current state still counts as
  // seen.
  activation_seen_ = true;
  if (active == app_active_) return;
  app_active_ = active;
  if (TPlatformDisplay* display = subsystems_.Display()) display->ApplicationActiveChanged(active);
}

void TWin32Platform::SetCursor(std::shared_ptr<TTexture> image, int hot_x, int hot_y, bool secondary) {
  CursorSlot& slot = secondary ? secondary_cursor_ : normal_cursor_;
  slot = CursorSlot{std::move(image), hot_x, hot_y};
  // While the application is inactive a normal cursor is only stored, and the next
  // ReapplyCursorImages hands it over. The secondary cursor goes to the display at once.
  if (!secondary && !app_active_) return;
  HandCursorToDisplay(secondary);
}

void TWin32Platform::ReapplyCursorImages() {
  HandCursorToDisplay(false);
  HandCursorToDisplay(true);
}

// Gives the display one of the two stored cursors. An empty secondary slot is passed on as no
// image, while an empty normal slot falls back to the system cursor's texture with its own hot
// spot.
void TWin32Platform::HandCursorToDisplay(bool secondary) {
  TPlatformDisplay* display = subsystems_.Display();
  if (!display) return;
  if (secondary) {
    display->SetCursorImage(secondary_cursor_.image, secondary_cursor_.hot_x, secondary_cursor_.hot_y, true);
    return;
  }
  if (normal_cursor_.image) {
    display->SetCursorImage(normal_cursor_.image, normal_cursor_.hot_x, normal_cursor_.hot_y, false);
    return;
  }
  if (!system_cursor_fetched_) {
    // Marked before the lookup, so a texture that is not found is not looked up again at every
    // cursor change.
    system_cursor_fetched_ = true;
    system_cursor_ = subsystems_.GetSimpleTexture(kSystemCursorName);
  }
  display->SetCursorImage(system_cursor_, kSystemCursorHotSpotX, kSystemCursorHotSpotY, false);
}

bool TWin32Platform::OpenURL(const TString& address) {
  if (IsHostPage() && host_full_screen_ && window_.window) window_.window->Minimize();
  // The launcher is made at the first address and kept. If none could be made, the next call tries
  // again.
  if (!url_launcher_) url_launcher_ = native_.CreateUrlLauncher(embedded_ ? command_line_.host_program : std::string());
  return url_launcher_ && url_launcher_->Open(address.CStr());
}

bool TWin32Platform::StringToClipboard(const TString& text) {
  return window_.clipboard && window_.clipboard->SetText(text.CStr());
}

TString TWin32Platform::ClipboardToString() {
  if (!window_.clipboard) return TString();
  const std::string text = window_.clipboard->GetText();
  return TString(text.data(), static_cast<int>(text.size()));
}

void TWin32Platform::SetWindowTitle(const TString& text) {
  if (window_.window) window_.window->SetTitle(text.CStr());
}

// Applies the settings that take effect at once; other keys are ignored here. Any whole number but
// zero turns vsync on.
void TWin32Platform::OnSettingChanged(const TString& key, const TString& value) {
  if (key == TString("vsync")) {
    if (TPlatformDisplay* display = subsystems_.Display()) display->SetVsync(value.ToInt() != 0);
  } else if (key == TString("viewportscale")) {
    // Zero, negative or not a number would make every position meaningless.
    const double scale = std::strtod(value.CStr(), nullptr);
    // Text without a number reads as 0 and fails the first test, as does not-a-number, since its
    // comparisons are false. Infinity and values such as 1e39, too large for a float, fail the
    // second.
    if (scale > 0 && scale <= std::numeric_limits<float>::max()) {
      // Holds only until the next SetDisplay, which puts the scale back to 1.
      viewport_scale_ = static_cast<float>(scale);
    } else {
      TraceLog("viewportscale \"%s\" is not a positive number; kept %g", value.CStr(), viewport_scale_);
    }
  }
}

void TWin32Platform::NoteMouseActivate() {
  // Unlike an early quit, a note that comes before the pump exists is dropped.
  if (pump_) pump_->NoteMouseActivate();
}

void TWin32Platform::NoteDisplayChanged() {
  if (pump_) pump_->NoteDisplayChanged();
}
