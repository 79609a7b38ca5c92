// The rules of the local score tables and medals, without a file.
#include "engine/online/hiscore_local_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pins down how the in-memory tables and medal lists change when scores are added, users removed,
// medals awarded and tables normalised. The tests fill a fresh HiscoreLocalData through its own
// calls, or a bare HiscoreTable in the last one, and then look the result up again; Describe turns
// a table into one string so that order, score and rank are compared together. The rules that
// recur are highest score first, equal scores sharing a rank with the older row ahead, and at most
// 500 rows. Score is just the name and number pair in which the cases are written.
struct Score {
  const char* name;
  int score;
};

// With the default empty guid, rows are not taken for repeats of one another, which lets the tests
// below add many rows for one user. Pass a guid where the identity of a row matters.
HiscoreEntry Row(const char* name, int score, const char* guid = "") {
  HiscoreEntry row;
  row.name = name;
  row.score = score;
  row.guid = guid;
  return row;
}

// "name:score:rank" per row, blank-separated; "-" when the table is missing.
std::string Describe(const HiscoreLocalData& data, const char* table_name) {
  const HiscoreTable* table = data.FindTable(table_name);
  if (!table) return "-";
  // An existing table without rows gives an empty string, not the dash of a missing one; the
  // removal test depends on that difference.
  std::string out;
  for (const HiscoreEntry& row : table->rows) {
    if (!out.empty()) out += ' ';
    out += std::string(row.name.CStr()) + ":" + std::to_string(row.score) + ":" + std::to_string(row.rank);
  }
  return out;
}

TEST(HiscoreLocalDataTest, AddScoreOrdersRanksAndKeepsTheBest) {
  struct Case {
    const char* why;
    std::vector<Score> before;  // added in order without keep-best; empty: no table
    Score added;
    bool keep_best_only;
    bool changed;
    const char* after;
  } cases[] = {
      {"first score makes the table", {}, {"ann", 50}, true, true, "ann:50:1"},
      {"equal scores share a rank, the next skips", {{"ann", 100}, {"bob", 90}}, {"cid", 100}, false, true,
       "ann:100:1 cid:100:1 bob:90:3"},
      {"older equal rows stay first", {{"ann", 70}, {"bob", 70}}, {"cid", 70}, false, true,
       "ann:70:1 bob:70:1 cid:70:1"},
      {"lowest goes last", {{"ann", 70}}, {"bob", 10}, false, true, "ann:70:1 bob:10:2"},
      {"keep best: a lower second score changes nothing", {{"ann", 70}, {"bob", 60}}, {"ann", 65}, true, false,
       "ann:70:1 bob:60:2"},
      {"keep best: an equal second score changes nothing", {{"ann", 70}}, {"ann", 70}, true, false, "ann:70:1"},
      {"keep best: a higher score replaces the row and reranks", {{"bob", 80}, {"cid", 80}, {"ann", 10}},
       {"ann", 90}, true, true, "ann:90:1 bob:80:2 cid:80:2"},
      {"without keep best a user holds several rows", {{"ann", 70}}, {"ann", 65}, false, true,
       "ann:70:1 ann:65:2"},
      {"negative scores sort below zero", {{"ann", 0}}, {"bob", -5}, false, true, "ann:0:1 bob:-5:2"},
  };
  // Ranks count the rows that are strictly better, plus one: 100, 100, 90 gives 1, 1, 3. In the
  // replacing case ann climbs from rank 3 to 1 with 90, and the two rows of 80 both move from 1 to
  // 2.
  for (const Case& c : cases) {
    HiscoreLocalData data;
    for (const Score& s : c.before) data.AddScore("mode", Row(s.name, s.score), false);
    // The return value says whether the table changed, so a score turned away by keep-best must
    // give false as well as leave the rows alone.
    EXPECT_EQ(data.AddScore("mode", Row(c.added.name, c.added.score), c.keep_best_only), c.changed) << c.why;
    EXPECT_EQ(Describe(data, "mode"), c.after) << c.why;
  }
}

