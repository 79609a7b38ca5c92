/*
 * Runs the human and computer turns of two build panels, planning permission and earthquake, on
 * top of the steps in QMBuildPanelCommand. Each class gives the base its own view through GetPanel
 * and answers the base's calls to redraw or to switch the type buttons. A redraw reads the allowed
 * types and remaining counts from the base and pushes them to the view, doing nothing while the
 * command is not interactive or the view is missing. A click on a type goes the other way, to the
 * base's ChoosePiece, and is dropped unless the command is listening.
 */
#include "game/presentation/commands/qm_planning_commands.h"

#include "game/presentation/qm_game_controller.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/game_model.h"
#include "game/rules/transaction_cart.h"
#include "game/view_interfaces/build_view_interfaces.h"

namespace {

constexpr TPoint kPlanningCardPosition{10, 10};
constexpr int kLogEarthquakeBuilt = 46;
// Serves both to clear the recorded choices in ResetChoices and to test for them in RefreshView,
// so the two must keep using the same value.
constexpr int kNoChoice = -1;

TString TypeName(int type) { return PresenterFrame::Text(Building::GetTypeName(type)); }

}  // namespace

// [Planning permission]

const QMPlanningPermissionCommand::Pair QMPlanningPermissionCommand::kPairs[4] = {
    {kSchool, kPrison}, {kWindFarm, kPowerStation}, {kWaterTower, kSewagePlant}, {kPark, kRubbishDump}};

// Matches either half of a pair: kPrison is the hazard of the first entry, so it returns {kSchool,
// kPrison}, just as kSchool does. The pointer leads into the static table, so callers must not
// free it.
const QMPlanningPermissionCommand::Pair* QMPlanningPermissionCommand::FindPair(int building_type) {
  for (const Pair& pair : kPairs) {
    if (pair.bonus == building_type || pair.hazard == building_type) return &pair;
  }
  return nullptr;
}

QMPlanningPermissionCommand::QMPlanningPermissionCommand(QMGameController* controller, uint32_t offered_types)
    : QMBuildPanelCommand(controller, kBuildPlanningPermission, offered_types, kPanelOpen) {}

// Looked up afresh on each call and possibly null, which is why the callers in this class test it
// before use.
PlanningPermissionViewInterface* QMPlanningPermissionCommand::PermissionPanel() const {
  return Frame().Views().planning_permission;
}

BuildViewInterface* QMPlanningPermissionCommand::GetPanel() const { return PermissionPanel(); }

bool QMPlanningPermissionCommand::BeginHuman() {
  ZoomIn(kPlanningCardPosition);
  return true;
}

bool QMPlanningPermissionCommand::UpdateHuman() {
  // Sampled before the base update, so the reset depends on the state this frame began in,
  // whatever state the base leaves behind.
  const bool closing = GetWaitState() == kClosing;
  const bool done = QMBuildPanelCommand::UpdateHuman();
  if (closing) ResetChoices();
  return done;
}

bool QMPlanningPermissionCommand::UpdateAI() {
  const bool done = QMBuildPanelCommand::UpdateAI();
  // Runs on each call, also while the base still reports that it is not done.
  ResetChoices();
  return done;
}

void QMPlanningPermissionCommand::ResetChoices() const {
  if (PlanningPermissionViewInterface* panel = PermissionPanel()) {
    panel->SetBonusChoice(kNoChoice, true);
    panel->SetHazardChoice(kNoChoice, true);
  }
}

