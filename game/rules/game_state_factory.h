#pragma once
// Creates the game state of a number (GameStateId), bound to the controller
// and its state machine. This is the one place the concrete states are
// named, so that the controller depends on none of them.
class KestraneController;
class State;
class StateMachine;

// nullptr for a number outside 0..40 and for a state not available in
// this build.
State* CreateGameState(int number, KestraneController* controller, StateMachine* machine);
