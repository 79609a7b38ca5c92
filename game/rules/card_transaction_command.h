#pragma once
// A card changes hands: drawn and kept, given back to the deck, or dealt.
#include "game/rules/game_command.h"

class CardTransactionCommand : public GameCommand {
 public:
  explicit CardTransactionCommand(KestraneController* controller);
  ~CardTransactionCommand() override;

  // giver and taker: player index, or -1 for the deck. Kind 1 is a deal.
  void Init(int kind, int giver, int taker, int card_id);
  int GetKind() const { return kind_; }
  int GetGiver() const { return giver_; }
  int GetTaker() const { return taker_; }
  int GetCardId() const { return card_id_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int giver_ = -1;
  int taker_ = -1;
  int card_id_ = -1;
  int kind_ = 0;
};
