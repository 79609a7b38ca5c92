// Reading the service's answers: refusals and their messages, score rows,
// categories, and the caller's own row of the global table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/hiscore_test_support.h"

namespace hiscore_test {
namespace {

// Feeds literal XML answers straight to the client's parsing methods, with no server involved, and
// checks what the client then reports through its getters. SetUp gives each test a new client for
// user "ann" and score type "mode1", and the search for the user's own global row depends on both
// settings. Several answers go through the same client in turn, so the tests also show what a
// later answer does to the rows and categories an earlier one left.
class QmHiscoresAnswersTest : public HiscoreFolderTest {
 protected:
  void SetUp() override {
    HiscoreFolderTest::SetUp();
    client_ = std::make_unique<TQmHiscores>(true);
    client_->SetParameter(kHiscoreParameterUserName, "ann");
    client_->SetParameter(kHiscoreParameterScoreType, "mode1");
  }
  std::unique_ptr<TQmHiscores> client_;
};

TEST_F(QmHiscoresAnswersTest, CheckAnswerRefusesMessagesAndProtocolErrors) {
  struct Case {
    const char* why;
    const char* answer;
    bool verbose;
    bool accepted;
    const char* trace;  // expected in the log; empty for none
  } cases[] = {
      {"a bare root", "<hiscore></hiscore>", false, true, ""},
      {"declaration and other children", "<?xml version=\"1.0\"?><hiscore><score/></hiscore>", false, true, ""},
      {"no root", "<other/>", false, false, "HiScore XML parsing error!"},
      {"not XML", "Internal Server Error", false, false, "HiScore XML parsing error!"},
      {"empty", "", false, false, "HiScore XML parsing error!"},
      {"a message", "<hiscore><message>Try later</message></hiscore>", false, false,
       "HiScore User Message: Try later"},
      {"a protocol error", "<hiscore><protocolError>bad field</protocolError></hiscore>", false, false,
       "HiScore Protocol Error: bad field"},
      {"a format in a message is text", "<hiscore><message>%s%n%s</message></hiscore>", false, false,
       "HiScore User Message: %s%n%s"},
  };
  for (const Case& c : cases) {
    // Every case runs with the setting at 0, so the refusal lines have to reach the log without
    // verbose output.
    SetConfig("hiscoreverbose", c.verbose ? "1" : "0");
    // Three cases expect the same parsing error line. Without a fresh log for each, the second and
    // third could pass on the line the first one left.
    StartLog();
    EXPECT_EQ(client_->CheckAnswer(c.answer), c.accepted) << c.why;
    if (c.trace[0]) {
      EXPECT_NE(Log().find(c.trace), std::string::npos) << c.why << "\n" << Log();
    } else {
      // The prefix is common to the parsing, message and protocol lines, so one search shows that
      // an accepted answer logged none of them.
      EXPECT_EQ(Log().find("HiScore"), std::string::npos) << c.why << "\n" << Log();
    }
  }
}

TEST_F(QmHiscoresAnswersTest, ScoresFillTheGlobalTableAndMarkTheAccountRow) {
  // The rows differ on purpose: one with every field, two that both claim the account, one of them
  // with a score too large for an int, and one with no attributes at all, which still counts as a
  // row.
  const std::string answer =
      "<hiscore><scores>"
      "<score name=\"Top\" data=\"d\" serverData=\"s\" ver=\"2\" guid=\"g1\" anonymous=\"true\" score=\"900\" "
      "rank=\"1\"/>"
      "<score name=\"Ann\" guid=\"g2\" anonymous=\"false\" score=\"800\" rank=\"2\" account=\"true\"/>"
      "<score name=\"Ann2\" score=\"99999999999\" account=\"true\"/>"
      "<score/>"
      "</scores></hiscore>";
  ASSERT_TRUE(client_->ParseScores(answer));
  const std::vector<HiscoreEntry>& rows = client_->global_table().rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_STREQ(rows[0].game_data.CStr(), "d");
  EXPECT_STREQ(rows[0].server_data.CStr(), "s");
  EXPECT_STREQ(rows[0].version.CStr(), "2");
  EXPECT_TRUE(rows[0].anonymous);
  EXPECT_FALSE(rows[1].anonymous);
  // 99999999999 does not fit a 32-bit int; it is held at the largest value instead of wrapping to
  // some other number.
  EXPECT_EQ(rows[2].score, 2147483647);
  EXPECT_EQ(rows[3].score, 0) << "a missing number reads as 0";
  // Rows 1 and 2 both carry account="true"; the lower index wins, counted from 0.
  EXPECT_EQ(client_->own_global_row(), 1) << "the first account row";
  EXPECT_EQ(client_->GetTableCount(false), 4);
  int score = 0;
  // Kind 1 asks for the user's row in the global table, here row 1 with 800. Outputs the caller
  // does not want are passed as null.
  ASSERT_TRUE(client_->GetUserScore(1, &score, nullptr, nullptr, 0));
  EXPECT_EQ(score, 800);

  struct Case {
    const char* why;
    const char* answer;
    bool parsed;
    int rows;
  } cases[] = {
      {"an empty scores element", "<hiscore><scores></scores></hiscore>", true, 0},
      {"no scores element", "<hiscore></hiscore>", false, 0},
      {"refused", "<hiscore><message>no</message><scores><score/></scores></hiscore>", false, 0},
  };
  // The client still holds the four rows from above when this loop starts. Zero rows and an own
  // row of -1 after the first case show that a parse clears the old table, and the refused case
  // shows that its score row is not taken in.
  for (const Case& c : cases) {
    EXPECT_EQ(client_->ParseScores(c.answer), c.parsed) << c.why;
    EXPECT_EQ(client_->GetTableCount(false), c.rows) << c.why;
    EXPECT_EQ(client_->own_global_row(), -1) << c.why;
  }
}

TEST_F(QmHiscoresAnswersTest, TablesBecomeCategories) {
  // The unknown element between the two tables takes up no index, so "Today" is category 1, not 2.
  ASSERT_TRUE(client_->ParseTables(
      "<hiscore><tables><table table=\"t1\" name=\"All time\"/><other/><table table=\"t2\" name=\"Today\"/>"
      "</tables></hiscore>"));
  EXPECT_EQ(client_->GetCategoryCount(), 2);
  char name[16];
  ASSERT_TRUE(client_->GetCategoryName(1, name, sizeof name));
  EXPECT_STREQ(name, "Today");
  // Index 2 equals the count and is the first one past the end.
  EXPECT_FALSE(client_->GetCategoryName(2, name, sizeof name));
  EXPECT_FALSE(client_->GetCategoryName(-1, name, sizeof name));
  EXPECT_FALSE(client_->GetCategoryName(0, nullptr, 16));

  EXPECT_TRUE(client_->ParseTables("<hiscore><tables/></hiscore>")) << "no categories is an answer";
  EXPECT_EQ(client_->GetCategoryCount(), 0);
  EXPECT_FALSE(client_->GetCategoryName(0, name, sizeof name));
  // A missing tables element is a failure, unlike the empty one above; a protocol error also fails
  // the parse although a tables element follows it.
  EXPECT_FALSE(client_->ParseTables("<hiscore></hiscore>"));
  EXPECT_FALSE(client_->ParseTables("<hiscore><protocolError>x</protocolError><tables/></hiscore>"));
}

// Without an account row the user's global row is found by name and by a
// guid that one of the user's local scores shares.
TEST_F(QmHiscoresAnswersTest, TheOwnGlobalRowIsMatchedByNameAndGuid) {
  // With false as the second argument both scores of the same user stay as separate rows, sorted
  // best first: row 0 holds 500 and row 1 holds 300, each with its own guid.
  client_->AddScore(500, false, nullptr);
  client_->AddScore(300, false, nullptr);
  const HiscoreTable& local = *client_->local_data().FindTable("mode1");
  const std::string best = local.rows[0].guid.CStr();
  const std::string second = local.rows[1].guid.CStr();
  // Builds two global rows with the same guid. The first, named "x" with 999, is a decoy: a search
  // by guid alone would return 999 instead of the score under the wanted name.
  auto answer = [](const std::string& name, const std::string& guid, int score) {
    return "<hiscore><scores><score name=\"x\" guid=\"" + guid + "\" score=\"999\"/><score name=\"" + name +
           "\" guid=\"" + guid + "\" score=\"" + std::to_string(score) + "\"/></scores></hiscore>";
  };
  struct Case {
    const char* why;
    std::string answer;
    int score;  // the row found, -1 for none
  } cases[] = {
      {"name and guid of the best local row", answer("ann", best, 500), 500},
      {"guid of a lower local row, scored as sent", answer("ann", second, 300), 300},
      {"a global score above every local one with that guid", answer("ann", second, 600), -1},
      {"another name", answer("bob", best, 500), -1},
      {"a guid no local row has", answer("ann", "nope", 500), -1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(client_->ParseScores(c.answer)) << c.why;
    int score = -1;
    const bool found = client_->GetUserScore(1, &score, nullptr, nullptr, 0);
    // A failed call counts as -1 whatever it leaves in score. The 600 case gives -1 because the
    // local row with that guid holds only 300.
    EXPECT_EQ(found ? score : -1, c.score) << c.why;
  }
  // Without a local table in the current score type nothing is found.
  ASSERT_TRUE(client_->ParseScores(answer("ann", best, 500)));
  client_->SetParameter(kHiscoreParameterScoreType, "mode2");
  EXPECT_FALSE(client_->GetUserScore(1, nullptr, nullptr, nullptr, 0));
}

}  // namespace
}  // namespace hiscore_test
