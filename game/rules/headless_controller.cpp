#include "game/rules/headless_controller.h"

HeadlessController::HeadlessController(ChoicePolicy* policy) : policy_(policy) {}

HeadlessController::~HeadlessController() { Quit(); }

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
