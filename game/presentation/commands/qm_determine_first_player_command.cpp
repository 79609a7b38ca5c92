/*
 * Plays the opening roll on the player panels as a timed show that needs no input. BeginHuman
 * resets the clock, UpdateHuman adds the frame times and switches from random faces to the real
 * throws, and EndHuman hides the dice and gives the intervention buttons back. The starter is read
 * from the current player, not worked out here.
 */
#include "game/presentation/commands/qm_determine_first_player_command.h"

#include "game/base/shown_name.h"
#include "game/presentation/animation_rand.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"

namespace {

// A face for the flicker: the game's own random numbers (the dice) must
// not depend on how many frames were drawn.
int FlickerFace() {
  // The remainder of 0 to 5 becomes a face of 1 to 6.
  return AnimationRand() % 6 + 1;
}

}  // namespace

QMDetermineFirstPlayerCommand::QMDetermineFirstPlayerCommand(QMGameController* controller)
    : DeterminateFirstPlayerCommand(controller), frame_(controller) {}

QMDetermineFirstPlayerCommand::~QMDetermineFirstPlayerCommand() = default;

bool QMDetermineFirstPlayerCommand::BeginHuman() {
  frame_.ShowUpperText(PresenterFrame::Text("ui.ingame.letsroll"), GameWindow::kNoticeColor);
  if (GameModel* model = GetModel()) {
    for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
      if (PlayerView2Interface* panel = frame_.GetPanel(seat)) {
        panel->ShowRolledDice();
        panel->ShowInterventionButton(false);
      }
    }
  }
  elapsed_ms_ = 0;
  frame_.OfferHint(HintSlot::kWelcome);
  return true;
}

bool QMDetermineFirstPlayerCommand::UpdateHuman() {
  elapsed_ms_ += GetGameController()->GetLastDelta();
  GameModel* model = GetModel();
  if (model == nullptr) return true;
  // At 2999 ms the dice still flicker, at 3000 the real throws appear, and the first frame at 6001
  // or later ends the phase. A long frame may jump over a stage without harm, since the sum alone
  // decides.
  const bool flickering = elapsed_ms_ < kFlickerMs;
  for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
    PlayerView2Interface* panel = frame_.GetPanel(seat);
    if (panel == nullptr) continue;
    if (flickering) {
      // The first face is drawn in its own statement because C++ does not fix the order in which
      // call arguments are evaluated.
      const int die1 = FlickerFace();
      panel->ShowDiceValues(die1, FlickerFace());
    } else {
      panel->ShowRolledDice();
    }
  }
  if (!flickering) {
    const Player* starter = GetCurrentPlayer();
    frame_.ShowUpperText(PresenterFrame::Text("ui.ingame.playerstarts", starter ? ShownUpperName(*starter) : TString()),
                         GameWindow::kNoticeColor);
  }
  return elapsed_ms_ >= kDoneAfterMs;
}

bool QMDetermineFirstPlayerCommand::EndHuman() {
  GameModel* model = GetModel();
  if (model == nullptr) return true;
  for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
    if (PlayerView2Interface* panel = frame_.GetPanel(seat)) panel->ShowGlow(false);
  }
  for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
    if (PlayerView2Interface* panel = frame_.GetPanel(seat)) {
      panel->HideDice();
      panel->ShowInterventionButton(true);
    }
  }
  return true;
}
