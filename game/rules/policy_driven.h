#pragma once
// The commands a controller posts where nothing shows them, shared by the
// headless controller and the screen's controller (which posts them until a
// presenter of its own shows the command). A question command asks its
// controller's ChoicePolicy once per frame, with the frame's game time,
// until the policy has written the answer; a checkpoint saves the running
// game where the controller says.
#include <cstdint>
#include <string>
#include <utility>

#include "game/rules/building_choice_command.h"
#include "game/rules/checkpoint_command.h"
#include "game/rules/choice_policy.h"
#include "game/rules/kestrane_controller.h"

// What the commands below need of their controller besides the model.
class PolicyHost {
 public:
  virtual ~PolicyHost() = default;
  // Who answers the questions; null leaves them open (as a screen waits
  // for a click). Read at every poll, so it may change between games.
  virtual ChoicePolicy* GetPolicy() const = 0;
  // Where a checkpoint saves the running game; empty saves nothing.
  virtual std::string GetCheckpointSavePath() const = 0;
};

// A command run through the host's policy. It has computer phases, so the
// dispatch of GameCommand tells the policy whether a computer player is
// asked; the policy is asked in the Update phase, frame after frame, with
// the controller's last frame time. kDoneWithoutPolicy is what an Update
// phase returns when there is no policy.
template <class Base, bool kDoneWithoutPolicy>
class PolicyDriven : public Base {
 public:
  template <class... Args>
  PolicyDriven(KestraneController* controller, PolicyHost* host, Args&&... args)
      : Base(controller, std::forward<Args>(args)...), host_(host) {}

  bool HasAIPhases() const override { return true; }
  bool UpdateHuman() override { return Ask(false); }
  bool UpdateAI() override { return Ask(true); }

 private:
  bool Ask(bool computer) {
    ChoicePolicy* policy = host_->GetPolicy();
    if (policy == nullptr) return kDoneWithoutPolicy;
    poll_.computer = computer;
    poll_.elapsed_ms = this->GetGameController()->GetLastDelta();
    const bool done = policy->Answer(static_cast<Base&>(*this), poll_);
    poll_.first = false;
    return done;
  }

  PolicyHost* host_;
  ChoicePoll poll_;
};

// A question command whose answer comes from the policy; Begin and End
// answer at once. Without a policy the question stays open.
template <class Base>
using PolicyAnswered = PolicyDriven<Base, false>;

// A command that only shows something: the policy may hold it for a
// computer player's wait; without a policy it ends at once.
template <class Base>
using PolicyPaced = PolicyDriven<Base, true>;

// The building choice with no panel to redraw.
class PolicyBuildingChoiceCommand : public PolicyAnswered<BuildingChoiceCommand> {
 public:
  PolicyBuildingChoiceCommand(KestraneController* controller, PolicyHost* host, int kind,
                              uint32_t offered)
      : PolicyAnswered<BuildingChoiceCommand>(controller, host, kind, offered) {}
  void RefreshView() override {}
  void Notify() override {}
};

// Saves the running game where the host says, as the screen saves its
// quick-save file; a failed save is logged and kept by the controller's
// checkpoint file to be written again, and the game goes on.
class PolicyCheckpointCommand : public CheckpointCommand {
 public:
  PolicyCheckpointCommand(KestraneController* controller, PolicyHost* host)
      : CheckpointCommand(controller), host_(host) {}

  bool BeginHuman() override;

 private:
  PolicyHost* host_;
};
