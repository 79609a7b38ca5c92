/*
 * Binds a decision to its player and supplies the default answer.
 */
#include "game/ai/decision.h"

int Decision::Decide(int /*elapsed_ms*/) { return 0; }

void Decision::Bind(AI* ai, GameModel* model, Player* player) {
  ai_ = ai;
  model_ = model;
  player_ = player;
}
