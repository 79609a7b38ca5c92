// The program: the game's settings, then the engine, which runs GameMain.
#include "engine/foundation/trace_log.h"
#include "engine/online/xsell_window.h"
#include "engine/platform/broken_pipes.h"
#include "engine/platform/quit_signals.h"
#include "engine/startup/engine_main.h"
#include "src/configure_engine_settings.h"
#include "src/game_main.h"

int main(int argc, char** argv) {
  // A terminal or pipe that has gone must not end the game at its next
  // line on standard error.
  IgnoreBrokenPipes();
  // The settings' first comparison looks for the collation module, and a
  // refusal's trace line must wait for the log.
  HoldTraceLines();
  // The engine's own window type above the window system, registered when
  // the engine makes its window script.
  InstallXSellWindowType();
  // SIGTERM and SIGINT end the game as its quit does, not through the
  // close box's question.
  InstallQuitSignalHandlers();
  ConfigureEngineSettings();
  return EngineMain(argc, argv, &GameMain, false);
}
