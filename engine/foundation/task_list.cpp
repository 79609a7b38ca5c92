/*
 * Walks a linked list of tasks that may change the list while they run. With iterating_ set,
 * Remove and Clear leave the list itself alone and only note tasks in pending_removal_ and
 * pending_deletion_. Run passes over the noted ones and, once the walk is over, unlinks the first
 * group and deletes the second.
 */
#include "engine/foundation/task_list.h"

#include <algorithm>
#include <iterator>

bool TTaskList::Holds(const std::vector<TTask*>& list, const TTask* task) {
  return std::find(list.begin(), list.end(), task) != list.end();
}

void TTaskList::Drop(std::vector<TTask*>& list, const TTask* task) {
  list.erase(std::remove(list.begin(), list.end(), task), list.end());
}

TTaskList::~TTaskList() { Clear(); }

bool TTaskList::Contains(const TTask* task) const {
  return std::find(tasks_.begin(), tasks_.end(), task) != tasks_.end();
}

uint32_t TTaskList::MsUntilReady(uint32_t longest) const {
  uint32_t shortest = longest;
  for (const TTask* task : tasks_) {
    if (Holds(pending_removal_, task)) continue;
    // Each answer narrows the limit given to the next task. With longest 200 and answers of 120
    // and 0, the result goes to 120 and then to 50, as 0 counts as kPollMs; with longest 20 it
    // would stay 20.
    const uint32_t left = task->MsUntilReady(shortest);
    shortest = std::min(shortest, left == 0 ? TTask::kPollMs : left);
  }
  return shortest;
}

void TTaskList::Add(TTask* task) {
  if (task) tasks_.push_back(task);
}

bool TTaskList::Remove(TTask* task) {
  auto it = std::find(tasks_.begin(), tasks_.end(), task);
  if (it == tasks_.end()) return false;
  if (iterating_) {
    if (!Holds(pending_removal_, task)) pending_removal_.push_back(task);
    // Ownership goes back to the caller: the list must not delete it.
    Drop(pending_deletion_, task);
  } else {
    tasks_.erase(it);
  }
  return true;
}

void TTaskList::Clear() {
  if (iterating_) {
    for (TTask* t : tasks_) {
      // A task removed earlier in this run already belongs to its caller.
      if (Holds(pending_removal_, t)) continue;
      pending_removal_.push_back(t);
      if (!Holds(pending_deletion_, t)) pending_deletion_.push_back(t);
    }
    return;
  }
  for (TTask* t : tasks_)
    if (!Holds(pending_removal_, t)) delete t;
  for (TTask* t : pending_deletion_)
    if (std::find(tasks_.begin(), tasks_.end(), t) == tasks_.end()) delete t;
  tasks_.clear();
  pending_removal_.clear();
  pending_deletion_.clear();
}

void TTaskList::Run(int pass) {
  if (iterating_) return;
  iterating_ = true;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    // Taken before the task runs, because erasing a finished task makes its own iterator unusable.
    auto next = std::next(it);
    TTask* task = *it;
    if (!Holds(pending_removal_, task) && task->Ready(pass) && !task->DoTask()) {
      tasks_.erase(it);
      Drop(pending_deletion_, task);
      Drop(pending_removal_, task);
      delete task;
    }
    it = next;
  }
  iterating_ = false;
  for (TTask* t : pending_removal_) {
    auto found = std::find(tasks_.begin(), tasks_.end(), t);
    if (found != tasks_.end()) tasks_.erase(found);
  }
  pending_removal_.clear();
  std::vector<TTask*> doomed;
  // Swapped out first, so a task's destructor that calls back into this list cannot change the
  // vector being walked.
  doomed.swap(pending_deletion_);
  for (TTask* t : doomed) delete t;
}
