#pragma once
// Drives the rules core without any screen. Its factories (those of
// PolicyDrivenController) build the plain model commands; the commands that
// ask the player something are answered by a ChoicePolicy (a scripted policy
// in tests, the computer players in the simulator) polled once per frame,
// the way the presentation polls its windows. Time advances in fixed 16 ms
// frames, so the same seed and the same answers give the same game.
#include <cstdint>
#include <string>

#include "game/rules/policy_driven_controller.h"

class HeadlessController : public PolicyDrivenController {
 public:
  static constexpr uint32_t kFrameMs = 16;

  // The policy is not owned; without one every question is left unanswered
  // (the game waits, as a screen would for a click).
  explicit HeadlessController(ChoicePolicy* policy = nullptr);
  ~HeadlessController() override;

  void SetPolicy(ChoicePolicy* policy) { policy_ = policy; }
  ChoicePolicy* GetPolicy() const override { return policy_; }

  // Where a checkpoint saves the running game, as the screen saves the
  // quick-save file; empty (the default) saves nothing.
  void SetCheckpointSavePath(std::string path) { checkpoint_path_ = std::move(path); }
  std::string GetCheckpointSavePath() const override { return checkpoint_path_; }

  // One frame of kFrameMs; returns the run state.
  int StepFrame();
  // Frames until the game stops or max_frames have run; returns the run
  // state.
  int RunFrames(int max_frames);
  int GetFrameCount() const { return frames_; }

 private:
  ChoicePolicy* policy_;
  std::string checkpoint_path_;
  int frames_ = 0;
};
