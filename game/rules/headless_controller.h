#pragma once
// Drives the rules core without any screen. Its factories (those of
// PolicyDrivenController) build the plain model commands; the commands that
// ask the player something are answered by a ChoicePolicy (a scripted policy
// in tests, the computer players in the simulator) polled once per frame,
// the way the presentation polls its windows. Time advances in fixed 16 ms
// frames, so the same seed and the same answers give the same game.
#include <cstdint>
#include <string>
#include <vector>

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

  // The game time at which another run of this game (on the screen, whose
  // presenters make it longer) posted each command of its history, the
  // history's first entry first: the rules read it in place of this
  // controller's own clock, each command the time of its own entry, so that
  // the outcomes whose odds depend on game time fall as they fell there.
  // Empty (the default): the controller's own clock.
  void SetReplayedClock(std::vector<uint32_t> clock) { replayed_clock_ = std::move(clock); }
  // The replayed time of the next command to be recorded (the rules draw a
  // timed outcome just before they post the command that shows it); past
  // the replayed game's end, its last time.
  uint32_t GetTotalTime() const override;

  // One frame of kFrameMs; returns the run state.
  int StepFrame();
  // Frames until the game stops or max_frames have run; returns the run
  // state.
  int RunFrames(int max_frames);
  int GetFrameCount() const { return frames_; }

 private:
  ChoicePolicy* policy_;
  std::string checkpoint_path_;
  std::vector<uint32_t> replayed_clock_;
  int frames_ = 0;
};
