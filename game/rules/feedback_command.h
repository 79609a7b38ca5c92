/*
 * Defines the feedback ids, the lookup of their text keys and the command that carries one id to
 * whoever reads it.
 */
#pragma once
// A message a rule state shows the player; it changes nothing.
#include "game/rules/game_command.h"

// The values run from 0 without gaps because they index the key table. A new id goes at the end,
// together with its key and a higher kFeedbackCount.
enum FeedbackId : int {
  kFeedbackNoUnowned = 0,
  kFeedbackNoBonusHazard = 1,
  kFeedbackNoDistrict = 2,
  kFeedbackNoResidential = 3,
  kFeedbackNoRoomMyDistricts = 4,
  kFeedbackNoRoom = 5,
  kFeedbackNoSteal = 6,
  kFeedbackNoRailroad = 7,
  kFeedbackNoPrison = 8,
  kFeedbackNoSewage = 9,
  kFeedbackNoSewageOwned = 10,
  kFeedbackNoOpponentsBonus = 11,
  kFeedbackNoHazard = 12,
  kFeedbackNoBlock = 13,
  kFeedbackNoRentMortgaged = 14,
  kFeedbackBudgetDayReceive = 15,
  kFeedbackBudgetDayPay = 16,
  kFeedbackBudgetDayNextPays = 17,
};

inline constexpr int kFeedbackCount = 18;

// The string-table key of a feedback id; "" outside 0..17.
const char* GetFeedbackKey(int feedback_id);

class FeedbackCommand : public GameCommand {
 public:
  explicit FeedbackCommand(KestraneController* controller);
  ~FeedbackCommand() override;

  // The id is stored unchecked; one out of range shows only later, as the empty key from
  // GetFeedbackKey.
  void SetFeedbackId(int id) { feedback_id_ = id; }
  int GetFeedbackId() const { return feedback_id_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  // Until an id is set, the command reads as kFeedbackNoUnowned.
  int feedback_id_ = 0;
};
