/*
 * Carries a taxi offer; Apply does nothing, and the answer stays in GetTaken.
 */
#include "game/rules/taxi_command.h"

TaxiCommand::TaxiCommand(KestraneController* controller) : GameCommand(controller, true) {}
TaxiCommand::~TaxiCommand() = default;
std::string TaxiCommand::ToString() const { return "TAXI_COMMAND:"; }
void TaxiCommand::Apply() {}
