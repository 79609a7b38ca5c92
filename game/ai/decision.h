#pragma once
// Base of every question a computer player answers.
//
// A caller begins a question through one of the AI's Begin... operations,
// which resets the decision and stores the question's inputs, then polls
// Decide once per frame until it gives something other than the decision's
// "no answer yet" value (0 for the timed decisions, -1 for district and
// space choices). Decisions read the game model; they do not post commands.

class AI;
class GameModel;
class Player;

class Decision {
 public:
  virtual ~Decision() = default;

  // Clears what the previous question left behind.
  virtual void Reset() = 0;

  // Polls the question with the game milliseconds since the previous poll.
  // Decisions that answer at once ignore the argument. The base answers 0:
  // the decisions asked through operations of their own (auction, taxi,
  // intervention) never answer through this slot.
  virtual int Decide(int elapsed_ms);

  // Called once by AI::BindDecisions.
  void Bind(AI* ai, GameModel* model, Player* player);

  AI* ai() const { return ai_; }
  GameModel* model() const { return model_; }
  Player* player() const { return player_; }

 protected:
  AI* ai_ = nullptr;
  GameModel* model_ = nullptr;
  Player* player_ = nullptr;
};
