#pragma once
// The bookkeeping presenters: they bring the screen up to date after a
// model change (whose Apply has already run) and write its game-log line.
// A district mortgaged or released, a piece taken off or swapped for a
// bigger one, the trade-unit picture sequence, a two-second notice, and the
// end of the game (the human winner's achievements and the profiles).
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/building_piece_commands.h"
#include "game/rules/end_game_command.h"
#include "game/rules/feedback_command.h"
#include "game/rules/mortgage_command.h"
#include "game/rules/trade_unit_command.h"

class QMMortgageCommand : public MortgageCommand {
 public:
  explicit QMMortgageCommand(QMGameController* controller);
  bool UpdateHuman() override;

 private:
  PresenterFrame frame_;
};

class QMRemoveBuildingCommand : public RemoveBuildingCommand {
 public:
  static constexpr int kRemoveSounds[] = {19, 20};
  // A hazard's removal cost is its factor times this (thousands).

  explicit QMRemoveBuildingCommand(QMGameController* controller);
  bool UpdateHuman() override;

 private:
  PresenterFrame frame_;
};

class QMSwapBuildingCommand : public SwapBuildingCommand {
 public:
  static constexpr int kSwapSounds[] = {16, 17, 18, 15};
  static constexpr int kSkylineAchievement = 13;

  explicit QMSwapBuildingCommand(QMGameController* controller);
  bool BeginHuman() override;

 private:
  PresenterFrame frame_;
};

class QMTradeUnitCommand : public TradeUnitCommand {
 public:
  static constexpr int kStartSound = 73;
  static constexpr int kEndSound = 75;

  explicit QMTradeUnitCommand(QMGameController* controller);
  // Stops the sequence when the game is left with it running.
  ~QMTradeUnitCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;

 private:
  void Stop();

  PresenterFrame frame_;
  bool running_ = false;
};

class QMFeedbackCommand : public FeedbackCommand {
 public:
  static constexpr int kShownMs = 2000;

  explicit QMFeedbackCommand(QMGameController* controller);

  bool HasAIPhases() const override { return true; }
  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;
  // A computer player sees no notice; the log has its line all the same.
  bool BeginAI() override;

  // Kinds 14 and above use the lower line, the others the upper.
  static bool UsesLowerLine(int kind) { return kind >= kFeedbackNoRentMortgaged; }
  // Every kind shows but toxic waste's want of a sewage plant, which the
  // card's own line has told already.
  static bool IsShown(int kind) { return kind >= 0 && kind < kFeedbackCount && kind != kFeedbackNoSewageOwned; }

 private:
  void ShowLine(const TString& text) const;
  void WriteLine() const;

  PresenterFrame frame_;
  int remaining_ms_ = 0;
};

class QMEndGameCommand : public EndGameCommand {
 public:
  // A human winner's achievements.
  enum : int {
    kWonElimination = 0,
    kWonTimed = 1,
    kWonQuickly = 2,
    kWonWithoutTravel = 4,
    kWonWithoutMortgage = 5,
    kWonWithoutIndustry = 10,
    kWonRich = 11,
    kWonWithCash = 12,
    kWonWithoutHouses = 14,
    kWonWithSkyscrapers = 15,
  };
  static constexpr uint32_t kQuickGameMs = 1800000;
  static constexpr int kRichWorth = 99999;
  static constexpr int kCashAtHand = 49999;

  explicit QMEndGameCommand(QMGameController* controller);
  bool BeginHuman() override;

 private:
  void UnlockWinnerAchievements(Player& winner) const;

  PresenterFrame frame_;
};
