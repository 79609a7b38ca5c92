/*
 * Carries the game from a running engine to its exit: set-up, one event loop and an ordered
 * tear-down, with small helpers for single stages. Window types are registered by name before the
 * main script runs, so that the script can open them. In the loop the application controller and
 * the scripts react to a few kinds of event, and the window manager then receives the same event.
 * Two file-level variables let a caller follow the tear-down and keep the protocol-buffer library
 * alive across several runs.
 */
#include "src/game_main.h"

#include <google/protobuf/stubs/common.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/foundation/config.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/trace_log.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/server_submit.h"
#include "engine/platform/quit_signals.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/startup/screen.h"
#include "engine/windows/game_state.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/button_sound.h"
#include "entity/engine_manager.h"
#include "entity/layer_window_manager.h"
#include "game/ai/ai.h"
#include "game/base/asset_cache.h"
#include "game/base/auto_repeat_button.h"
#include "game/base/k_text_edit.h"
#include "game/base/kestrane_button.h"
#include "game/base/small_widgets.h"
#include "game/base/sound_bank.h"
#include "game/base/tooltip_window.h"
#include "game/board/board_hud_controller.h"
#include "game/board/board_view.h"
#include "game/menus/choose_player.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/menu_root.h"
#include "game/menus/options_window.h"
#include "game/menus/rollover_window.h"
#include "game/menus/sandbox_window.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/loading_animation.h"
#include "game/rules/debug_log.h"
#include "game/windows/in_game_window_types.h"
#include "src/app_controller.h"

