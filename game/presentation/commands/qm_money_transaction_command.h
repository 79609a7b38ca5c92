#pragma once
// QMMoneyTransactionCommand: a payment between players or with the bank.
// Bank notes fly from the payer's panel to the payee's with the game
// window's money emitter (waiting while an earlier payment's notes still
// fly), the panels are refreshed, the log says what was paid (and what a
// payer short of money now owes), and the paying token sulks while rent or
// industry tax is paid. A wage does not wait for its notes. No computer
// phases.
#include "game/presentation/commands/presenter_frame.h"
#include "game/presentation/money_animation_emitter.h"
#include "game/rules/money_transaction_command.h"

class QMMoneyTransactionCommand : public MoneyTransactionCommand, public MoneyAnimationListener {
 public:
  // Wait states.
  static constexpr int kIdle = 0;
  static constexpr int kWaitingForEmitter = 1;
  static constexpr int kNotesFlying = 2;
  static constexpr int kPaid = 3;
  static constexpr int kNoteIntervalMs = 150;
  // Where notes start or end without a panel: the screen's centre.
  static inline const TVec2 kScreenCentre{400.0f, 300.0f};

  explicit QMMoneyTransactionCommand(QMGameController* controller);
  // Leaves the emitter's listener slot.
  ~QMMoneyTransactionCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;

  void OnNoteEmitted(const TSpritePtr&) override {}
  void OnNoteArrived(const TSpritePtr&) override {}
  void OnNotesDone() override { wait_state_ = kPaid; }

  int GetWaitState() const { return wait_state_; }

 private:
  MoneyAnimationEmitter* Emitter() const;
  void StartNotes();
  void WriteLine() const;
  void LeaveEmitter() const;

  PresenterFrame frame_;
  int wait_state_ = kIdle;
};
