/*
 * Holds a question to the player about districts, with the candidates as a bit mask, and the
 * answer that is filled in from outside. Apply changes nothing.
 */
#include "game/rules/district_choice_command.h"

#include <algorithm>

DistrictChoiceCommand::DistrictChoiceCommand(KestraneController* controller,
                                             uint32_t candidate_mask, int kind)
    : GameCommand(controller, false), candidate_mask_(candidate_mask), kind_(kind) {}
DistrictChoiceCommand::~DistrictChoiceCommand() = default;

std::string DistrictChoiceCommand::ToString() const { return "DISTRICT_CHOICE_COMMAND"; }

void DistrictChoiceCommand::Apply() {}

bool DistrictChoiceCommand::CanCancel() const {
  switch (kind_) {
    case kChooseBuildDistrict:
    case kChooseBuildSpecialDistrict:
    case kChooseMortgageDistrict:
    case kChooseRailroadDestination:
    case kChooseRemoveHazardDistrict:
    case kChooseEarthquakeDistrict:
      return true;
    // The remaining kinds, and unknown values too, demand an answer.
    default:
      return false;
  }
}

bool DistrictChoiceCommand::Contains(int district_id) const {
  return std::find(chosen_.begin(), chosen_.end(), district_id) != chosen_.end();
}

bool DistrictChoiceCommand::IsCandidate(int district_id) const {
  // The range test must come first, since shifting by a negative amount or by 32 and more is
  // undefined. Mask 9 admits ids 0 and 3.
  return district_id >= 0 && district_id < 32 && (candidate_mask_ & (1u << district_id)) != 0;
}
