/*
 * Shows a new railroad in one UpdateHuman call: the district id is looked up in the model, and the
 * district found gives the icon its position and the log line its argument; an unknown id shows
 * nothing at all, while a missing board skips only the icon.
 */
#include "game/presentation/commands/qm_add_railroad_command.h"

#include "game/base/sound_bank.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/view_interfaces/board_view_interface.h"

QMAddRailroadCommand::QMAddRailroadCommand(QMGameController* controller, int district_id, bool free)
    : AddRailroadCommand(controller), frame_(controller) {
  Init(district_id, free);
}

bool QMAddRailroadCommand::UpdateHuman() {
  GameModel* model = GetModel();
  const District* district = model != nullptr ? model->GetDistrictById(GetDistrictId()) : nullptr;
  if (district == nullptr) {
    Log(kLogTrace, "Railroad on district %d: no such district, nothing shown", GetDistrictId());
    return true;
  }
  if (BoardViewInterface* board = frame_.GetBoard()) board->AddRailroadIcon(district->GetPosition());
  PlaySound(kRailroadSound);
  frame_.WriteLogLine(kRailroadLogLine, GetCurrentPlayer(), {district});
  return true;
}
