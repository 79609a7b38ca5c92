#include "game/presentation/commands/qm_jail_commands.h"

#include "game/base/sound_bank.h"
#include "game/presentation/commands/computer_poll.h"
#include "game/presentation/game_window.h"
#include "game/rules/player.h"
#include "game/rules/taxi_command.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kLogCard = 10;
constexpr int kLogGoToJail = 34;
// The card button shows with this option bit.
constexpr int kHoldsJailCard = kJailUseCard;
constexpr int kJailViewOpen = 0;

int TurnsInJail(const Player* player) {
  return player ? static_cast<int>(player->GetData()->turns_in_jail()) : 0;
}

}  // namespace

// [Jail choice]

QMJailChoiceCommand::QMJailChoiceCommand(QMGameController* controller, int offered)
    : JailChoiceCommand(controller, offered), frame_(controller) {}

QMJailChoiceCommand::~QMJailChoiceCommand() {
  JailViewInterface* view = frame_.Views().jail;
  if (open_ && view != nullptr) view->End();
}

bool QMJailChoiceCommand::BeginHuman() {
  const bool holds_card = IsOffered(kHoldsJailCard);
  if (holds_card) {
    frame_.OfferHint(HintSlot::kReserveCard);
    frame_.OfferHint(HintSlot::kOutJailCard);
  }
  if (GameWindow* window = frame_.GetWindow()) window->HidePlayerTurnText();
  if (JailViewInterface* view = frame_.Views().jail) {
    view->SetMode(kJailViewOpen, holds_card, kJailTurns - TurnsInJail(GetCurrentPlayer()));
    open_ = true;
  }
  frame_.OfferHint(HintSlot::kPrison);
  return true;
}

bool QMJailChoiceCommand::UpdateHuman() {
  JailViewInterface* view = frame_.Views().jail;
  const int pressed = view ? view->GetResult() : 0;
  // Read in the view's order: a later flag replaces an earlier answer.
  for (int answer : {kJailPayBail, kJailThrowDice, kJailUseCard}) {
    if ((pressed & answer) == 0) continue;
    SetResult(answer);
    WriteAnswerLine(answer);
  }
  if (pressed != 0) open_ = false;
  return pressed != 0;
}

bool QMJailChoiceCommand::UpdateAI() {
  if (!AskComputerPolicy(frame_.GetController(), *this, poll_)) return false;
  WriteAnswerLine(GetResult());
  return true;
}

void QMJailChoiceCommand::WriteAnswerLine(int answer) const {
  if (answer == kJailUseCard) frame_.WriteLogLine(kLogCard, GetCurrentPlayer());
}

// [Jail]

QMJailCommand::QMJailCommand(QMGameController* controller) : JailCommand(controller), frame_(controller) {}

QMJailCommand::~QMJailCommand() { HidePopup(); }

// The jail's door: the space, a card or a third double sent the player
// here, and no taxi took him away.
void QMJailCommand::WriteLine() const {
  if (GetKind() == kJailEnter) frame_.WriteLogLine(kLogGoToJail, GetCurrentPlayer());
}

bool QMJailCommand::BeginAI() {
  WriteLine();
  return true;
}

bool QMJailCommand::BeginHuman() {
  const GameViews& views = frame_.Views();
  WriteLine();
  switch (GetKind()) {
    case kJailVisit:
      popup_ = views.just_visiting_notice;
      // A visitor may ride off by taxi.
      if (Player* player = GetCurrentPlayer(); player != nullptr && !player->IsComputer()) {
        PlayerView2Interface* panel = frame_.GetPanelOf(player);
        if (panel != nullptr && panel->ShowTaxiButton()) frame_.OfferHint(HintSlot::kTaxi);
      }
      break;
    case kJailEnter: {
      PlaySound(kGoToJailSound);
      // The card that sent the player here has said it already.
      GameWindow* window = frame_.GetWindow();
      if (window != nullptr && window->TakeSpaceToldByCard() == kTaxiOnGoToJail) break;
      popup_ = views.go_to_jail_notice;
      // Left up by the ride's offer with the press that declined it: that
      // press was on this notice. A third double comes with no offer, and
      // the notice shows here.
      if (popup_ != nullptr && popup_->IsShown() && popup_->IsClicked()) return true;
      break;
    }
    case kJailLeave:
      PlaySound(kReleasedSound);
      break;
    default:
      break;
  }
  if (popup_ != nullptr) popup_->Show();
  return true;
}

bool QMJailCommand::UpdateHuman() {
  Player* player = GetCurrentPlayer();
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  bool taxi = false;
  if (panel != nullptr && panel->TakeTaxiPressed()) {
    SetTaxiTaken(true);
    taxi = true;
  }
  switch (GetKind()) {
    case kJailVisit:
    case kJailEnter:
      // A pop-up that is missing (or never opened, for a computer player)
      // counts as clicked.
      return popup_ == nullptr || frame_.GetWindow() == nullptr || popup_->IsClicked() || taxi;
    default:
      return true;
  }
}

bool QMJailCommand::UpdateAI() {
  // The policy polls the decision once; its answer ends the command, so the
  // jail view closes at once and no pop-up is waited for.
  AskComputerPolicy(frame_.GetController(), *this, poll_);
  if (JailViewInterface* view = frame_.Views().jail) view->End();
  return true;
}

bool QMJailCommand::EndHuman() {
  Player* player = GetCurrentPlayer();
  PlayerView2Interface* panel = frame_.GetPanelOf(player);
  if (panel != nullptr && GetKind() == kJailEnter) panel->ShowPrisonIcon(true);
  if (panel != nullptr && GetKind() == kJailLeave) panel->ShowPrisonIcon(false);
  const bool computer = player != nullptr && player->IsComputer();
  if (computer && (GetKind() == kJailVisit || GetKind() == kJailEnter)) return true;
  HidePopup();
  if (!computer && panel != nullptr) panel->HideTaxiButton();
  return true;
}

void QMJailCommand::HidePopup() {
  if (popup_ == nullptr) return;
  // Only while the screen that showed it is live.
  if (frame_.GetWindow() != nullptr) popup_->Hide();
  popup_ = nullptr;
}
