/*
 * Two commands of one pattern: the poster stores a list, and Apply hands it to the model when the
 * command runs, or does nothing without a model. A list that was not set is empty, so applying it
 * clears the selection.
 */
#include "game/rules/selection_commands.h"

#include "game/rules/game_model.h"

namespace {

// Each value gets a space on both sides, so for 3 and 7 there are two spaces between the numbers
// and one at the end.
std::string ListText(const char* name, const std::vector<int>& values) {
  std::string text = std::string(name) + ":";
  for (int value : values) text += " " + std::to_string(value) + " ";
  return text;
}

}  // namespace

SetSelectedDistrictCommand::SetSelectedDistrictCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
SetSelectedDistrictCommand::~SetSelectedDistrictCommand() = default;

std::string SetSelectedDistrictCommand::ToString() const {
  return ListText("SET_SELECTED_DISTRICT_COMMAND", ids_);
}

void SetSelectedDistrictCommand::Apply() {
  if (GameModel* model = GetModel()) model->SetSelectedDistricts(ids_);
}

SetSelectedSpaceCommand::SetSelectedSpaceCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
SetSelectedSpaceCommand::~SetSelectedSpaceCommand() = default;

std::string SetSelectedSpaceCommand::ToString() const {
  return ListText("SET_SELECTED_SPACE_COMMAND", positions_);
}

void SetSelectedSpaceCommand::Apply() {
  if (GameModel* model = GetModel()) model->SetSelectedSpaces(positions_);
}
