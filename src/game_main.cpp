#include "src/game_main.h"

#include <cstdint>
#include <memory>

#include "engine/foundation/string_table.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/server_submit.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/button_sound.h"
#include "entity/engine_manager.h"
#include "entity/layer_window_manager.h"
#include "game/ai/ai.h"
#include "game/presentation/advisor.h"
#include "game/presentation/base/app_services.h"
#include "game/presentation/base/sound_bank.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/loading_animation.h"
#include "src/computer_game_setup.h"

int GameMain(TPlatform* platform, const TString& /*command_line*/) {
  if (TStringTable* strings = platform->GetStringTable()) platform->SetWindowTitle(strings->GetString("windowtitle"));
  platform->SetDisplay(kGameDisplayWidth, kGameDisplayHeight, false);
  core::WindowManager* layer_windows = core::WindowManager::Instance();
  core::EngineManager::Instance();
  InstallComputerPlayers();
  if (TWindowManager* manager = platform->GetWindowManager()) {
    // The game's window types in their order of registration (a later
    // registration of a name replaces an earlier one).
    manager->RegisterWindowType("HiscoreWindow", THiscore::GetFactory());
    TServerSubmit::Register(manager);
    manager->RegisterWindowType("Advisor", Advisor::GetFactory());
    manager->RegisterWindowType("GameWindow", GameWindow::GetFactory());
  }
  // The bank's sounds need the sound manager, which outlives this routine.
  auto sounds = std::make_unique<SoundBank>();
  SetButtonSoundPlayer([](int32_t index) { PlaySound(index); });
  ComputerGameSetup setup;
  if (TWindowManager* manager = platform->GetWindowManager()) {
    if (manager->GetScript()) manager->GetScript()->RunFile(kMainLoopScript);
  }

  TEvent event;
  for (platform->GetEvent(event); event.type != kEventQuit; platform->GetEvent(event)) {
    TWindowManager* manager = platform->GetWindowManager();
    if (!manager) continue;
    // Whatever the script shows, only the quit event ends the loop.
    // The application's services follow the window's focus.
    if (event.type == kEventActivate) FocusAppServices::StandIn().SetInactive(event.param == 0);
    if (event.type == kEventClose) {
      layer_windows->NotifyAll();
      if (manager->GetScript()) manager->GetScript()->RunFile(kQuitVerifyScript);
    }
    manager->HandleEvent(event);
    layer_windows->RequestQuit();
  }
  // The game goes before the game windows are released; a game screen
  // still open lets go of it when it is destroyed.
  KestraneGame::Release();
  layer_windows->ReleaseAll();
  // The game screens' money packs, kept for the process, go before the
  // display that holds their surfaces.
  LoadingAnimation::ReleasePackTextures();
  // The buttons fall silent before the bank goes.
  SetButtonSoundPlayer(nullptr);
  sounds.reset();
  return 0;
}
