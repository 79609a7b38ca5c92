/*
 * Builds a model whose seats are all computer players, hands it to the shared game object's
 * controller and saves it at once, whether the call comes from C++ or from a script.
 */
#include "src/computer_game_setup.h"

#include <memory>
#include <string>

#include "game/presentation/kestrane_game.h"
#include "game/presentation/window_script_state.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

ComputerGameSetup::ComputerGameSetup() {
  if (lua_State* L = WindowScriptState()) bindings_.Add(L, "NewComputerGame", this, &ComputerGameSetup::NewComputerGame);
}

bool ComputerGameSetup::NewComputerGame() {
  KestraneGame* game = KestraneGame::Instance();
  auto model = std::make_unique<GameModel>();
  for (int i = 0; i < kPlayers; ++i) {
    Player* player = model->AddPlayer();
    // The index starts at 0 and the names at 1, so the seats become "Computer 1" to "Computer 4".
    player->GetData()->set_name("Computer " + std::to_string(i + 1));
    player->CreateAI();
  }
  game->GetController()->SetModel(std::move(model), false);
  game->SaveGame(KestraneGame::kNewGameSlot);
  return game->GetController()->GetModel() != nullptr;
}
