#pragma once
// Asks the current player to choose a board space among candidates (the
// taxi's destination). Positions 0 to 31 are bits of the low word, 32 to 39
// bits of the high word. The player may always cancel.
#include <cstdint>
#include <vector>

#include "game/rules/game_command.h"

class SpaceChoiceCommand : public GameCommand {
 public:
  SpaceChoiceCommand(KestraneController* controller, uint32_t candidates_low,
                     uint32_t candidates_high, int kind);
  ~SpaceChoiceCommand() override;

  std::string ToString() const override;
  void Apply() override;

  bool CanCancel() const { return true; }
  bool IsCandidate(int position) const;
  // The two words for a list of positions (out of range ones are skipped).
  static void MakeCandidateMasks(const std::vector<int>& positions, uint32_t* low,
                                 uint32_t* high);

  uint32_t GetCandidatesLow() const { return candidates_low_; }
  uint32_t GetCandidatesHigh() const { return candidates_high_; }
  int GetKind() const { return kind_; }
  const std::vector<int>& GetChosen() const { return chosen_; }
  void AddChosen(int position) { chosen_.push_back(position); }
  bool GetCancelled() const { return cancelled_; }
  void SetCancelled(bool cancelled) { cancelled_ = cancelled; }

 private:
  std::vector<int> chosen_;
  uint32_t candidates_low_;
  uint32_t candidates_high_;
  bool cancelled_ = false;
  int kind_;
};
