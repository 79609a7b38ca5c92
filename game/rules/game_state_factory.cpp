/*
 * Turns away a state number outside 0..40 before CreateRuleState sees it, then returns that
 * factory's result unchanged.
 */
#include "game/rules/game_state_factory.h"

#include "game/rules/game_state_ids.h"
#include "game/rules/rule_state_factory.h"

State* CreateGameState(int number, KestraneController* controller, StateMachine* machine) {
  if (number < 0 || number >= kGameStateCount) return nullptr;
  return CreateRuleState(number, controller, machine);
}