void QMPlanningPermissionCommand::RefreshView() {
  PlanningPermissionViewInterface* panel = PermissionPanel();
  if (!IsInteractive() || panel == nullptr) return;
  const Pair* offered = nullptr;
  // The last allowed type decides the pair. With kSchool and kPrison both allowed, each finds the
  // same entry, so the order does not matter within one pair. With no allowed type, offered stays
  // null and the panel keeps the choices and amounts it had.
  for (int type = kSchool; type <= kRubbishDump; ++type) {
    if (IsAllowed(TypeBit(type))) offered = FindPair(type);
  }
  if (offered != nullptr) {
    panel->SetBonusChoice(offered->bonus, false);
    panel->SetHazardChoice(offered->hazard, false);
    panel->SetBonusAmount(GetRemaining(offered->bonus));
    panel->SetHazardAmount(GetRemaining(offered->hazard));
  }
  // Recorded first, so that an offered kind whose button stays off shows
  // greyed. A button is on exactly when its type is allowed, whatever its
  // partner, and its piece has room on the district.
  panel->EnableButtons(false);
  for (int type = kSchool; type <= kRubbishDump; ++type) {
    panel->ShowTypeButton(type, IsAllowed(TypeBit(type)) && HasRoomFor(type));
  }
  // The names come from the choices the panel holds, not from the pair found above, so they still
  // match the panel when this redraw recorded nothing. The kNoChoice test keeps -1 from reaching
  // the type name lookup.
  if (panel->GetBonusChoice() != kNoChoice) panel->SetBonusDescription(TypeName(panel->GetBonusChoice()));
  if (panel->GetHazardChoice() != kNoChoice) panel->SetHazardDescription(TypeName(panel->GetHazardChoice()));
  panel->ShowNoRoom(NoRoomText(kSchool, kRubbishDump));
  ApplyBuyButtonRule();
  panel->ShowCancelButton(true);
}

void QMPlanningPermissionCommand::EnableTypeButtons(bool enabled) {
  if (PlanningPermissionViewInterface* panel = PermissionPanel()) panel->EnableButtons(enabled);
}

void QMPlanningPermissionCommand::OnBuildingTypeChosen(int building_type) {
  if (IsListening()) ChoosePiece(building_type);
}

// [Earthquake]

QMEarthquakeCommand::QMEarthquakeCommand(QMGameController* controller, uint32_t offered_types)
    : QMBuildPanelCommand(controller, kBuildEarthquake, offered_types, kPanelOpen) {}

EarthquakeViewInterface* QMEarthquakeCommand::EarthquakePanel() const { return Frame().Views().earthquake; }

BuildViewInterface* QMEarthquakeCommand::GetPanel() const { return EarthquakePanel(); }

bool QMEarthquakeCommand::BeginHuman() {
  ZoomIn(kPlanningCardPosition);
  return true;
}

// Works on the range kPowerStation to kRubbishDump; there is no pair to record, so each type
// carries its own count.
void QMEarthquakeCommand::RefreshView() {
  EarthquakeViewInterface* panel = EarthquakePanel();
  if (!IsInteractive() || panel == nullptr) return;
  panel->EnableButtons(false);
  for (int type = kPowerStation; type <= kRubbishDump; ++type) {
    // Buttons are turned on here and not off: the EnableButtons(false) call before the loop has to
    // come first. The count is set for each type in the range, also when its button stays off.
    if (IsAllowed(TypeBit(type)) && HasRoomFor(type)) panel->ShowTypeButton(type, true);
    panel->SetParams(type, GetRemaining(type));
  }
  panel->ShowNoRoom(NoRoomText(kPowerStation, kRubbishDump));
  ApplyBuyButtonRule();
  panel->ShowCancelButton(true);
}

void QMEarthquakeCommand::EnableTypeButtons(bool enabled) {
  if (EarthquakeViewInterface* panel = EarthquakePanel()) panel->EnableButtons(enabled);
}

void QMEarthquakeCommand::OnBuildingTypeChosen(int building_type) {
  if (IsListening()) ChoosePiece(building_type);
}

void QMEarthquakeCommand::EndChoice() {
  // The base call comes first because it commits the piece; the log line below then reads the
  // cart, and so relies on its front item still being there afterwards.
  QMBuildPanelCommand::EndChoice();
  GameModel* model = GetModel();
  const TransactionCartItem* item = model ? model->GetTransactionCart().Front() : nullptr;
  if (item == nullptr) return;
  Building* piece = model->GetBuilding(item->piece);
  // A piece id that finds no building is still logged, with -1 in place of its type.
  Frame().WriteLogLine(kLogEarthquakeBuilt, GetCurrentPlayer(), {piece ? piece->GetType() : -1, GetDistrict()});
}
