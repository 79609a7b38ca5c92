#include "engine/startup/engine_main.h"

#include <memory>
#include <string>

#include "engine/foundation/config.h"
#include "engine/foundation/data_folders.h"
#include "engine/foundation/game_random.h"
#include "engine/foundation/module_notice.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/game_state_plugin.h"
#include "engine/platform/test_harness.h"
#include "engine/startup/command_line.h"
#include "engine/startup/dll_game_state.h"
#include "engine/startup/engine_platform.h"
#include "engine/startup/engine_subsystems.h"
#include "engine/startup/portal_modes.h"
#include "engine/startup/start_up_report.h"
#include "engine/startup/system_native_layer.h"
#include "engine/startup/win32_platform.h"
#include "engine/windows/game_state.h"

namespace {

int CountArguments(char** argv) {
  int count = 0;
  while (argv && argv[count]) ++count;
  return count;
}

// ((ms x 8627) mod 2^32) mod 104729.
uint32_t StartSeed(uint32_t milliseconds) { return (milliseconds * 8627u) % 104729u; }

void LoadGameStatePlugins(const std::string& folder) {
  for (const std::string& name : TGameStatePlugin::List(folder)) {
    auto handler = std::make_unique<TDllGameState>();
    if (handler->Load(folder, name)) TGameState::AddHandler(handler.release());
  }
}

// Start-up steps 3 to 20. On success *out holds the platform; otherwise what
// was built is torn down and the run's status returned.
int StartEngine(const TCommandLine& line, bool skip_single_instance, TNativeLayer& native,
                TPlatformSubsystems& subsystems, std::unique_ptr<TEnginePlatform>* out) {
  GameSrand(StartSeed(native.Milliseconds()));
  int status = 0;
  std::unique_ptr<TWin32Platform> win32 = TWin32Platform::Create(native, subsystems, line, skip_single_instance, &status);
  if (!win32) return status;

  if (line.embedded) {
    if (!win32->AttachHost()) return -1;
    SetConfig("activex", "1");
  }
  // The portal handlers go on the board's list ahead of the plug-ins.
  if (line.orv) InstallOrvPortal();
  if (line.quindo) InstallQuindoPortal();
  if (line.ubr) InstallUbrPortal();
  if (line.axtest) win32->SetTestEmbedded();
  win32->SetupFolders(win32->GetGameName());
  // Without a data folder there is no log either: the terminal has what the
  // start traced, the failure among it.
  if (win32->IsUserFolderLost()) PrintHeldTraceLines();
  // An embedded run keeps no trace log unless a host page asks for one.
  SetLogFile(!win32->IsEmbedded() || line.host_page ? win32->UserDataFolder().c_str() : nullptr);

  auto platform = std::make_unique<TEnginePlatform>(std::move(win32));
  if (!platform->CreateMainWindow()) return -1;
  TWin32Platform& w = platform->Win32();
  if (line.axtest) {
    w.UseOwnWindowAsHost();
    SetConfig("activex", "1");
  }
  platform->InitSound();
  platform->CreateRenderer();
  SetConfig("installkey", w.ProgramFolder().c_str());
  SetConfig("startupdir", w.StartupFolder().c_str());
  // The game tells the player that nothing can be kept.
  SetConfig(kUserFolderLostSetting, w.IsUserFolderLost() ? "1" : "0");
  ApplyCheatCode(line);
  ApplyOptionPairs(line);
  if (line.host_page) InstallOrvPortal();
  LoadGameStatePlugins(w.ProgramFolder());
  if (TGameState* board = TGameState::Instance()) {
    board->SetState("cmdline", line.joined.c_str());
    board->SetState("commondatadir", w.CommonDataFolder().c_str());
    board->SetState("userdatadir", w.UserDataFolder().c_str());
  }
  *out = std::move(platform);
  return 0;
}

}  // namespace

int EngineMain(int argc, char** argv, TGameMainFunction game_main, bool skip_single_instance, TNativeLayer& native,
               TPlatformSubsystems& subsystems) {
  // Steps 1 to 7 trace before step 8 says where the log goes.
  HoldTraceLines();
  // 1 and 2: a harness may hand over a vector of its own, ended by a null.
  char** arguments = argv;
  std::unique_ptr<TTestHarness> harness = TTestHarness::Load(FolderOfPath(native.ProgramPath()), &arguments);
  if (!harness) TraceModuleRefusal();
  const TCommandLine line = ParseCommandLine(arguments == argv ? argc : CountArguments(arguments), arguments);

  std::unique_ptr<TEnginePlatform> platform;
  const int status = StartEngine(line, skip_single_instance || line.SkipsSingleInstance(), native, subsystems, &platform);
  if (platform && game_main) game_main(platform.get(), TString(line.joined.c_str()));

  if (harness) harness->Quit();
  platform.reset();
  ResetPortalModes();
  // A run that ended before it had a log (a second start, a bad host
  // window) says on the terminal what it traced.
  PrintHeldTraceLines();
  return status;
}

int EngineMain(int argc, char** argv, TGameMainFunction game_main, bool skip_single_instance) {
  TSystemNativeLayer native;
  TEngineSubsystems subsystems;
  return EngineMain(argc, argv, game_main, skip_single_instance, native, subsystems);
}