TEST(HiscoreLocalDataTest, AHigherScoreTakesOverTheReplacedRowsGuid) {
  HiscoreLocalData data;
  data.AddScore("mode", Row("ann", 10, "guid-old"), true);
  data.AddScore("mode", Row("ann", 20, "guid-new"), true);
  // Keep-best leaves one row for ann, with the new score of 20 under the old guid, so the row's
  // identity outlasts the better score.
  ASSERT_EQ(data.FindTable("mode")->rows.size(), 1u);
  EXPECT_STREQ(data.FindTable("mode")->rows[0].guid.CStr(), "guid-old");
  // Without keep-best the new row keeps its own guid.
  data.AddScore("mode", Row("ann", 30, "guid-3"), false);
  EXPECT_STREQ(data.FindTable("mode")->rows[0].guid.CStr(), "guid-3");
  // A row the table holds already, made again by a later save, is not
  // counted twice, whatever its score.
  for (int score : {30, 40, 5}) {
    // The guid alone decides here: even 40, which would beat the row's 30, neither updates it nor
    // adds another. Keep-best is off, so that rule is not what stops it.
    EXPECT_FALSE(data.AddScore("mode", Row("ann", score, "guid-3"), false)) << score;
    EXPECT_EQ(Describe(data, "mode"), "ann:30:1 ann:20:2") << score;
  }
}

TEST(HiscoreLocalDataTest, AFullTableHoldsFiveHundredRows) {
  struct Case {
    const char* why;
    int added;
    bool changed;
    int first;
    int last;
  } cases[] = {
      {"the 501st score lower than all is not added", 0, false, 1000, 501},
      {"a score equal to the lowest is not added either", 501, false, 1000, 501},
      {"a higher one drops the lowest row", 2000, true, 2000, 502},
      {"one in the middle drops the lowest row", 750, true, 1000, 502},
  };
  for (const Case& c : cases) {
    HiscoreLocalData data;
    // Fills the table exactly, with one row for each score from 1000 down to 501.
    for (int score = 1000; score > 500; --score) data.AddScore("mode", Row("u", score), false);
    ASSERT_EQ(data.FindTable("mode")->rows.size(), 500u);
    // A newcomer goes behind older rows of the same score, so another 501 would land in place 501
    // and is cut, which counts as no change. A 750 goes in behind the old 750 and pushes the 501
    // out, leaving 502 last at rank 500.
    EXPECT_EQ(data.AddScore("mode", Row("new", c.added), false), c.changed) << c.why;
    const std::vector<HiscoreEntry>& rows = data.FindTable("mode")->rows;
    ASSERT_EQ(rows.size(), 500u) << c.why;
    EXPECT_EQ(rows.front().score, c.first) << c.why;
    EXPECT_EQ(rows.back().score, c.last) << c.why;
    EXPECT_EQ(rows.back().rank, 500) << c.why;
  }
}

TEST(HiscoreLocalDataTest, RemoveUserEmptiesOrThinsTablesAndDropsMedalsButNotAccounts) {
  HiscoreLocalData data;
  data.AddScore("solo", Row("ann", 5), false);
  data.AddScore("solo", Row("ann", 4), false);
  data.AddScore("mixed", Row("bob", 9), false);
  data.AddScore("mixed", Row("ann", 9), false);
  data.AddScore("mixed", Row("cid", 9), false);
  data.AddScore("mixed", Row("bob", 3), false);
  data.AddScore("other", Row("bob", 1), false);
  HiscoreMedal medal;
  medal.name = "m";
  medal.per = kMedalPerGame;
  data.AwardMedal("ann", medal);
  data.AwardMedal("bob", medal);
  data.RememberAccount("ann", "AnnOnline", "secret");

  // One call covers every table. In mixed, three rows of 9 share rank 1 and bob's 3 has rank 4;
  // without ann it must move up to 3, so ranks are worked out again after the removal.
  data.RemoveUser("ann");
  ASSERT_NE(data.FindTable("solo"), nullptr) << "an emptied table stays, with its name";
  EXPECT_EQ(Describe(data, "solo"), "");
  EXPECT_EQ(Describe(data, "mixed"), "bob:9:1 cid:9:1 bob:3:3");
  EXPECT_EQ(Describe(data, "other"), "bob:1:1");
  EXPECT_EQ(data.FindMedals("ann"), nullptr);
  EXPECT_NE(data.FindMedals("bob"), nullptr);
  EXPECT_NE(data.FindAccount("ann"), nullptr);

  // An unknown user is accepted and changes nothing in the table checked.
  data.RemoveUser("nobody");
  EXPECT_EQ(Describe(data, "mixed"), "bob:9:1 cid:9:1 bob:3:3");
}