namespace {

// This and the switch below keep their values after GameMain returns, so a second run uses them
// again. Whatever the observer captures must live until another observer, or an empty one,
// replaces it.
std::function<void(const char*)> g_shutdown_observer;
bool g_shuts_down_protobuf = true;

// Called just before a step's work, so the observer hears the name while the object concerned
// still exists. Calling an empty std::function would throw, hence the test.
void ShutdownStep(const char* step) {
  if (g_shutdown_observer) g_shutdown_observer(step);
}

void SetRendererOptions() {
  static const char* const kOptions[][2] = {
      {"new_subtractive", "1"},
      {"new_render_blend", "1"},
      {"fps", "0"},
      {"texture_rectangle", "1"},
  };
  TRenderer* renderer = TRenderer::Existing();
  // Without a renderer the options are skipped and the start goes on.
  if (!renderer) return;
  for (const auto& option : kOptions) renderer->SetOption(option[0], option[1]);
}

// The root screen clears the whole frame in opaque white before drawing.
void ClearRootScreenInWhite(TWindowManager* manager) {
  TModalWindow* root = manager->GetRootWindow();
  // The class test guards the static_cast: a root of another class, or no root, is left as it is.
  if (root && root->IsKindOf(&TScreen::ClassId)) {
    static_cast<TScreen*>(root)->SetAlwaysClear(true, TVec4{1.0f, 1.0f, 1.0f, 1.0f});
  }
}

// The game's window types, in their fixed order (a later registration of a
// name replaces an earlier one). The others join as their classes land.
void RegisterWindowTypes(TWindowManager* manager) {
  MenuRoot::RegisterMenuTypes();
  manager->RegisterWindowType("OptionsWindow", TOptions::GetFactory());
  manager->RegisterWindowType("HiscoreWindow", THiscore::GetFactory());
  TServerSubmit::Register(manager);
  manager->RegisterWindowType("ChoosePlayerWindow", TChoosePlayer::GetFactory());
  manager->RegisterWindowType("RolloverWindow", TRolloverWindow::GetFactory());
  manager->RegisterWindowType("TextEdit", TCustomTextEdit::GetFactory());
  manager->RegisterWindowType("GameWindow", GameWindow::GetFactory());
  manager->RegisterWindowType("ActionBarView", ActionBarView::GetFactory());
  manager->RegisterWindowType("Advisor", Advisor::GetFactory());
  manager->RegisterWindowType("AuctionDialog", AuctionDialog::GetFactory());
  manager->RegisterWindowType("BuildNormalView", BuildNormalView::GetFactory());
  manager->RegisterWindowType("BuildSpecialView", BuildSpecialView::GetFactory());
  manager->RegisterWindowType("BuildRailroadView", BuildRailroadView::GetFactory());
  manager->RegisterWindowType("CardWindow", CardWindow::GetFactory());
  manager->RegisterWindowType("ChanceView", ChanceView::GetFactory());
  manager->RegisterWindowType("DistrictCardWindow", DistrictCard::GetFactory());
  manager->RegisterWindowType("FreeParkingDialog", FreeParkingDialog::GetFactory());
  manager->RegisterWindowType("IndustryTaxView", IndustryTaxView::GetFactory());
  manager->RegisterWindowType("InterventionDialog", InterventionDialog::GetFactory());
  manager->RegisterWindowType("GoDialog", GoDialog::GetFactory());
  manager->RegisterWindowType("GoToJailDialog", GoToJailDialog::GetFactory());
  manager->RegisterWindowType("JailView", JailView::GetFactory());
  manager->RegisterWindowType("JustVisitingDialog", JustVisitingDialog::GetFactory());
  manager->RegisterWindowType("MortgageView", MortgageView::GetFactory());
  manager->RegisterWindowType("NegativeBalanceDialog", NegativeBalanceDialog::GetFactory());
  manager->RegisterWindowType("EarthquakeView", EarthquakeView::GetFactory());
  manager->RegisterWindowType("PlanningPermissionView", PlanningPermissionView::GetFactory());
  // The registered name is the one to look up, and it can differ from the class: "PlayerView"
  // makes a PlayerView2, as "DealInterface" makes a DealInterfaceWindow.
  manager->RegisterWindowType("PlayerView", PlayerView2::GetFactory());
  manager->RegisterWindowType("PlayerPanel", PlayerPanel::GetFactory());
  manager->RegisterWindowType("DealInterface", DealInterfaceWindow::GetFactory());
  manager->RegisterWindowType("DealDialog", DealDialog::GetFactory());
  manager->RegisterWindowType("SandBoxWindow", TSandBox::GetFactory());
  manager->RegisterWindowType("Tooltip", TooltipWindow::GetFactory());
  manager->RegisterWindowType("KTextEdit", KTextEdit::GetFactory());
  manager->RegisterWindowType("AutoRepeatButton", AutoRepeatButton::GetFactory());
  manager->RegisterWindowType("KestraneButton", KestraneButton::GetFactory());
  manager->RegisterWindowType("BuildHazardDialog", BuildHazardDialog::GetFactory());
  manager->RegisterWindowType("SliderEx", SliderEx::GetFactory());
  manager->RegisterWindowType("PlayStartMenuSound", PlayStartMenuSound::GetFactory());
  manager->RegisterWindowType("ConfirmDialog", ConfirmDialog::GetFactory());
  manager->RegisterWindowType("AchievementPopup", AchievementPopup::GetFactory());
  manager->RegisterWindowType("HistoryDialog", HistoryDialog::GetFactory());
  manager->RegisterWindowType("GenericDialog", GenericDialog::GetFactory());
  manager->RegisterWindowType("CardThumbnail", CardThumbnail::GetFactory());
  manager->RegisterWindowType("ModalBG", ModalBG::GetFactory());
}

void RunScript(TWindowManager* manager, const char* path) {
  // Without a window script the file is not run, and the caller gets no sign of it.
  if (manager->GetScript()) manager->GetScript()->RunFile(path);
}

}  // namespace

// One integer is set first, then five writes declare the session record and three more each
// elapsed time: 5 + 4 x 3 = 17. Each record's "add" writes stand between its begin and its end, so
// keep that order when adding one.
void SetupSessionReporting() {
  TGameState* state = TGameState::Instance();
  if (!state) return;
  state->SetStateInt("SessionTime", 1);
  state->SetState("begin-session", "SessionData");
  state->SetState("add-value", GetConfig("version", ""));
  state->SetState("add-timer", "SessionTime");
  state->SetState("add-state", "LastGameHiScore");
  state->SetState("end-session", "SessionData");
  // For 15 the writes are "begin-elapsed(15)" with "Progress-15", "add-state" with
  // "PlayedSimpleGame", and "end-elapsed(15)" with "Progress-15".
  for (int minutes : {15, 30, 45, 59}) {
    const TString record = TString::Format("Progress-%d", minutes);
    state->SetState(TString::Format("begin-elapsed(%d)", minutes), record);
    state->SetState("add-state", "PlayedSimpleGame");
    state->SetState(TString::Format("end-elapsed(%d)", minutes), record);
  }
}

void SetGameMainShutdownObserver(std::function<void(const char* step)> observer) {
  g_shutdown_observer = std::move(observer);
}

void SetGameMainShutsDownProtobuf(bool on) { g_shuts_down_protobuf = on; }

