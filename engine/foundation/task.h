#pragma once
// TTask: one piece of polled work in a TTaskList. All timed and repeated work
// of the engine is polled by the owner of a list, never threaded.
#include <cstdint>

class TTask {
 public:
  // While the loop idles with no frame to draw, a task that wants every
  // pass, or is due, is run this often.
  static constexpr uint32_t kPollMs = 50;

  virtual ~TTask() = default;
  // Whether the task wants to run in this pass (0 from the idle event pump,
  // 1 before every redraw).
  virtual bool Ready(int pass) {
    (void)pass;
    return true;
  }
  // How long the idle passes may leave the task before it wants to run, at
  // most longest: 0 for every pass (the default: a task that cannot say),
  // which the list polls.
  virtual uint32_t MsUntilReady(uint32_t longest) const {
    (void)longest;
    return 0;
  }
  // The work; false means finished, and the list unlinks and deletes the task.
  virtual bool DoTask() = 0;
};
