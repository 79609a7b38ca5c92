#pragma once
// TTask: one piece of polled work in a TTaskList. All timed and repeated work
// of the engine is polled by the owner of a list, never threaded.
class TTask {
 public:
  virtual ~TTask() = default;
  // Whether the task wants to run in this pass (0 from the idle event pump,
  // 1 before every redraw).
  virtual bool Ready(int pass) {
    (void)pass;
    return true;
  }
  // The work; false means finished, and the list unlinks and deletes the task.
  virtual bool DoTask() = 0;
};
