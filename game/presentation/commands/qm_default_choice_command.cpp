/*
 * Asks the player what to do next, polls the views frame by frame for the answer and stores it
 * with SetResult. BeginHuman shows the buttons or the intervention dialog, UpdateHuman returns
 * true once a result is set, and EndHuman hides what the phase may have left open. A computer's
 * phases show no buttons: UpdateAI hands the question to the policy and EndAI turns the selectors
 * off. Both paths share poll_, so the policy's state carries over between frames.
 */
#include "game/presentation/commands/qm_default_choice_command.h"

#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/board_tables.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/district_card_interface.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// A missing model or request manager counts as no requests, so the caller needs no null checks.
bool HasRequests(const GameModel* model) {
  const RequestManager* requests = model ? model->GetRequestManager() : nullptr;
  return requests != nullptr && !requests->GetRequests().empty();
}

}  // namespace

QMDefaultChoiceCommand::QMDefaultChoiceCommand(QMGameController* controller, uint32_t allowed_actions)
    : DefaultChoiceCommand(controller, allowed_actions), frame_(controller) {}

// The map of pending intervention decisions is the policy's; nothing of
// this command stays bound to a view.
QMDefaultChoiceCommand::~QMDefaultChoiceCommand() = default;

// Worked out from the offered actions and the money at each call, not stored. Money of exactly 0
// still counts as an intervention, while -1 makes it a turn with a debt.
bool QMDefaultChoiceCommand::IsInterventionMode() const {
  const Player* player = GetCurrentPlayer();
  // As the policy decides it: a question that offers the end of an
  // intervention; a debt still owed with the money back above 0 offers
  // neither and is a turn.
  return !IsOffered(kActionIntervention) && IsOffered(kActionEndIntervention) && player != nullptr &&
         player->GetMoney() >= 0;
}

// UpdateHuman calls this again when the resign confirmation is declined, so it must bring back
// whatever the bankruptcy press took away: the buttons, the negative-balance dialog, the board HUD
// and the panels' thumbnails.
void QMDefaultChoiceCommand::ShowActions() {
  const GameViews& views = frame_.Views();
  Player* player = GetCurrentPlayer();
  if (player == nullptr) return;
  if (IsInterventionMode()) {
    if (views.action_bar) views.action_bar->HideAllButtons();
    if (views.intervention) views.intervention->Show(player);
    return;
  }
  if (views.action_bar) {
    // Bit n of the offered actions is button n of the bar: the build button, number 7, is shown
    // when 1 << 7 = 128 is offered. Bit 11 is passed over even when it is offered.
    for (int bit = 0; bit <= 12; ++bit) {
      if (bit == 11 || !IsOffered(1 << bit)) continue;
      // The level is one above the unit's value, so a value of 2 gives level 3 and a value of -1
      // gives 0.
      if (bit == kBuildButton && player->GetData()->trade_united()) {
        views.action_bar->SetBuildLevel(static_cast<int>(player->GetData()->trade_unit_value()) + 1);
      }
      views.action_bar->ShowButton(bit);
    }
  }
  // The debt's line was written once, by the payment that made it.
  if (player->GetMoney() < 0) {
    if (views.negative_balance) views.negative_balance->Show(static_cast<uint32_t>(GetOffered()));
    frame_.OfferHint(HintSlot::kNegativeBalance);
  }
  // The whole board can be pointed at, but unlit, because this is for exploring and not a choice
  // of a district. SelectorsOff takes it back at the end of the phase.
  frame_.SetDistrictSelection(kAllDistricts, kSelectorUnlit);
  frame_.SetSpaceSelection(kAllSpaces, kAllSpaces, kSelectorUnlit);
  frame_.SetPickMode(BoardInputManagerInterface::kPickBoth);
  if (views.district_card) views.district_card->ShowTabs(DistrictCardInterface::kAllTabs, true);
  if (GameWindow* window = frame_.GetWindow()) window->AttachBoardHUD();
  frame_.ForEachPanel([](int, PlayerView2Interface* panel) { panel->SetThumbnailsActive(true); });
  frame_.ShowLowerNotice();
}

// Called from BeginHuman and not from ShowActions, so coming back from the resign confirmation
// does not offer the hints a second time.
void QMDefaultChoiceCommand::OfferTurnHints() {
  Player* player = GetCurrentPlayer();
  GameModel* model = GetModel();
  if (player == nullptr || model == nullptr) return;
  const District* here = model->GetDistrictAtPosition(static_cast<int>(player->GetData()->board_position()));
  // The pool holds the pieces not yet built: with 6 of the 8 left, 2 are built and the hint is
  // offered; with 7 left there is just one and it is not.
  const int railroads_built =
      kRailroadPieces - static_cast<int>(model->GetAvailableBuildings(kRailRoad).size());
  if (here != nullptr && here->GetData()->railroad() && railroads_built > 1) frame_.OfferHint(HintSlot::kRailroad);
  int a = 0;
  int b = 0;
  player->GetDice(&a, &b);
  // The hint names the Done button: only while the bar shows it (a player
  // in debt may not end the turn).
  if (a != b && IsOffered(kActionDone)) frame_.OfferHint(HintSlot::kEndTurn);
  if (!player->IsComputer()) {
    const uint32_t doubles = player->GetData()->double_dice_count();
    if (doubles == 1) frame_.OfferHint(HintSlot::kDouble);
    if (doubles == 2) frame_.OfferHint(HintSlot::kSecondDouble);
  }
}

