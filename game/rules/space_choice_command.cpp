/*
 * Keeps the spaces that may be chosen as two 32-bit masks, so that positions from 32 up have bits
 * too. MakeCandidateMasks builds such a pair, the constructor stores one and IsCandidate reads it;
 * Apply changes nothing.
 */
#include "game/rules/space_choice_command.h"

#include "game/rules/board_tables.h"

SpaceChoiceCommand::SpaceChoiceCommand(KestraneController* controller, uint32_t candidates_low,
                                       uint32_t candidates_high, int kind)
    : GameCommand(controller, false),
      candidates_low_(candidates_low),
      candidates_high_(candidates_high),
      kind_(kind) {}
SpaceChoiceCommand::~SpaceChoiceCommand() = default;

std::string SpaceChoiceCommand::ToString() const { return "DISTRICT_CHOICE_COMMAND"; }

void SpaceChoiceCommand::Apply() {}

bool SpaceChoiceCommand::IsCandidate(int position) const {
  if (position < 0 || position >= kBoardSpaceCount) return false;
  if (position < 32) return (candidates_low_ & (1u << position)) != 0;
  // Position 33 is bit 1 of the high mask. Shifting a 32-bit value by 32 or more is undefined,
  // hence the subtraction.
  return (candidates_high_ & (1u << (position - 32))) != 0;
}

void SpaceChoiceCommand::MakeCandidateMasks(const std::vector<int>& positions, uint32_t* low,
                                            uint32_t* high) {
  *low = 0;
  *high = 0;
  for (int position : positions) {
    // Skipped before any shift, so a stray -1 in the list sets no bit; a repeated position just
    // sets the same bit again.
    if (position < 0 || position >= kBoardSpaceCount) continue;
    if (position < 32) {
      *low |= 1u << position;
    } else {
      *high |= 1u << (position - 32);
    }
  }
}
