#include "game/presentation/commands/qm_dice_roll_command.h"

#include "game/base/cursor_mode.h"
#include "game/base/sound_bank.h"
#include "game/presentation/commands/qm_jail_commands.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/choice_commands.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/dice_view_interface.h"
#include "gen_src/PlayerData.pb.h"

QMDiceRollCommand::QMDiceRollCommand(QMGameController* controller, int die1, int die2)
    : DiceRollCommand(controller), frame_(controller) {
  SetDice(die1, die2);
}

QMDiceRollCommand::~QMDiceRollCommand() = default;

bool QMDiceRollCommand::IsFollowUpThrow() const {
  const Player* player = GetCurrentPlayer();
  if (player == nullptr) return false;
  const PlayerData& data = *player->GetData();
  return data.double_dice_count() > 1 || (data.double_dice_count() == 1 && !data.thrown_double());
}

bool QMDiceRollCommand::WaitsForClick() const {
  const Player* player = GetCurrentPlayer();
  return player != nullptr && !player->IsComputer() && !IsFollowUpThrow();
}

bool QMDiceRollCommand::BeginHuman() {
  const Player* player = GetCurrentPlayer();
  GameWindow* window = frame_.GetWindow();
  if (window) window->SetFade(true, false);
  if (player && !player->IsComputer()) {
    frame_.ShowUpperText(PresenterFrame::Text("ui.ingame.throwdice"), kPromptColor);
  }
  if (window) window->SetCursorMode(kDiceCursor);
  if (player && player->GetData()->in_jail()) {
    if (BoardViewInterface* board = frame_.GetBoard()) {
      board->PlayPlayerMoverAnimation(player->GetIndex(), player->GetData()->thrown_double()
                                                              ? BoardViewInterface::kMoverHappy
                                                              : BoardViewInterface::kMoverSad);
    }
  }
  if (ActionBarViewInterface* bar = frame_.Views().action_bar) bar->SetBuildLevel(0);
  return true;
}

bool QMDiceRollCommand::UpdateHuman() {
  const GameViews& views = frame_.Views();
  const Player* player = GetCurrentPlayer();
  switch (step_) {
    case kShowButton:
      if (views.action_bar) views.action_bar->HideAllButtons();
      // Only a throw that waits for the player offers the button and the
      // dice to click: a computer's (under its turn banner) and a throw
      // after a double roll on their own.
      if (WaitsForClick()) {
        if (views.dice) views.dice->WaitForThrow();
        if (views.action_bar) views.action_bar->ShowButton(kDiceButton);
      }
      step_ = kWaitForClick;
      return false;
    case kWaitForClick: {
      const bool pressed = views.action_bar && (views.action_bar->TakePressedAction() & kActionDiceRoll) != 0;
      const bool clicked = views.dice && views.dice->IsClicked();
      if (!pressed && !clicked && WaitsForClick()) return false;
      PlaySound(kDiceShakeSound);
      step_ = kStartRoll;
      // The dice are thrown: "roll the dice" no longer stands.
      frame_.WithdrawHint(HintSlot::kYourTurn);
      if (GameWindow* window = frame_.GetWindow()) {
        window->HideUpperText();
        window->HidePlayerTurnText();
        window->SetCursorMode(CursorMode::kArrow);
      }
      return false;
    }
    case kStartRoll: {
      if (player && !player->IsComputer()) frame_.OfferHint(HintSlot::kInterrupt);
      // Without the dice, or with faces they cannot show, there is no roll
      // to wait for.
      const bool rolling = views.dice && views.dice->Roll(static_cast<uint32_t>(GetDie1()),
                                                          static_cast<uint32_t>(GetDie2()));
      if (views.action_bar) views.action_bar->HideButton(kDiceButton);
      step_ = kWaitForRoll;
      return !rolling;
    }
    case kWaitForRoll:
    default:
      // The view may have gone with its screen.
      if (views.dice == nullptr) return true;
      views.dice->Update(GetGameController()->GetLastDelta());
      return views.dice->IsRollDone();
  }
}

bool QMDiceRollCommand::EndHuman() {
  const Player* player = GetCurrentPlayer();
  if (player == nullptr) return true;
  const PlayerData& data = *player->GetData();
  const int doubles = static_cast<int>(data.double_dice_count());
  const bool jailed = data.in_jail();
  int a = 0;
  int b = 0;
  player->GetDice(&a, &b);
  if (a == b) {
    if (!player->IsComputer() && doubles == 1) frame_.OfferHint(HintSlot::kDouble);
    if (!player->IsComputer() && doubles == 2) frame_.OfferHint(HintSlot::kSecondDouble);
    if (jailed) {
      frame_.WriteLogLine(kLogInJailDouble, player, {a});
    } else if (doubles >= 3) {
      if (BoardViewInterface* board = frame_.GetBoard()) {
        board->PlayPlayerMoverAnimation(player->GetIndex(), BoardViewInterface::kMoverSad);
      }
      frame_.WriteLogLine(kLogDoubleJail, player);
    } else {
      frame_.WriteLogLine(kLogDouble, player, {a, a + b});
    }
  } else if (!jailed) {
    frame_.WriteLogLine(kLogRoll, player, {a + b});
  } else if (static_cast<int>(data.turns_in_jail()) + 1 < QMJailChoiceCommand::kJailTurns) {
    // The jail command counts this attempt after the throw: the count holds
    // the attempts before it, and the last one is followed by the bail.
    frame_.WriteLogLine(kLogInJailNoDouble, player);
  } else {
    // The bail follows, then the token moves by this throw.
    frame_.WriteLogLine(kLogInJailNoDoubleBail, player, {a + b});
  }
  if (PlayerView2Interface* panel = frame_.GetPanelOf(player)) panel->ShowRolledDice();
  if (GameWindow* window = frame_.GetWindow()) window->SetFade(false, false);
  return true;
}
