/*
 * Fits the special panel to the shared build: it fills in costs, amounts and buttons and turns
 * button codes into building types, while the base class does the zooming, placing and buying.
 * BeginHuman must get past ZoomIn before it touches the panel.
 */
#include "game/presentation/commands/qm_build_special_command.h"

#include "game/presentation/qm_game_controller.h"
#include "game/rules/board_tables.h"
#include "game/rules/district.h"
#include "game/rules/player.h"

namespace {

constexpr TPoint kSpecialCardPosition{12, 12};

}  // namespace

QMBuildSpecialCommand::QMBuildSpecialCommand(QMGameController* controller, uint32_t offered_types)
    : QMBuildPanelCommand(controller, kBuildSpecial, offered_types, kPanelOpen) {}

// Code 10 gives type 8 and 17 gives 6, while 9 passes through unchanged. Any other code passes
// through too and is left to ChoosePiece's range check.
int QMBuildSpecialCommand::TypeOfCode(int code) {
  switch (code) {
    case kStadiumCode:
      return kStadium;
    case kSkyscraperCode:
      return kSkyscraper;
    default:
      return code;
  }
}

BuildSpecialViewInterface* QMBuildSpecialCommand::SpecialPanel() const { return Frame().Views().build_special; }

BuildViewInterface* QMBuildSpecialCommand::GetPanel() const { return SpecialPanel(); }

bool QMBuildSpecialCommand::BeginHuman() {
  if (IsHumanTurn()) Frame().OfferHint(HintSlot::kBuildInterface);
  if (!ZoomIn(kSpecialCardPosition)) return true;
  BuildSpecialViewInterface* panel = SpecialPanel();
  const District* district = GetDistrict();
  // Neither pointer needs a check, as ZoomIn returns false without a district or a panel. Costs
  // and money are set once here; RefreshView only updates buttons, amounts and total.
  panel->SetStadiumCost(district->GetBuildCost(kStadium));
  panel->SetSkyscraperCost(district->GetBuildCost(kSkyscraper));
  panel->SetTowerCost(district->GetBuildCost(kKestraneTower));
  if (const Player* player = GetCurrentPlayer()) panel->SetCurrentMoney(player->GetMoney());
  ListenToDialog(true);
  return true;
}

void QMBuildSpecialCommand::RefreshView() {
  BuildSpecialViewInterface* panel = SpecialPanel();
  if (!IsInteractive() || panel == nullptr) return;
  // IsAllowed takes a bit mask, not a type: stadium type 8 is asked as 256.
  panel->ShowStadiumButton(IsAllowed(1u << kStadium));
  panel->ShowSkyscraperButton(IsAllowed(1u << kSkyscraper));
  panel->ShowTowerButton(IsAllowed(1u << kKestraneTower));
  panel->SetStadiumAmount(GetRemaining(kStadium));
  panel->SetSkyscraperAmount(GetRemaining(kSkyscraper));
  panel->SetTowerAmount(GetRemaining(kKestraneTower));
  panel->SetTotalCost(GetCartTotal());
  ApplyBuyButtonRule();
  panel->ShowCancelButton(true);
}

void QMBuildSpecialCommand::EnableTypeButtons(bool enabled) {
  if (BuildSpecialViewInterface* panel = SpecialPanel()) panel->EnableButtons(enabled);
}

void QMBuildSpecialCommand::OnBuildingTypeChosen(int code) {
  if (IsListening()) ChoosePiece(TypeOfCode(code));
}
