/*
 * Shows a change of turn on the game screen. The work sits in the BeginHuman methods, which return
 * true on every path, so a missing window, panel or action bar only leaves out its own part of the
 * show. The two commands that can move the glow first clear it from all panels and then light one.
 * A computer player's switch runs the same BeginHuman and then holds in UpdateAI.
 */
#include "game/presentation/commands/qm_turn_commands.h"

#include "game/base/sound_bank.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/game_window.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Log ids of the turn switch.
constexpr int kLogTurn = 0;
constexpr int kLogTurnInJail = 1;
constexpr int kLogTurnEnd = 2;

// Every panel hides its dice and loses its glow.
void UnselectTurnPanels(const PresenterFrame& frame, const GameModel& model) {
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    if (PlayerView2Interface* panel = frame.GetPanel(i)) {
      panel->HideDice();
      panel->SetSelected(false);
    }
  }
}

}  // namespace

QMSwitchNextPlayerCommand::QMSwitchNextPlayerCommand(QMGameController* controller)
    : SwitchNextPlayerCommand(controller), frame_(controller) {}

bool QMSwitchNextPlayerCommand::BeginHuman() {
  GameModel* model = frame_.GetModel();
  // With one active player or none there is no turn to pass, so the panels keep the look they had.
  if (model == nullptr || model->CountActivePlayers() <= 1) return true;
  UnselectTurnPanels(frame_, *model);
  if (ActionBarViewInterface* bar = frame_.Views().action_bar) bar->SetBuildLevel(0);
  // Stopping here rather than earlier means old dice, glow and build level are cleared even when
  // no new turn is announced.
  if (!GetGameController()->GetTurnFlow()) return true;
  PlaySound(kTurnSound);
  // Written before the current player's line below, so the log reads in the order of play: one
  // turn ends, the next begins.
  frame_.WriteLogLine(kLogTurnEnd, GetPreviousPlayer());
  Player* current = model->GetCurrentPlayer();
  if (current == nullptr) return true;
  if (!current->IsComputer()) frame_.OfferHint(HintSlot::kYourTurn);
  if (PlayerView2Interface* panel = frame_.GetPanelOf(current)) panel->SetSelected(true);
  if (GameWindow* window = frame_.GetWindow()) window->ShowPlayerTurnText();
  frame_.WriteLogLine(current->GetData()->in_jail() ? kLogTurnInJail : kLogTurn, current);
  return true;
}

bool QMSwitchNextPlayerCommand::BeginAI() {
  if (GameWindow* window = frame_.GetWindow()) window->SetFade(true, false);
  return BeginHuman();
}

// poll_ is a member because the wait spans several frames and its state must last between the
// calls.
bool QMSwitchNextPlayerCommand::UpdateAI() { return AskComputerPolicy(frame_.GetController(), *this, poll_); }

QMNewTurnCommand::QMNewTurnCommand(QMGameController* controller) : NewTurnCommand(controller), frame_(controller) {}

bool QMNewTurnCommand::BeginHuman() {
  GameWindow* window = frame_.GetWindow();
  GameModel* model = frame_.GetModel();
  if (window != nullptr && model != nullptr) window->SelectPlayerPanel(model->GetCurrentPlayerId());
  return true;
}

QMSetCurrentPlayerCommand::QMSetCurrentPlayerCommand(QMGameController* controller)
    : SetCurrentPlayerCommand(controller), frame_(controller) {}

bool QMSetCurrentPlayerCommand::BeginHuman() {
  GameModel* model = frame_.GetModel();
  if (model == nullptr || model->CountActivePlayers() <= 1) return true;
  // Runs before the turn flow check, so without a turn flow no panel is left glowing.
  UnselectTurnPanels(frame_, *model);
  if (!GetGameController()->GetTurnFlow()) return true;
  if (PlayerView2Interface* panel = frame_.GetPanel(model->GetCurrentPlayerId())) panel->SetSelected(true);
  return true;
}
