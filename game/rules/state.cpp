/*
 * Gives every state inert defaults, so a concrete state overrides just the hooks it needs; the
 * machine and controller are kept as plain pointers that nothing here deletes.
 */
#include "game/rules/state.h"

State::State(StateMachine* machine, KestraneController* controller)
    : machine_(machine), controller_(controller) {}

State::~State() = default;

void State::OnCommandDone(Command*) {}

std::string State::GetName() const { return "UNKNOWN_STATE"; }

GameState::GameState(StateMachine* machine, KestraneController* controller, int initial_step)
    : State(machine, controller), step_(initial_step) {}

GameState::~GameState() = default;

void GameState::OnEnter() {}
void GameState::Update() {}
void GameState::OnExit() {}
