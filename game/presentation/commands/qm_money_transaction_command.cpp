/*
 * Shows a payment as notes flying between two screen points and tells it in the log. BeginHuman
 * starts the notes, or waits if the window's shared emitter is busy, then refreshes the panels and
 * writes the line; UpdateHuman starts delayed notes and ends the command once wait_state_ is
 * kPaid. OnNotesDone sets that state, except that a wage or a missing emitter sets it directly in
 * StartNotes. A null payer or payee stands for the bank, and this decides the end points, the
 * speed and the arc.
 */
#include "game/presentation/commands/qm_money_transaction_command.h"

#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Log ids of the payments.
constexpr int kLogBailPaid = 8;
constexpr int kLogWage = 13;
constexpr int kLogRentPaid = 18;
constexpr int kLogIndustryTaxPaid = 25;
constexpr int kLogRepossessedPayment = 41;
constexpr int kLogEasyMoney = 42;
constexpr int kLogGraffiti = 44;
constexpr int kLogToxicWaste = 47;
constexpr int kLogMoneyPaid = 48;
constexpr int kLogMoneyReceived = 49;
constexpr int kLogCongestionCharge = 51;
constexpr int kLogDebt = 72;
constexpr int kLogOutOfDebt = 73;
constexpr int kLogDebtPaid = 80;
constexpr int kLogBankruptLeftover = 81;
constexpr int kLogDebtOfIt = 83;

// Note speeds (pixels per second) and arcs.
constexpr int32_t kSpeedToBank = 100;
// Used for a wage without a payee, whose notes fly towards Go instead of from it.
constexpr int32_t kSpeedWageToBank = 200;
constexpr int32_t kSpeedBetweenPlayers = 500;
constexpr int32_t kSpeedWage = 400;
constexpr int32_t kSpeedFromBank = 100;
// The bank has no panel, so its end of the flight is a point 50 pixels above the player's money
// anchor; wages use a point 20 pixels right of Go's space instead.
const TVec2 kAboveOffset{0.0f, -50.0f};
const TVec2 kGoOffset{20.0f, 0.0f};

TVec2 ToVec(const TPoint& point) { return TVec2(static_cast<float>(point.x), static_cast<float>(point.y)); }

}  // namespace

QMMoneyTransactionCommand::QMMoneyTransactionCommand(QMGameController* controller)
    : MoneyTransactionCommand(controller), frame_(controller) {}

QMMoneyTransactionCommand::~QMMoneyTransactionCommand() { LeaveEmitter(); }

MoneyAnimationEmitter* QMMoneyTransactionCommand::Emitter() const {
  GameWindow* window = frame_.GetWindow();
  return window ? &window->GetMoneyEmitter() : nullptr;
}

// The emitter outlasts this command and keeps a plain pointer to its listener, so the slot is
// cleared, but only if nobody else has taken it since.
void QMMoneyTransactionCommand::LeaveEmitter() const {
  MoneyAnimationEmitter* emitter = Emitter();
  if (emitter != nullptr && emitter->GetListener() == this) emitter->SetListener(nullptr);
}

bool QMMoneyTransactionCommand::BeginHuman() {
  MoneyAnimationEmitter* emitter = Emitter();
  if (emitter != nullptr && emitter->GetState() != MoneyAnimationEmitter::kIdle) {
    wait_state_ = kWaitingForEmitter;
  } else {
    StartNotes();
  }
  if (GameWindow* window = frame_.GetWindow()) window->RefreshPlayerViews();
  // Written at once, even when the notes still have to wait for the emitter.
  WriteLine();
  return true;
}

void QMMoneyTransactionCommand::StartNotes() {
  MoneyAnimationEmitter* emitter = Emitter();
  // Without a window there is no emitter and no OnNotesDone to come, so the payment counts as
  // shown.
  if (emitter == nullptr) {
    wait_state_ = kPaid;
    return;
  }
  Player* payer = frame_.FindPlayer(GetPayer());
  Player* payee = frame_.FindPlayer(GetPayee());
  BoardViewInterface* board = frame_.GetBoard();
  const TVec2 go_point = (board ? board->GetDistrictScreenPosition(0) : kScreenCentre) + kGoOffset;
  TVec2 source = kScreenCentre;
  TVec2 target = kScreenCentre;
  PlayerView2Interface* source_panel = nullptr;
  PlayerView2Interface* target_panel = nullptr;
  int32_t speed = kSpeedToBank;
  if (payer != nullptr) {
    source_panel = frame_.GetPanelOf(payer);
    if (source_panel != nullptr) source = ToVec(source_panel->GetMoneyAnchor());
  }
  if (payee == nullptr) {
    if (GetKind() == kPayWage) {
      target = go_point;
      speed = kSpeedWageToBank;
    } else {
      // A panel anchored at (100, 500) sends its notes up to (100, 450); without a payer's panel
      // they go from the screen's centre (400, 300) to (400, 250).
      target = source + kAboveOffset;
    }
  } else {
    target_panel = frame_.GetPanelOf(payee);
    if (target_panel != nullptr) target = ToVec(target_panel->GetMoneyAnchor());
    if (payer != nullptr) {
      emitter->SetArc(0, 20);
      speed = kSpeedBetweenPlayers;
    } else if (GetKind() == kPayWage) {
      source = go_point;
      emitter->SetArc(10, 40);
      speed = kSpeedWage;
    } else {
      // The reverse of paying the bank: the notes start 50 pixels above the payee's anchor and
      // come down to it.
      source = target + kAboveOffset;
      speed = kSpeedFromBank;
    }
  }
  emitter->Start(source_panel, target_panel, GetAmount(), kNoteIntervalMs, source, target, speed,
                 GetKind() == kPayCreditor ? MoneyAnimationEmitter::kModeKeepSourceCash : 0);
  emitter->SetListener(this);
  // A wage is marked as paid while its notes are still in the air, so the next update ends the
  // command and EndHuman gives up the listener slot before they arrive.
  wait_state_ = GetKind() == kPayWage ? kPaid : kNotesFlying;
}

