#pragma once
// The command queue. Commands posted by the game states wait in posting
// order; once per frame ProcessCommands steps each of them once, tells the
// listeners of those that finished (in posting order) and disposes of them.
// The history keeps the text of every recordable command posted.
#include <cstdint>
#include <string>
#include <vector>

class Command;

enum RunState : int {
  kRunIdle = 0,
  kRunRunning = 1,
  kRunStopped = 2,
};

class Controller {
 public:
  Controller();
  // Frees the commands still pending.
  virtual ~Controller();

  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Run state running, stop flag clear.
  virtual void Start();
  // Deletes a command the queue is done with.
  virtual void DisposeCommand(Command* command) = 0;
  // Steps the pending commands once; returns the run state.
  virtual int ProcessCommands();
  // Queues the command (the controller owns it from now on); returns it.
  virtual Command* PostCommand(Command* command);

  // Sets the stop flag and drops every pending command: they are disposed,
  // never stepped or reported again.
  void Stop();

  int GetRunState() const { return run_state_; }
  bool IsStopped() const { return stop_flag_; }
  bool HasPendingCommands() const { return !pending_.empty(); }
  const std::vector<Command*>& GetPendingCommands() const { return pending_; }
  const std::vector<std::string>& GetHistory() const { return history_; }
  // Commands posted since construction.
  uint64_t GetPostedCount() const { return posted_count_; }
  // Commands that finished since construction (counted before their
  // listener hears of it).
  uint64_t GetFinishedCount() const { return finished_count_; }

 protected:
  void SetRunState(int state) { run_state_ = state; }
  // Around every step of a pending command: a watcher of the model (the
  // simulator's books) sees it before and after. Nothing by default.
  virtual void OnCommandStepping(Command* command);
  virtual void OnCommandStepped(Command* command);

 private:
  std::vector<Command*> pending_;
  std::vector<Command*> finished_;
  std::vector<std::string> history_;
  bool stop_flag_ = false;
  int run_state_ = kRunIdle;
  uint64_t posted_count_ = 0;
  uint64_t finished_count_ = 0;
  // Bumped by every Stop, so that a ProcessCommands during which a listener
  // stopped (or restarted) the game notices that its lists were emptied and
  // its commands disposed under it.
  uint32_t stop_count_ = 0;
};
