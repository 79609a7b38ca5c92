// Where the screen's questions and the simulator's part: every question
// counts, one with a single answer too, but a space's notice with a single
// press, which either side may show alone.
#include "game/presentation/tests/humanplay/seat_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SeatQuestions, EveryQuestionButASpacesNoticeWithOnePressIsCompared) {
  const SeatQuestion rent_pay{"rent", {"pay"}};
  const SeatQuestion rent_choice{"rent", {"pay", "deal"}};
  const SeatQuestion chance_taxi{"taxi offer 4", {"no taxi"}};
  const SeatQuestion go_notice{"taxi offer 0", {"no taxi"}};
  const SeatQuestion go_notice_taxi{"taxi offer 0", {"no taxi", "taxi"}};
  const SeatQuestion jail_notice{"jail notice 1", {"no taxi"}};
  const struct {
    const char* name;
    std::vector<SeatQuestion> screen, simulated;
    bool parted;
  } cases[] = {
      {"the same", {rent_choice, rent_pay}, {rent_choice, rent_pay}, false},
      {"other answers", {rent_choice}, {rent_pay}, true},
      {"a question without a choice on the screen alone", {chance_taxi, rent_pay}, {rent_pay}, true},
      {"a question without a choice in the simulator's game alone", {rent_choice}, {rent_pay, rent_choice}, true},
      {"a notice told by a card", {rent_pay}, {go_notice, jail_notice, rent_pay}, false},
      {"a notice shown", {go_notice, rent_pay}, {rent_pay}, false},
      {"a notice with a taxi to take", {rent_pay}, {go_notice_taxi, rent_pay}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuestionsParting(c.screen, c.simulated, false) != "", c.parted) << c.name;
  }
  EXPECT_TRUE(IsSpaceNotice(jail_notice));
  EXPECT_FALSE(IsSpaceNotice(chance_taxi));
}

}  // namespace
