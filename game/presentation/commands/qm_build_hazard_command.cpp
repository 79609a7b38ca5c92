/*
 * Connects the hazard dialog to the build steps of QMBuildPanelCommand. BeginHuman zooms in,
 * RefreshView shows what may still be placed, and a pressed type button goes on to ChoosePiece,
 * with the base class holding the cart and the listening state.
 */
#include "game/presentation/commands/qm_build_hazard_command.h"

#include "game/presentation/qm_game_controller.h"
#include "game/rules/board_tables.h"

namespace {

constexpr TPoint kHazardCardPosition{10, 10};
// The dialog's two buttons.
constexpr int kHazardButtonTypes[] = {kSewagePlant, kPrison};

}  // namespace

QMBuildHazardCommand::QMBuildHazardCommand(QMGameController* controller, uint32_t offered_types)
    : QMBuildPanelCommand(controller, kBuildHazardCard, offered_types, kPanelOpen) {}

BuildHazardViewInterface* QMBuildHazardCommand::HazardPanel() const { return Frame().Views().build_hazard; }

BuildViewInterface* QMBuildHazardCommand::GetPanel() const { return HazardPanel(); }

bool QMBuildHazardCommand::BeginHuman() {
  if (IsHumanTurn()) Frame().OfferHint(HintSlot::kBuildInterface);
  ZoomIn(kHazardCardPosition);
  return true;
}

void QMBuildHazardCommand::RefreshView() {
  BuildHazardViewInterface* panel = HazardPanel();
  if (!IsInteractive() || panel == nullptr) return;
  // IsAllowed takes a bit mask, not a type: the sewage plant, type 15, is asked for as bit 32768.
  // A type that is not allowed has its button hidden.
  for (int type : kHazardButtonTypes) panel->ShowTypeButton(type, IsAllowed(1u << type));
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    if (IsAllowed(1u << type)) panel->SetAmount(GetRemaining(type));
  }
  ApplyBuyButtonRule();
  panel->ShowCancelButton(true);
}

void QMBuildHazardCommand::EnableTypeButtons(bool enabled) {
  if (BuildHazardViewInterface* panel = HazardPanel()) panel->EnableButtons(enabled);
}

void QMBuildHazardCommand::OnBuildingTypeChosen(int building_type) {
  // Presses that arrive while the command is not listening are dropped.
  if (IsListening()) ChoosePiece(building_type);
}
