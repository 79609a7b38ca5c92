// The program: the game's settings, then the engine, which runs GameMain.
#include "engine/startup/engine_main.h"
#include "src/configure_engine_settings.h"
#include "src/game_main.h"

int main(int argc, char** argv) {
  ConfigureEngineSettings();
  return EngineMain(argc, argv, &GameMain, false);
}