// The line of what the payee received (Apply has lowered the amount to
// what the payer held), and the debt a payer short of money owes for the
// rest. A purchase, a deal's money, a mortgage's repayment and a removal
// are told, at their full sum, by the steps that asked for them: a debt
// then says it is part of that sum.
void QMMoneyTransactionCommand::WriteLine() const {
  Player* payer = frame_.FindPlayer(GetPayer());
  Player* payee = frame_.FindPlayer(GetPayee());
  const int paid = GetAmount();
  // What the payer could not cover: asked for 200 and holding 150, the line says 150 was paid and
  // the debt line below names 50.
  const int owed = GetAsked() - paid;
  int debt_line = kLogDebt;
  switch (GetKind()) {
    case kPayRent:
      frame_.WriteLogLine(kLogRentPaid, payer, {paid, payee});
      break;
    case kPayWage:
      frame_.WriteLogLine(kLogWage, payee, {paid});
      break;
    case kPayIndustryTax:
      frame_.WriteLogLine(kLogIndustryTaxPaid, payer, {paid});
      break;
    case kPayJailBail:
      frame_.WriteLogLine(kLogBailPaid, payer, {paid});
      break;
    case kPayCreditor:
      frame_.WriteLogLine(kLogDebtPaid, payer, {paid, payee});
      // The claim is read after the payment has been applied, so a value of 0 means this payment
      // cleared the debt. The return skips the debt line, because the remaining claim is already
      // known and is no new debt.
      if (payer != nullptr && payer->GetData()->creditor_claim() <= 0) frame_.WriteLogLine(kLogOutOfDebt, payer);
      return;
    case kPayBankruptLeftover:
      frame_.WriteLogLine(kLogBankruptLeftover, payer, {paid, payee});
      break;
    case kPayCongestionCard:
      // The order of the values differs from line to line and belongs to the line's id: here the
      // payee comes before the sum, for rent the sum comes first.
      frame_.WriteLogLine(kLogCongestionCharge, payer, {payee, paid});
      break;
    case kPayEasyMoneyCard:
      frame_.WriteLogLine(kLogEasyMoney, payee, {payer, paid});
      break;
    case kPayFreeBuildCard:
      frame_.WriteLogLine(kLogMoneyReceived, payee, {paid, payer});
      break;
    case kPayGraffitiCard:
      frame_.WriteLogLine(kLogGraffiti, payer, {paid});
      break;
    case kPayRepossessedCard:
      frame_.WriteLogLine(kLogRepossessedPayment, payer, {paid, payee});
      break;
    case kPayToxicWasteCard:
      frame_.WriteLogLine(kLogToxicWaste, payer, {paid});
      break;
    case kPayBudgetDayCard:
    case kPayInheritanceCard:
      frame_.WriteLogLine(kLogMoneyPaid, payer, {paid, payee});
      break;
    default:
      debt_line = kLogDebtOfIt;
      break;
  }
  // Only a player can owe: when the bank pays, payer is null and no debt is written.
  if (payer != nullptr && owed > 0) frame_.WriteLogLine(debt_line, payer, {owed, payee});
}

bool QMMoneyTransactionCommand::UpdateHuman() {
  // Requested on every update until the command ends, and for the current player's token,
  // whichever player is the payer.
  if (GetKind() == kPayRent || GetKind() == kPayIndustryTax) {
    Player* current = GetCurrentPlayer();
    BoardViewInterface* board = frame_.GetBoard();
    if (current != nullptr && board != nullptr) {
      board->PlayPlayerMoverAnimation(current->GetIndex(), BoardViewInterface::kMoverSad);
    }
  }
  if (wait_state_ == kWaitingForEmitter) {
    MoneyAnimationEmitter* emitter = Emitter();
    // StartNotes may set kPaid itself, for a wage or without an emitter, and the check below then
    // ends the command in this same update.
    if (emitter == nullptr || emitter->GetState() == MoneyAnimationEmitter::kIdle) StartNotes();
  }
  if (wait_state_ != kPaid) return false;
  wait_state_ = kIdle;
  return true;
}

bool QMMoneyTransactionCommand::EndHuman() {
  LeaveEmitter();
  return true;
}
