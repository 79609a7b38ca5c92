#pragma once
// TTaskList: owns tasks and runs them in insertion order, pass by pass.
// Tasks may add, remove or clear from inside a run: removals and deletions
// made then are held on pending lists and applied when the run ends, so the
// run never touches a task that was freed under it.
#include <list>
#include <vector>

#include "engine/foundation/task.h"

class TTaskList {
 public:
  TTaskList() = default;
  ~TTaskList();
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;

  // Appends and takes ownership, also during a run: a task added then is
  // visited later in the same run, unless the adding task is the last one
  // (its successor was taken before it ran).
  void Add(TTask* task);
  // Hands ownership back without deleting: at once outside a run, at the end
  // of the run during one (the task is skipped for the rest of the run).
  // False when the task is not in the list.
  bool Remove(TTask* task);
  // Deletes every task the list owns: at once outside a run, at the end of
  // the run during one (each is skipped for the rest of the run).
  void Clear();
  // Runs each task that is Ready for the pass; a task whose DoTask answers
  // false is unlinked and deleted. A nested Run of the same list from inside
  // one of its tasks does nothing.
  void Run(int pass);

  // The shortest time any task may be left before it wants to run, at most
  // longest; a task that wants every pass is polled (TTask::kPollMs).
  uint32_t MsUntilReady(uint32_t longest) const;

  bool Contains(const TTask* task) const;
  int Count() const { return static_cast<int>(tasks_.size()); }

 private:
  static bool Holds(const std::vector<TTask*>& list, const TTask* task);
  static void Drop(std::vector<TTask*>& list, const TTask* task);

  std::list<TTask*> tasks_;
  std::vector<TTask*> pending_removal_;
  std::vector<TTask*> pending_deletion_;
  bool iterating_ = false;
};
