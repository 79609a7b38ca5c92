#pragma once
// Creates the concrete game state of a number (GameStateId).
class KestraneController;
class State;
class StateMachine;

// nullptr for a number outside 0..40.
State* CreateRuleState(int number, KestraneController* controller, StateMachine* machine);
