/*
 * Turns the menu's step count into the model's game mode and clock.
 */
#include "game/rules/game_length.h"

#include "game/rules/game_model.h"
#include "gen_src/GameModelData.pb.h"

void SetGameLength(GameModel* model, int steps) {
  if (model == nullptr) return;
  GameModelData* data = model->GetData();
  if (steps > 0) {
    data->set_gamemode(GameModelData::GAMEMODE_TIMED);
    // 3 steps give 5400000 ms; the 32-bit product holds up to 2386 steps.
    data->set_timedmode_timer(static_cast<uint32_t>(steps) * kGameLengthStepMs);
  } else {
    data->set_gamemode(GameModelData::GAMEMODE_ELIMINATION);
    data->set_timedmode_timer(0);
  }
}
