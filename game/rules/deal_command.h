#pragma once
// A deal of the current player with a partner. Apply changes nothing: the
// presentation (or the headless policy) runs the deal and ends it with
// exactly one of CancelDeal and ConcludeDeal; the deal state then carries
// out whatever the transaction cart holds.
#include "game/rules/game_command.h"

class DealCommand : public GameCommand {
 public:
  explicit DealCommand(KestraneController* controller);
  ~DealCommand() override;

  // The deal was cancelled or refused: the cart is emptied.
  virtual void CancelDeal();
  // Both sides accepted; the cart already holds both sides' items.
  virtual void ConcludeDeal();

  void SetEmergency(bool emergency) { emergency_ = emergency; }
  bool IsEmergency() const { return emergency_; }
  void SetPartner(Player* partner) { partner_ = partner; }
  Player* GetPartner() const { return partner_; }
  Player* GetCurrentPlayer() const { return GameCommand::GetCurrentPlayer(); }
  // Set when the deal closed without agreement.
  bool GetNoAgreement() const { return no_agreement_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  Player* partner_ = nullptr;
  bool no_agreement_ = false;
  bool emergency_ = false;
};