bool QMDefaultChoiceCommand::BeginHuman() {
  ShowActions();
  OfferTurnHints();
  return true;
}

// The sources are read in a fixed order: the intervention dialog, an open resign confirmation,
// then the buttons, the taxi and the requests. A later source overwrites a result set earlier in
// the same frame.
bool QMDefaultChoiceCommand::UpdateHuman() {
  const GameViews& views = frame_.Views();
  Player* player = GetCurrentPlayer();
  if (IsInterventionMode()) {
    // The policy's return value is dropped, because a human's answer comes from the dialog.
    // Without that view the action stays 0 and the phase goes on waiting.
    frame_.AskPolicy<DefaultChoiceCommand>(*this, poll_, false);
    const uint32_t action = views.intervention ? views.intervention->TakeAction() : 0;
    if (action == 0) return false;
    SetResult(static_cast<int>(action));
    return true;
  }
  // While the confirmation is open, neither the policy, the taxi nor the requests are looked at,
  // so nothing else can end the turn before the player has answered.
  if (views.resign_dialog && views.resign_dialog->IsShown()) {
    const int answer = views.resign_dialog->GetResult();
    if (answer == ConfirmDialogInterface::kYes) {
      SetResult(kActionBankrupt);
      views.resign_dialog->Hide();
      // A player with 1 left is logged as resigning, one with 0 or a debt as bankrupt.
      if (player && player->GetMoney() > 0) {
        frame_.WriteLogLine(kLogResign, player);
      } else {
        frame_.WriteBankruptcyLine(player);
      }
      return true;
    }
    // Cancel takes nothing back either: the turn goes on as after "No".
    if (answer == ConfirmDialogInterface::kNo || answer == ConfirmDialogInterface::kCancel) {
      views.resign_dialog->Hide();
      ShowActions();
    }
    return false;
  }
  // This comes before HasRequests below, so a request raised during the call can interrupt the
  // turn in the same frame.
  frame_.AskPolicy<DefaultChoiceCommand>(*this, poll_, false);
  uint32_t pressed = views.action_bar ? views.action_bar->TakePressedAction() : 0;
  if (views.negative_balance) pressed |= views.negative_balance->TakeAction();
  bool done = false;
  // No result is set yet. The following frames take the confirmation branch above, and the hidden
  // buttons keep another action from being pressed meanwhile.
  if (pressed == kActionBankrupt) {
    if (views.resign_dialog) views.resign_dialog->Show();
    if (views.action_bar) views.action_bar->HideAllButtons();
    if (views.negative_balance) views.negative_balance->Hide();
    if (GameWindow* window = frame_.GetWindow()) window->DetachBoardHUD();
    frame_.ForEachPanel([](int, PlayerView2Interface* panel) { panel->SetThumbnailsActive(false); });
  } else if (pressed != 0) {
    SetResult(static_cast<int>(pressed));
    done = true;
  }
  // A taxi press or an intervention request of this frame replaces the
  // button.
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  if (panel && panel->TakeTaxiPressed()) {
    SetResult(kActionTaxi);
    return true;
  }
  // A player busy with the debt dialog is not interrupted; the requests stay where they are until
  // it has closed.
  const bool debt_dialog_open = views.negative_balance && views.negative_balance->IsShown();
  if (!debt_dialog_open && HasRequests(GetModel())) {
    SetResult(kActionIntervention);
    return true;
  }
  return done;
}

void QMDefaultChoiceCommand::SelectorsOff() {
  frame_.SetDistrictSelection(0, kSelectorLit);
  frame_.SetSpaceSelection(0, 0, kSelectorLit);
}

// The phase can end from several branches of UpdateHuman, so this hides the views without asking
// which of them was opened.
bool QMDefaultChoiceCommand::EndHuman() {
  const GameViews& views = frame_.Views();
  Player* player = GetCurrentPlayer();
  if (views.action_bar) views.action_bar->HideAllButtons();
  if (views.chance) views.chance->Hide();
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  if (views.negative_balance) views.negative_balance->Hide();
  if (views.intervention) views.intervention->Hide();
  // A confirmation left open would answer a later turn's question.
  if (views.resign_dialog && views.resign_dialog->IsShown()) views.resign_dialog->Hide();
  if (views.district_card) views.district_card->Hide();
  if (PlayerView2Interface* panel = frame_.GetPanelOf(player)) {
    panel->HideInterventionIcon();
  }
  SelectorsOff();
  GameWindow* window = frame_.GetWindow();
  if (window) window->DetachBoardHUD();
  frame_.ForEachPanel([](int, PlayerView2Interface* p) { p->SetThumbnailsActive(false); });
  if (window && window->GetBoardHUDController()) window->GetBoardHUDController()->ZoomBack();
  return true;
}

bool QMDefaultChoiceCommand::BeginAI() {
  frame_.ShowLowerNotice();
  return true;
}

// Unlike the calls for a human, this one passes true and returns what AskPolicy reports, so the
// policy's answer ends the phase.
bool QMDefaultChoiceCommand::UpdateAI() { return frame_.AskPolicy<DefaultChoiceCommand>(*this, poll_, true); }

bool QMDefaultChoiceCommand::EndAI() {
  SelectorsOff();
  return true;
}