TEST(HiscoreLocalDataTest, MedalsAreHeldOncePerGameOrOncePerScoreType) {
  struct Award {
    const char* name;
    const char* per;
    const char* mode;
    bool added;
  } awards[] = {
      {"gold", kMedalPerGame, "mode1", true},
      {"gold", kMedalPerGame, "mode2", false},  // per "game": once, whatever the mode
      {"star", kMedalPerType, "mode1", true},
      {"star", kMedalPerType, "mode2", true},  // per "type": once per score type
      {"star", kMedalPerType, "mode2", false},
      {"gold", kMedalPerType, "mode1", true},  // another per value is another medal
  };
  HiscoreLocalData data;
  // The awards build on one another, so their order matters: an entry expected to fail does so
  // because of an earlier one. What identifies a medal is its name and per value, joined by the
  // mode when it is per type.
  for (const Award& a : awards) {
    HiscoreMedal medal;
    medal.name = a.name;
    medal.per = a.per;
    medal.mode = a.mode;
    EXPECT_EQ(data.AwardMedal("ann", medal), a.added) << a.name << " " << a.per << " " << a.mode;
  }
  ASSERT_NE(data.FindMedals("ann"), nullptr);
  // Of the six awards these four are held: gold per game, star for mode1, star for mode2, and gold
  // per type for mode1.
  EXPECT_EQ(data.FindMedals("ann")->size(), 4u);
}

TEST(HiscoreLocalDataTest, NormalizeKeepsTheFirstRowsStablySortedAndReranked) {
  HiscoreTable table;
  // Scores cycle from 0 to 6, so the rows past 500 include sixes that would outrank many kept
  // rows. Their absence afterwards shows that the table is cut to its first 500 rows before it is
  // sorted.
  for (int i = 0; i < 600; ++i) table.rows.push_back(Row(i < 500 ? "kept" : "cut", i % 7));
  table.rows[3].name = "first-three";  // the first row scoring 3
  table.rows[10].name = "second-three";  // the second row scoring 3
  NormalizeHiscoreTable(table);
  ASSERT_EQ(table.rows.size(), 500u);
  for (const HiscoreEntry& row : table.rows) EXPECT_STRNE(row.name.CStr(), "cut");
  for (size_t i = 1; i < table.rows.size(); ++i) {
    ASSERT_GE(table.rows[i - 1].score, table.rows[i].score);
    // A row that ties takes the rank of the row before it; otherwise the rank is its place counted
    // from one. The 500 kept rows hold 71 sixes, so the first five stands at index 71 with rank
    // 72.
    const int expected_rank = table.rows[i].score == table.rows[i - 1].score ? table.rows[i - 1].rank
                                                                               : static_cast<int>(i + 1);
    ASSERT_EQ(table.rows[i].rank, expected_rank);
  }
  int first = -1;
  int second = -1;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    if (table.rows[i].name == TString("first-three")) first = static_cast<int>(i);
    if (table.rows[i].name == TString("second-three")) second = static_cast<int>(i);
  }
  // Both indexes start at -1, so a missing second row would fail this check too. The two rows
  // stood at 3 and 10 before sorting, and a sort that is not stable could swap them.
  EXPECT_LT(first, second) << "equal scores keep their order";
}

}  // namespace
