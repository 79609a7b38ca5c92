#pragma once
// The questions a state puts to the current player with a set of offered
// answers: buy or auction, how to settle rent, how to leave jail, how to meet
// the industry tax, which action next. Apply changes nothing; the
// presentation (or the headless policy) writes one of the offered bits into
// the result before the command finishes, and the state reads it.
#include <cstdint>
#include <map>
#include <string>

#include "game/rules/game_command.h"

class District;

// Answers of the buy question.
enum BuyChoiceResult : int {
  kBuyNoAnswer = -1,
  kBuyDistrict = 0,
  kBuySendToAuction = 1,
  kBuyTakeTaxi = 2,
};

// Bits of the rent question.
inline constexpr int kRentPay = 1;
inline constexpr int kRentDeal = 2;
inline constexpr int kRentDodgeCard = 4;
inline constexpr int kRentTaxi = 8;

// Bits of the jail question.
inline constexpr int kJailPayBail = 1;
inline constexpr int kJailThrowDice = 2;
inline constexpr int kJailUseCard = 4;

// Bits of the industry-tax question.
inline constexpr int kTaxPay = 1;
inline constexpr int kTaxDodgeCard = 2;
inline constexpr int kTaxTaxi = 4;

// ViewActionCode bits: the actions of a turn (also the allowed-action mask).
enum ViewActionCode : uint32_t {
  kActionBankrupt = 2,
  kActionClearHazard = 4,
  kActionMortgage = 8,
  kActionRailroad = 16,
  kActionDeal = 32,
  kActionDiceRoll = 64,
  kActionBuild = 128,
  kActionBuildSpecial = 256,
  kActionTaxi = 512,
  kActionDone = 1024,
  kActionIntervention = 2048,
  kActionEndIntervention = 4096,
};

// A question with offered bits and one answer.
class OfferedChoiceCommand : public GameCommand {
 public:
  OfferedChoiceCommand(KestraneController* controller, int offered);
  ~OfferedChoiceCommand() override;

  void Apply() override;

  int GetOffered() const { return offered_; }
  void SetOffered(int offered) { offered_ = offered; }
  bool IsOffered(int bit) const { return (offered_ & bit) != 0; }
  int GetResult() const { return result_; }
  void SetResult(int result) { result_ = result; }

 private:
  int result_ = 0;
  int offered_ = 0;
};

class BuyChoiceCommand : public GameCommand {
 public:
  explicit BuyChoiceCommand(KestraneController* controller);
  ~BuyChoiceCommand() override;

  std::string ToString() const override;
  void Apply() override;

  // The district at the current player's board position.
  District* GetDistrict() const;
  int GetResult() const { return result_; }
  void SetResult(int result) { result_ = result; }

 private:
  int result_ = kBuyNoAnswer;
};

class RentChoiceCommand : public OfferedChoiceCommand {
 public:
  RentChoiceCommand(KestraneController* controller, int offered);
  ~RentChoiceCommand() override;
  std::string ToString() const override;
  // The district at the current player's board position.
  District* GetDistrict() const;
};

class JailChoiceCommand : public OfferedChoiceCommand {
 public:
  JailChoiceCommand(KestraneController* controller, int offered);
  ~JailChoiceCommand() override;
  std::string ToString() const override;
};

class IndustryTaxCommand : public OfferedChoiceCommand {
 public:
  IndustryTaxCommand(KestraneController* controller, int offered);
  ~IndustryTaxCommand() override;
  std::string ToString() const override;
};

// The turn's action: the offered bits are ViewActionCode bits.
class DefaultChoiceCommand : public OfferedChoiceCommand {
 public:
  DefaultChoiceCommand(KestraneController* controller, uint32_t allowed_actions);
  ~DefaultChoiceCommand() override;
  std::string ToString() const override;
};

// A menu of actions by text key; no rule state posts it.
class ChooseActionCommand : public GameCommand {
 public:
  ChooseActionCommand(KestraneController* controller, std::map<std::string, std::string> actions);
  ~ChooseActionCommand() override;

  std::string ToString() const override;
  void Apply() override;

  const std::map<std::string, std::string>& GetActions() const { return actions_; }
  const std::string& GetTitle() const { return title_; }
  const std::string& GetChosen() const { return chosen_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetChosen(std::string chosen) { chosen_ = std::move(chosen); }

 private:
  std::string title_;
  std::string chosen_;
  std::map<std::string, std::string> actions_;
};
