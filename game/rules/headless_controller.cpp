/*
 * Runs the rules in fixed frames, reading game time either from the controller's own clock or a
 * replayed one.
 */
#include "game/rules/headless_controller.h"

HeadlessController::HeadlessController(ChoicePolicy* policy) : policy_(policy) {}

HeadlessController::~HeadlessController() { Quit(); }

uint32_t HeadlessController::GetTotalTime() const {
  if (replayed_clock_.empty()) return PolicyDrivenController::GetTotalTime();
  // With 3 commands recorded, the next one reads entry 3; past the end, the last.
  const size_t next = GetHistory().size();
  return next < replayed_clock_.size() ? replayed_clock_[next] : replayed_clock_.back();
}

int HeadlessController::StepFrame() {
  ++frames_;
  return Update(kFrameMs);
}

int HeadlessController::RunFrames(int max_frames) {
  int state = GetRunState();
  for (int i = 0; i < max_frames; ++i) {
    state = StepFrame();
    if (state == kRunStopped) break;
  }
  return state;
}
