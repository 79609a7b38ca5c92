/*
 * Builds the engine's platform object in numbered steps, takes it apart again in a fixed order,
 * and makes the sound manager, renderer and root screen on demand in between. The constructor
 * installs the settings handler first, so the SetConfig calls after it, those from the settings
 * file included, reach the TWin32Platform. Flags remember what was made, and the destructor
 * consults them, so a start that stopped half way is torn down too. The subsystems object is still
 * used after the TWin32Platform is gone, so it has to outlive it.
 */
#include "engine/startup/engine_platform.h"

#include <cstring>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/config.h"
#include "engine/foundation/game_random.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/unique_id.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/foundation/xml_node.h"
#include "engine/platform/http_session.h"
#include "engine/render/renderer.h"
#include "engine/startup/builtin_images.h"
#include "engine/startup/screen.h"
#include "engine/windows/game_state.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

// Each child element of "settings" is one setting, in document order.
void LoadSettingsFile() {
  TXmlNode document;
  document.ParseFile("::assets/settings.xml");
  // Without a "settings" element nothing is written, so the defaults the constructor set earlier
  // stay in force.
  TXmlNode* settings = document.FindChild("settings");
  if (!settings) return;
  for (size_t i = 0; i < settings->ChildCount(); ++i) {
    const TXmlNode* setting = settings->ChildAt(i);
    SetConfig(setting->GetName(), setting->GetText());
  }
}

// The further string files: those directly in the data folder whose names
// begin with "string" and contain ".xml".
void AddStringFiles(TStringTable& table, const char* folder) {
  const int prefix_length = static_cast<int>(strlen(folder));
  TString name;
  while (FindNextVirtualFile(folder, name, false)) {
    // The names found carry the folder prefix: "user:strings2.xml" loses the five characters of
    // "user:" and is tested as "strings2.xml", while AddFile gets the full name.
    const TString file = name.Substr(prefix_length);
    if (file.Find("string") == 0 && file.Find(".xml") >= 0) table.AddFile(name);
  }
}

}  // namespace

void SeedFromGameRand(TRandom& random) {
  uint32_t words[4];
  for (uint32_t& word : words) {
    // Separate statements fix which draw goes where; inside one expression the order of the calls
    // would be unspecified and the seed could differ between compilers.
    const uint32_t r1 = static_cast<uint32_t>(GameRand());
    const uint32_t r2 = static_cast<uint32_t>(GameRand());
    const uint32_t r3 = static_cast<uint32_t>(GameRand());
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing. With draws 3, 5 and 16 the
    // word is 24 x 5 + 2 = 122.
    word = (r1 * 8u) * r2 + (r3 >> 3);
  }
  random.SeedArray(words, 4);
}

TEnginePlatform::TEnginePlatform(std::unique_ptr<TWin32Platform> win32)
    : win32_(std::move(win32)), restore_tasks_(std::make_unique<TTaskList>()) {
  TWin32Platform& w = *win32_;
  // 1. From here on every setting written reaches the platform.
  w.Subsystems().RegisterJp2Format();
  // The handler captures this, so the destructor takes it out before win32_ goes.
  SetSettingChangedHandler([this](const TString& key, const TString& value) {
    win32_->OnSettingChanged(key, value);
  });
  // 2 to 4.
  SetConfig("memorymax", "100000000");
  SetConfig("texturememorymax", "100000000");
  if (w.CommandLine().string_test) SetConfig("stringtest", "1");
  SetConfig("utf8modeinit", GetConfig("utf8mode"));
  // 5 to 7.
  SeedFromGameRand(w.Random());
  w.GetWindowManager()->SetScript(new TWindowScript());
  SetConfig("computerid", ComputeComputerId());
  // 8 and 9.
  LoadSettingsFile();
  SetDataFolders(w.UserDataFolder().c_str(), w.CommonDataFolder().c_str(), w.DesktopFolder().c_str());
  // 10. The built-in files come first, so that assets of their names win.
  SetFirstPeekExclusion(GetSettingBool("firstpeek"));
  SetBuiltInFilesRegistrar(&RegisterSystemCursorImage);
  ScanAssets();
  // 11 and 12.
  TStringTable& strings = *w.GetStringTable();
  // The further string files are added below whether or not this one loads; only label translation
  // depends on it.
  if (strings.Load("strings.xml")) w.GetWindowManager()->SetTranslateLabels(true);
  AddStringFiles(strings, "user:");
  AddStringFiles(strings, "common:");
  // 13. The game name in use overrides one from "settings.xml".
  SetConfig("buildtag", w.GetInternalName());
  TraceLog("%s, version %s.", w.GetGameName().CStr(), w.GetVersion().CStr());
  SetConfig("gamename", w.GetGameName());
  SetConfig("version", w.GetVersion());
  // 14.
  w.Subsystems().RegisterOggBuilder();
  TGameState::Instance();
}

TEnginePlatform::~TEnginePlatform() {
  TPlatformSubsystems& subsystems = win32_->Subsystems();
  win32_->window_manager_.reset();
  win32_->tasks_.Clear();
  win32_->sound_.reset();
  if (win32_->font_rasteriser_made_) subsystems.DeleteFontRasteriser();
  if (renderer_made_) {
    // The pump then falls back to its default display instead of calling one whose renderer is
    // being deleted.
    if (win32_->pump_) win32_->pump_->Hooks().display = nullptr;
    subsystems.DeleteRenderer();
  }
  SetSettingChangedHandler(nullptr);
  ClearInstance();
  TGameState::Destroy();
  win32_->string_table_.reset();
  win32_->asset_manager_.reset();
  win32_.reset();
  ClearConfig();
  ClearVirtualFiles();
  ClearExclusionList();
  SetBuiltInFilesRegistrar(nullptr);
  subsystems.ReleaseJp2Format();
  restore_tasks_.reset();
  // Last: whatever owned an HTTP request is gone; its worker stops now,
  // before the HTTP library is released.
  if (!ShutdownHttpSession()) TraceLog("HTTP transfers still running at shut-down");
}

bool TEnginePlatform::InitSound() {
  // A manager that failed to start is kept, so a further call retries Start on the same object.
  if (!win32_->sound_) win32_->sound_ = win32_->Subsystems().CreateSoundManager();
  return win32_->sound_ && win32_->sound_->Start();
}

void TEnginePlatform::CreateRenderer() {
  renderer_made_ = true;
  win32_->Subsystems().CreateRenderer(win32_->MainWindow());
  win32_->ConnectDisplay();
}

bool TEnginePlatform::SetDisplay(int width, int height, bool full_screen) {
  TWindowManager* manager = GetWindowManager();
  // Without a window manager the flag stays down, and a later call can still make the screen.
  if (!screen_made_ && manager) {
    screen_made_ = true;
    TScreen* screen = new TScreen();
    manager->SetRootWindow(screen);
    screen->SetSize(width, height);
  }
  const bool set = win32_->SetDisplay(width, height, full_screen);
  TRenderer* renderer = TRenderer::Instance();
  // Replaces the top clip rectangle whether or not the mode was set; the result of SetDisplay only
  // goes back to the caller.
  renderer->PopClipRect();
  renderer->PushClipRect(TRect{0, 0, width, height});
  return set;
}

void TEnginePlatform::OutOfVideoMemory() {
  if (TPlatformDisplay* display = win32_->Subsystems().Display()) display->OutOfVideoMemory();
}
