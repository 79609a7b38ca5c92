#pragma once
// Base of every command. A command is the only way the game changes: Apply
// makes its change to the model exactly once, then the three presentation
// phases (Begin, Update, End) run frame after frame until each reports done.
// The plain model commands answer every phase at once; the presentation
// layer and the headless driver subclass them to show, wait or ask.
#include <cstdint>
#include <string>

class Controller;
class ICommandListener;

// Phases a command passes through; the number only grows.
enum CommandPhase : int {
  kPhaseNew = 0,
  kPhaseApply = 1,
  kPhaseBegin = 2,
  kPhaseUpdate = 3,
  kPhaseEnd = 4,
  kPhaseDone = 5,
};

class Command {
 public:
  Command(Controller* controller, bool recordable);
  virtual ~Command();

  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // Name and arguments as written to the history and the trace.
  virtual std::string ToString() const;

  // Each phase operation returns true when that phase is done and false to
  // be called again at the next step.
  virtual bool BeginHuman() = 0;
  virtual bool UpdateHuman() = 0;
  virtual bool EndHuman() = 0;
  virtual bool BeginAI() = 0;
  virtual bool UpdateAI() = 0;
  virtual bool EndAI() = 0;
  virtual bool Begin() = 0;
  virtual bool Update() = 0;
  virtual bool End() = 0;
  virtual void Apply() = 0;
  virtual Controller* GetController() const;
  virtual bool HasAIPhases() const;

  // Advances the command as far as its phases allow in one step and returns
  // the phase reached. Apply runs exactly once; a command whose phases all
  // answer at once goes from new to done in a single step.
  static int Step(Command* command);

  ICommandListener* GetListener() const { return listener_; }
  void SetListener(ICommandListener* listener) { listener_ = listener; }
  int GetPhase() const { return phase_; }
  bool IsRecordable() const { return recordable_; }
  bool IsDone() const { return phase_ == kPhaseDone; }
  // How many commands the controller had taken before this one: tells it
  // from a later command that was given its memory.
  uint64_t GetPostNumber() const { return post_number_; }

 private:
  friend class Controller;
  ICommandListener* listener_ = nullptr;
  uint64_t post_number_ = 0;
  int phase_ = kPhaseNew;
  Controller* controller_;
  bool recordable_;
};
