#pragma once
// The stack of game states. The top state is updated once or more per
// frame. A popped state is not deleted at once: it waits in the removed
// list until the next Update hands it to the listeners (the controller
// deletes it there), so a state may pop itself and finish the call it is in.
#include <deque>
#include <vector>

class State;

class IStateMachineListener {
 public:
  virtual void OnPush(State* state);
  virtual void OnPop(State* state);
  virtual void OnRemoved(State* state);

 protected:
  ~IStateMachineListener() = default;
};

class StateMachine {
 public:
  StateMachine();
  // Frees the containers, not the states: their owner is the listener that
  // receives OnRemoved.
  virtual ~StateMachine();

  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Pushes the state and enters it; OnEnter may post a command or push
  // another state.
  void Push(State* state);
  // Pops the top state into the removed list; nothing on an empty stack.
  void Pop();
  // Hands the removed states to the listeners, then updates the top state.
  // False when the stack is empty after the removals.
  bool Update();
  // Pops the top state and hands it to OnRemoved at once (a stopping game).
  void PopImmediate();

  void AddListener(IStateMachineListener* listener);

  State* Top() const { return stack_.empty() ? nullptr : stack_.back(); }
  bool IsEmpty() const { return stack_.empty(); }
  int GetDepth() const { return static_cast<int>(stack_.size()); }
  const std::deque<State*>& GetStack() const { return stack_; }
  const std::vector<State*>& GetRemoved() const { return removed_; }

  // Hands every state still on the stack (top first, without OnExit) and
  // every state of the removed list to OnRemoved, leaving both empty. The
  // controller uses it when a game is torn down, so that no state outlives
  // its machine.
  void ReleaseAll();

 private:
  std::deque<State*> stack_;
  std::vector<State*> removed_;
  std::vector<IStateMachineListener*> listeners_;
};
