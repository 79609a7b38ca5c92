#pragma once
// QMDistrictTransactionCommand: a district changed hands. It writes the
// card-driven log lines, brings the board up to date (the views of the
// pieces the model took away, the mortgage banner, the owner marks, the
// player panels), plays the buying effect on a purchase and, for a human
// new owner, offers the purchase hints and asks for the collector
// achievement. No computer phases.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/district_transaction_command.h"

class QMDistrictTransactionCommand : public DistrictTransactionCommand {
 public:
  static constexpr const char* kBuyingEffect = "characters/BuyingFX/buyingfx";
  // Owning a district of every colour group.
  static constexpr int kCollectorAchievement = 9;

  explicit QMDistrictTransactionCommand(QMGameController* controller);

  // The log line.
  bool BeginHuman() override;
  // The board.
  bool UpdateHuman() override;

 private:
  void UpdateBoard(District* district) const;

  PresenterFrame frame_;
};
