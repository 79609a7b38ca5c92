#pragma once
// QMBuyChoiceCommand: a player landed on an unowned district: buy it, send
// it to auction or take the taxi. A human answers on the buy pop-up (the
// district card beside it, a purchase beyond the cash confirmed in the
// generic dialog); a computer player's decision answers through the
// controller's policy.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/choice_commands.h"
#include "game/rules/choice_policy.h"
#include "game/view_interfaces/dialog_interfaces.h"

class QMGameController;

class QMBuyChoiceCommand : public BuyChoiceCommand, public GenericDialogListener {
 public:
  // Wait states.
  static constexpr int kNew = 0;
  static constexpr int kConfirming = 1;
  static constexpr int kWaitingForButton = 2;
  static constexpr int kDecided = 3;
  // The pop-up's buttons in the button buffer.
  static constexpr int kBuyButton = 5;
  static constexpr int kAuctionButton = 6;
  static constexpr int kLogLandDistrict = 14;
  static constexpr int kLogBuy = 15;

  explicit QMBuyChoiceCommand(QMGameController* controller);
  ~QMBuyChoiceCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  bool BeginAI() override;
  bool UpdateAI() override;
  bool HasAIPhases() const override { return true; }

  // 0 buys, 1 goes back to the pop-up.
  void OnDialogResult(int button) override;

  int GetWaitState() const { return wait_state_; }

 private:
  // The mover's joy and the log line of a purchase.
  void ShowPurchase() const;
  void Purchase();
  // The pop-up, the card, the taxi button and the dialog's listener go.
  void Hide();

  PresenterFrame frame_;
  ChoicePoll poll_;
  int wait_state_ = kNew;
  bool hidden_ = false;
};
