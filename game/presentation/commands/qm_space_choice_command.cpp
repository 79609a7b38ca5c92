/*
 * Lets the current player pick one space from a candidate mask, or asks the policy for a computer
 * player. BeginHuman lights the candidates and registers this object as a listener; the board then
 * calls OnSpaceClicked, which stores the choice and moves phase_ to kFinished. UpdateHuman reports
 * that phase on its next call and also polls the cancel button. Release undoes the setup once,
 * from EndHuman or the destructor.
 */
#include "game/presentation/commands/qm_space_choice_command.h"

#include "game/base/popup_buttons.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/game_window.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/board_view_interface.h"

namespace {

// Beside the current player's panel.
constexpr int kCancelBesidePanel = 6;

}  // namespace

QMSpaceChoiceCommand::QMSpaceChoiceCommand(QMGameController* controller, uint32_t candidates_low,
                                           uint32_t candidates_high, int kind)
    : SpaceChoiceCommand(controller, candidates_low, candidates_high, kind), frame_(controller) {}

QMSpaceChoiceCommand::~QMSpaceChoiceCommand() { Release(); }

bool QMSpaceChoiceCommand::BeginHuman() {
  phase_ = kChoosing;
  if (ActionBarViewInterface* bar = frame_.Views().action_bar) bar->HideAllButtons();
  frame_.ShowUpperText(PresenterFrame::Text("ui.ingame.selectdestination"), GameWindow::kNoticeColor);
  if (GameWindow* window = frame_.GetWindow()) window->ShowSelectCancel(true, kCancelBesidePanel);
  if (BoardViewInterface* board = frame_.GetBoard()) {
    board->ResetDistrictHighlights();
    frame_.SetPickMode(BoardInputManagerInterface::kPickSpaces);
    if (BoardInputManagerInterface* input = board->GetInputManager()) input->AddSpaceListener(this);
    frame_.SetSpaceSelection(GetCandidatesLow(), GetCandidatesHigh(), kSelectorLit);
  }
  // Set even when there is no board, because the upper text and the cancel button may be up and
  // Release has to take them down.
  joined_ = true;
  return true;
}

bool QMSpaceChoiceCommand::UpdateHuman() {
  // A click arrives outside this method, so the phase may already be finished here; a cancel press
  // is then no longer looked at.
  if (phase_ != kChoosing) return true;
  GameWindow* window = frame_.GetWindow();
  if (window != nullptr && window->HasButton(kPopupSelectDistrictCancel)) {
    window->RemoveButton(kPopupSelectDistrictCancel);
    SetCancelled(CanCancel());
    phase_ = kFinished;
  }
  return phase_ == kFinished;
}

bool QMSpaceChoiceCommand::OnSpaceClicked(int position) {
  // The phase test lets one click through: the first valid one sets kFinished, so a second cannot
  // add another position.
  if (phase_ != kChoosing || !IsCandidate(position)) return false;
  // Two empty masks leave no space selected, so the lights go out at the click without waiting for
  // Release.
  frame_.SetSpaceSelection(0, 0, kSelectorLit);
  AddChosen(position);
  phase_ = kFinished;
  return true;
}

bool QMSpaceChoiceCommand::EndHuman() {
  Release();
  return true;
}

bool QMSpaceChoiceCommand::UpdateAI() { return AskComputerPolicy(frame_.GetController(), *this, poll_); }

void QMSpaceChoiceCommand::Release() {
  // EndHuman and the destructor both come here; the flag lets the first call do the work and also
  // skips it all when BeginHuman has not run.
  if (!joined_) return;
  joined_ = false;
  frame_.SetSpaceSelection(0, 0, kSelectorLit);
  BoardViewInterface* board = frame_.GetBoard();
  if (BoardInputManagerInterface* input = board ? board->GetInputManager() : nullptr) {
    // The input manager was handed this object's pointer, so it must be removed before the command
    // is destroyed, or a later click would call into a dead object.
    input->RemoveSpaceListener(this);
  }
  if (GameWindow* window = frame_.GetWindow()) {
    window->ShowSelectCancel(false, kCancelBesidePanel);
    window->HideUpperText();
  }
}
