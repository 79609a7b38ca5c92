/*
 * Keeps the states as raw pointers on a stack and reports pushes, pops and removals to the
 * listeners in the order they were added. Push and Pop change the stack at once; a popped state
 * then passes through removed_ to OnRemoved in a later Update, ahead of the top state's own
 * update.
 */
#include "game/rules/state_machine.h"

#include <string>

#include "game/rules/debug_log.h"
#include "game/rules/state.h"

void IStateMachineListener::OnPush(State*) {}
void IStateMachineListener::OnPop(State*) {}
void IStateMachineListener::OnRemoved(State*) {}

StateMachine::StateMachine() = default;
StateMachine::~StateMachine() = default;

void StateMachine::AddListener(IStateMachineListener* listener) {
  listeners_.push_back(listener);
}

void StateMachine::Push(State* state) {
  if (state == nullptr) return;
  const std::string line = "StateMachine: P--> " + state->GetName() + "\n";
  Log(kLogTrace, "%s", line.c_str());
  for (IStateMachineListener* listener : listeners_) listener->OnPush(state);
  // On the stack before OnEnter, so a state pushed from inside OnEnter lands above this one.
  stack_.push_back(state);
  state->OnEnter();
}

void StateMachine::Pop() {
  if (stack_.empty()) return;
  State* top = stack_.back();
  const std::string line = "StateMachine: <-- " + top->GetName() + "\n";
  Log(kLogTrace, "%s", line.c_str());
  for (IStateMachineListener* listener : listeners_) listener->OnPop(top);
  top->OnExit();
  // OnExit may have pushed or popped; take out exactly the state we popped.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (*it == top) {
      // base() of a reverse iterator points one element later, hence the std::next: with A, B, C
      // and it at C, this erases C.
      stack_.erase(std::next(it).base());
      break;
    }
  }
  removed_.push_back(top);
}

bool StateMachine::Update() {
  // A listener may pop more states while handling a removal; take the list
  // as it is and leave later removals for the next update.
  std::vector<State*> removed;
  removed.swap(removed_);
  for (State* state : removed) {
    for (IStateMachineListener* listener : listeners_) listener->OnRemoved(state);
  }
  if (stack_.empty()) return false;
  stack_.back()->Update();
  return true;
}

void StateMachine::PopImmediate() {
  if (stack_.empty()) return;
  State* top = stack_.back();
  for (IStateMachineListener* listener : listeners_) listener->OnPop(top);
  top->OnExit();
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (*it == top) {
      stack_.erase(std::next(it).base());
      break;
    }
  }
  // Bypasses removed_, so a listener that deletes in OnRemoved ends the state's life before this
  // call returns.
  for (IStateMachineListener* listener : listeners_) listener->OnRemoved(top);
}

void StateMachine::ReleaseAll() {
  std::vector<State*> released(stack_.rbegin(), stack_.rend());
  // Both lists are emptied before any listener is called, so a listener that looks at the machine
  // finds no state about to be freed.
  stack_.clear();
  released.insert(released.end(), removed_.begin(), removed_.end());
  removed_.clear();
  for (State* state : released) {
    for (IStateMachineListener* listener : listeners_) listener->OnRemoved(state);
  }
}
