/*
 * Takes a card from the model when applied and keeps the pointer for GetCard; without a model it
 * does nothing.
 */
#include "game/rules/draw_chance_command.h"

#include "game/rules/game_model.h"

DrawChanceCommand::DrawChanceCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
DrawChanceCommand::~DrawChanceCommand() = default;

std::string DrawChanceCommand::ToString() const { return "DRAW_CHANCE_COMMAND"; }

void DrawChanceCommand::Apply() {
  if (GameModel* model = GetModel()) card_ = model->DrawChanceCard();
}