// The platform must not be null, as it is used without a test; its string table and window manager
// may be. The command line is ignored, and the single return, with 0, lies after the loop.
int GameMain(TPlatform* platform, const TString& /*command_line*/) {
  // Ends the program at once if the linked library does not fit the headers the message code was
  // compiled with.
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  core::WindowManager* layer_windows = core::WindowManager::Instance();
  core::EngineManager::Instance();
  SetRendererOptions();
  // The bank's sounds need the sound manager, which outlives this routine.
  auto sounds = std::make_unique<SoundBank>();
  SetButtonSoundPlayer([](int32_t index) { PlaySound(index); });
  // The rules' warnings and errors (saves, profiles) belong in the log file.
  SetDebugLogToTraceLog(true);
  SetupSessionReporting();
  if (TStringTable* strings = platform->GetStringTable()) platform->SetWindowTitle(strings->GetString("windowtitle"));
  // The controller has to exist before the main script runs, because its script functions are
  // bound only while it lives.
  AppController::Create()->ApplyDisplayMode();
  platform->SetCursor(TTexture::GetSimple(kStartCursor), kStartCursorHotX, kStartCursorHotY, false);
  TWindowManager* manager = platform->GetWindowManager();
  if (manager) ClearRootScreenInWhite(manager);
  InstallComputerPlayers();
  // The game screen builds its board and the board's HUD through the views'
  // factories.
  BoardView::InstallFactory();
  BoardHUDController::InstallFactory();
  if (manager) RegisterWindowTypes(manager);
  if (manager) RunScript(manager, kMainLoopScript);

  // Until here a quit signal ended the start where it stood.
  LetTheMainLoopTakeQuitSignals();
  TEvent event;
  // GetEvent fills the event before the first test and again after each pass, also after a
  // "continue", so the body never sees the quit event.
  for (platform->GetEvent(event); event.type != kEventQuit; platform->GetEvent(event)) {
    // A quit signal ends the program as the quit question's "Yes" does,
    // between events, so the game's last checkpoint stands whole.
    if (const int signal_number = TakeQuitSignal()) {
      TraceLog("Quit signal %d: the program ends", signal_number);
      platform->PostQuitMessage(0);
    }
    // Asked for again at each event instead of reusing the pointer from the start. With no manager
    // the event is dropped, and the controller and the quit counter do not hear of it.
    TWindowManager* events_manager = platform->GetWindowManager();
    if (!events_manager) continue;
    AppController* app = AppController::Instance();
    if (event.type == kEventClose) {
      // Whatever the script shows, only the quit event ends the loop.
      layer_windows->NotifyAll();
      RunScript(events_manager, kQuitVerifyScript);
    } else if (event.type == kEventFullScreen) {
      if (app) app->SaveFullScreen();
    } else if (event.type == kEventActivate) {
      // The parameter is turned round: 0 means the game is no longer active and gives
      // SetInactive(true), 1 gives SetInactive(false).
      if (app) app->SetInactive(event.param == 0);
    }
    // The cases above do not use the event up; the windows get it after the controller or the
    // script has reacted.
    events_manager->HandleEvent(event);
    // The close event reaches this line too, so the pass that arms the counter also counts once.
    layer_windows->RequestQuit();
  }

  // The game goes before the game windows are released; a game screen
  // still open lets go of it when it is destroyed.
  ShutdownStep("game");
  KestraneGame::Release();
  ShutdownStep("layer windows");
  layer_windows->ReleaseAll();
  ShutdownStep("controller");
  // From here on Instance() gives null and the controller's script functions are unbound, so
  // nothing below may rely on either.
  AppController::Destroy();
  // The cache's textures and the money packs go before the display that
  // holds their surfaces (static destruction would come after it).
  ShutdownStep("asset cache");
  AssetCache::Instance().Clear();
  ShutdownStep("money packs");
  LoadingAnimation::ReleasePackTextures();
  ShutdownStep("protobuf");
  // No message may be used after this call, so the game object, whose players keep their data in
  // messages, has to be released earlier.
  if (g_shuts_down_protobuf) google::protobuf::ShutdownProtobufLibrary();
  // The buttons fall silent before the bank goes.
  ShutdownStep("sound bank");
  // Without this the lambda would stay installed after GameMain returns and still lead a button to
  // PlaySound.
  SetButtonSoundPlayer(nullptr);
  sounds.reset();
  return 0;
}
