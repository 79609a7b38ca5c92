// The choice commands' own queries.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/rules/district.h"
#include "game/rules/model_commands.h"

namespace {

TEST(ChoiceCommandTest, DistrictChoicesThatMayBeCancelled) {
  HeadlessController controller;
  // Indexed by kind, so the entries must stay in the order of the kinds. A kind added at the end
  // without an entry here would read as false, the value C++ gives to missing elements.
  const bool may_cancel[kDistrictChoiceKindCount] = {
      true,  true,  true,  false, false, false, false,
      true,  true,  false, false, false, false, true};
  for (int kind = 0; kind < kDistrictChoiceKindCount; ++kind) {
    DistrictChoiceCommand choice(&controller, 0, kind);
    EXPECT_EQ(choice.CanCancel(), may_cancel[kind]) << "kind " << kind;
  }
  EXPECT_TRUE(SpaceChoiceCommand(&controller, 0, 0, 0).CanCancel());
}

TEST(ChoiceCommandTest, DistrictChoiceCandidatesAndChosenList) {
  HeadlessController controller;
  DistrictChoiceCommand choice(&controller, (1u << 3) | (1u << 21), kChooseMortgageDistrict);
  EXPECT_TRUE(choice.IsCandidate(3));
  EXPECT_TRUE(choice.IsCandidate(21));
  EXPECT_FALSE(choice.IsCandidate(4));
  // A negative id is a legal question and gets a plain no; it must not reach a shift, which is
  // undefined for negative counts.
  EXPECT_FALSE(choice.IsCandidate(-1));
  choice.AddChosen(21);
  choice.AddChosen(3);
  EXPECT_TRUE(choice.Contains(3));
  EXPECT_FALSE(choice.Contains(4));
  // The list keeps the order of choosing, 21 before 3, and is not sorted.
  EXPECT_EQ(choice.GetChosen(), (std::vector<int>{21, 3}));
}

TEST(ChoiceCommandTest, SpaceCandidatesAcrossGoSplitIntoTwoWords) {
  uint32_t low = 0;
  uint32_t high = 0;
  SpaceChoiceCommand::MakeCandidateMasks({38, 39, 0, 1, 2, 40, -1}, &low, &high);
  // 38 - 32 = 6 and 39 - 32 = 7 in the high word, while 0, 1 and 2 keep their own numbers in the
  // low one. 40 and -1 leave no bit.
  EXPECT_EQ(high, (1u << 6) | (1u << 7));
  EXPECT_EQ(low, 0b111u);
  HeadlessController controller;
  SpaceChoiceCommand choice(&controller, low, high, 0);
  for (int position : {38, 39, 0, 1, 2}) EXPECT_TRUE(choice.IsCandidate(position)) << position;
  // 31 and 32 lie on either side of the split between the words, 37 is just below a candidate, and
  // 40 is past the board.
  for (int position : {3, 31, 32, 37, 40}) EXPECT_FALSE(choice.IsCandidate(position)) << position;
}

TEST(ChoiceCommandTest, BuyAndRentAskAboutTheDistrictUnderThePlayer) {
  HeadlessController controller;
  controller.SetModel(MakeFlowGame(2), false);
  District* district = controller.GetModel()->GetDistrictById(9);
  controller.GetModel()->GetPlayer(0)->GetData()->set_board_position(
      static_cast<uint32_t>(district->GetPosition()));
  BuyChoiceCommand buy(&controller);
  EXPECT_EQ(buy.GetDistrict(), district);
  EXPECT_EQ(buy.GetResult(), kBuyNoAnswer);
  RentChoiceCommand rent(&controller, kRentPay | kRentDeal);
  EXPECT_EQ(rent.GetDistrict(), district);
  EXPECT_TRUE(rent.IsOffered(kRentDeal));
  EXPECT_FALSE(rent.IsOffered(kRentDodgeCard));

  controller.GetModel()->GetPlayer(0)->GetData()->set_board_position(0);  // Go
  // The same command now answers null: it looks up the space at each call, not when created, so a
  // caller must expect null off a district.
  EXPECT_EQ(buy.GetDistrict(), nullptr);
}

}  // namespace
