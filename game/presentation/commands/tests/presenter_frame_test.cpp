// The frame every presenter shares: the player lookup, the log line, the
// views of the live screen only.
#include "game/presentation/commands/presenter_frame.h"

#include "engine/foundation/string_table.h"
#include "game/presentation/commands/tests/presenter_fixture.h"

namespace {

// Three seats make 0 to 2 the valid indexes, so the cases step over both ends: -2 and -1 below, 3
// and 4 above, each of which must give null.
TEST_F(PresenterTest, PlayerLookupTreatsTheBankAndOutOfRangeAsNobody) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
  const PresenterFrame frame(controller_);
  const std::pair<int, bool> cases[] = {{-2, false}, {-1, false}, {0, true}, {2, true}, {3, false}, {4, false}};
  for (auto [index, found] : cases) {
    Player* player = frame.FindPlayer(index);
    EXPECT_EQ(player != nullptr, found) << index;
    // A failed EXPECT does not stop the test, so the null check keeps GetIndex from being called
    // on nobody.
    if (player != nullptr) {
      EXPECT_EQ(player->GetIndex(), index);
    }
  }
}

TEST_F(PresenterTest, LogLineGoesToTheSavedHistoryAndTheOpenLog) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer});
  const PresenterFrame frame(controller_);
  // OpenGame clears the call log but not the saved history, so lines are counted from here.
  const size_t before = History().size();
  // Numbers are written as they are, a player as p and its index, a district as d and its id:
  // event 4 by seat 1 becomes "4 p1 3 6 d2 p0".
  frame.WriteLogLine(4, P(1), {3, 6, model_->GetDistrictById(2), P(0)});
  // An ASSERT, because back() on an empty vector would be undefined.
  ASSERT_EQ(History().size(), before + 1);
  EXPECT_EQ(History().back(), "4 p1 3 6 d2 p0");
  EXPECT_EQ(views_.history.lines, std::vector<std::string>{"4 p1 3 6 d2 p0"});

  // Without a history dialog nothing is written anywhere.
  screen_->GetViews().history = nullptr;
  frame.WriteLogLine(3, P(0), {7});
  // Still one more than at the start: the second call added nothing to the saved history either.
  EXPECT_EQ(History().size(), before + 1);
}

TEST_F(PresenterTest, AClosedScreenGivesNoViews) {
  OpenGame({SeatKind::kComputer, SeatKind::kComputer});
  // Made while the screen is open and kept across CloseGame, so the frame must not go on handing
  // out views it gave earlier.
  const PresenterFrame frame(controller_);
  EXPECT_EQ(frame.GetWindow(), screen_);
  EXPECT_EQ(frame.Views().action_bar, &views_.action_bar);
  screen_->CloseGame();
  EXPECT_EQ(frame.GetWindow(), nullptr);
  EXPECT_EQ(frame.Views().action_bar, nullptr);
  EXPECT_EQ(frame.GetPanel(0), nullptr);
  // With no views left, both calls must simply return. The recording views belong to the fixture,
  // so their lines can still be read after the close.
  frame.WriteLogLine(3, P(0), {7});
  frame.ShowLowerNotice();
  EXPECT_TRUE(views_.history.lines.empty());
}

// Every text the presenters show or log is in the shipped string table.
TEST_F(PresenterTest, ThePresentersStringsAreShipped) {
  const char* keys[] = {
      "ui.ingame.throwdice", "ui.ingame.letsroll", "ui.ingame.playerstarts", "ui.ingame.selectplayer",
      "negbal.auction", "ui.auction.count1", "ui.auction.count2", "ui.auction.count3", "ui.auction.done",
      "send.deal.generous", "send.deal.fair", "send.deal.cheap", "receive.deal.good", "receive.deal.poor",
      // The log lines' texts.
      "log.roll", "log.double", "log.doublejail", "log.injaildouble", "log.injailnodouble",
      "log.injailnodoublebail", "log.wage", "log.landdistrict", "log.landdistrictbuy", "log.landdistrictauction",
      "log.landdistrictauctionwin", "log.landplanpermbuild", "log.landdodgerent", "log.chancefreebuild",
      "log.railroadbuild", "log.chancetaxdodge", "log.chancetaxi", "log.chanceoutofjail", "log.build",
      "log.buildspecial", "log.dealoffer", "log.dealaccept", "log.dealcounter", "log.dealrefuse", "log.dealdistrict",
      "log.negativebalance", "log.resign", "log.bankruptcybank",
  };
  for (const char* key : keys) {
    // Compares the characters, not the pointers; the "x" is only a filler argument.
    EXPECT_STRNE(PresenterFrame::Text(key, TString("x")).CStr(), kMissingString) << key;
  }
}

}  // namespace
