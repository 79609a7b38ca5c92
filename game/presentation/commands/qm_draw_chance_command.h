#pragma once
// QMDrawChanceCommand: the drawn chance card in the chance view. The token
// reacts to it, its jingle plays, the lower text line tells what the card
// is going to do to this player, and the command waits for the card to be
// clicked away. A computer player's card is shown too and goes by itself
// after the computer's think time (the controller's policy counts it).
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_policy.h"
#include "game/rules/draw_chance_command.h"

class QMDrawChanceCommand : public DrawChanceCommand {
 public:
  static constexpr int kDodgeJingle = 100;
  static constexpr int kEarthquakeSound = 46;
  static constexpr int kHappyMover = 3;
  static constexpr int kSadMover = 4;

  explicit QMDrawChanceCommand(QMGameController* controller);
  // Takes the card down when the game is left with it open.
  ~QMDrawChanceCommand() override;

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool BeginAI() override { return BeginHuman(); }
  bool UpdateAI() override;
  bool EndAI() override { return EndHuman(); }

  // The feedback key of the card type for the current player, with its
  // arguments; null when the card shows no feedback. It asks when it tells
  // the player what to choose next.
  struct Feedback {
    const char* key = nullptr;
    TString first;
    TString second;
    bool asks = false;
  };
  Feedback FeedbackFor(int card_type) const;

 private:
  void ReactWithToken(int card_type) const;
  void Hide();

  PresenterFrame frame_;
  ChoicePoll poll_;
  bool sound_played_ = false;
  bool shown_ = false;
};
