// The game-log formatter: every id's label and pattern against a table
// whose texts show their arguments, the renderings of names, districts,
// money and building kinds, wrong argument kinds, and the shipped strings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/foundation/config.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/markup.h"
#include "game/base/log_message.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Builds string tables whose texts reveal what was put into them, runs FormatLogMessage over them
// and compares whole lines. ShowingTable gives every id a pattern of its own label and five slots,
// so a wrong label, argument or order shows in the text, and Label writes the line expected from
// it. LogMessageTest loads that table into a FakePlatform and keeps two players and two districts
// to use as arguments. The shipped-strings fixture loads the table from the assets instead, to
// check that its labels exist and its lines read well.
std::string Row(const std::string& label, const std::string& text) {
  return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
         "</Data></Cell></Row>\n";
}

// Each label reads "label|%1%|...|%5%"; names, kinds and types read as
// their labels in capitals.
std::string ShowingTable() {
  std::string rows;
  for (int id = 0; id < kLogMessageCount; ++id) {
    // The first slot takes the acting player and the others the arguments as the id's pattern
    // renders them. Id 4 with 3 and 6 for Ann gives its label, then "|Ann|3|6||" with the colour
    // around the name left out here; slots without an argument come out empty.
    rows += Row(LogMessageLabel(id), std::string(LogMessageLabel(id)) + "|%1%|%2%|%3%|%4%|%5%");
  }
  for (const char* label : {"log.thebank", "log.taxi.forward", "log.taxi.backward", "residential", "industrial",
                            "log.planperm.bonus", "log.planperm.hazard", "STR_SUMMERGATE", "STR_DIAMOND_HILLS",
                            "over.rentdodge", "over.taxi", "over.taxdodge", "over.getoutofjail", "chance.toxic"}) {
    // The "T:" shows that a text came out of the table: a label printed without being looked up
    // would lack it.
    rows += Row(label, std::string("T:") + label);
  }
  for (int type = 0; type < 18; ++type) rows += Row(Building::GetTypeName(type), std::string("T:") + Building::GetTypeName(type));
  // Counts: the one's text, and the others' with the number.
  for (const char* label : {"log.spaces", "log.units.residential", "log.units.industrial"}) {
    rows += Row(std::string(label) + ".one", std::string("T:") + label + ".one");
    // Four spaces read "T:log.spaces 4" and one reads "T:log.spaces.one", so a wrong choice
    // between the two rows is visible.
    rows += Row(label, std::string("T:") + label + " %1%");
  }
  rows += Row("abc", "LABEL");
  return rows;
}

class LogMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string rows = ShowingTable();
    // The table must be in place before a line is formatted. An assertion is used because without
    // the strings the comparisons in the tests would have no meaning.
    ASSERT_TRUE(platform_.strings.AddText(rows.data(), rows.size()));
    model_ = std::make_unique<GameModel>(5u);
    ann_ = AddPlayer("Ann");
    bob_ = AddPlayer("Bob");
    // Districts 0 and 21 are the two ends of the id range that the shipped-strings tests walk.
    // Both pointers are borrowed from model_ and are valid as long as it lives.
    brown_ = model_->GetDistrictById(0);
    blue_ = model_->GetDistrictById(21);
  }
  Player* AddPlayer(const std::string& name) {
    Player* player = model_->AddPlayer();
    player->GetData()->set_name(name);
    return player;
  }
  static std::string Line(int id, const Player* player, const LogArguments& arguments = {}) {
    // The return value copies the characters into a std::string while the formatter's temporary
    // result still exists.
    return FormatLogMessage(id, player, arguments).CStr();
  }
  std::string Label(int id, const std::string& a1, const std::string& a2 = "", const std::string& a3 = "",
                    const std::string& a4 = "", const std::string& a5 = "") const {
    // Writes all five fields however few are passed, so an argument rendered where none is
    // expected shows up as a difference.
    return std::string(LogMessageLabel(id)) + "|" + a1 + "|" + a2 + "|" + a3 + "|" + a4 + "|" + a5;
  }

  FakePlatform platform_;
  std::unique_ptr<GameModel> model_;
  Player* ann_ = nullptr;
  Player* bob_ = nullptr;
  District* brown_ = nullptr;
  District* blue_ = nullptr;
};

// The expected names include their markup, so a name in another's colour or with no colour fails
// the comparison. A player's name stands as it was stored, while a district's carries "T:" because
// it is looked up by its key.
constexpr const char* kAnn = "<font color=\"d61d1d\">Ann</font>";
constexpr const char* kBob = "<font color=\"39740e\">Bob</font>";
constexpr const char* kBrown = "<font color=\"a65220\">T:STR_SUMMERGATE</font>";
constexpr const char* kBlue = "<font color=\"005cb0\">T:STR_DIAMOND_HILLS</font>";

TEST_F(LogMessageTest, EveryIdFillsItsLabelByItsPattern) {
  // Sums are compared with FormatMoney's own output, so these cases fix where a sum stands in the
  // line and not how it is written.
  const std::string money = FormatMoney(1500);
  struct Case {
    int id;
    LogArguments arguments;
    // Holds the arguments after the player's name; entries a case leaves out are empty strings and
    // expect empty fields.
    std::string expected[4];
  };
  // Several rows probe where a choice flips. For id 11 a first argument of 1 means backward, while
  // 0 and 5 both mean forward. For id 22 the types 10 and 13 are a bonus, 14 and 17 a hazard, so
  // the border lies between 13 and 14. A count of 1 takes the ".one" row.
  const Case cases[] = {
      {0, {}, {}},
      {3, {7}, {"7"}},
      {4, {3, 6}, {"3", "6"}},
      {8, {500}, {FormatMoney(500)}},
      {9, {7}, {"7"}},
      {11, {1, 4}, {"T:log.taxi.backward", "T:log.spaces 4"}},
      {11, {0, 1}, {"T:log.taxi.forward", "T:log.spaces.one"}},
      {11, {5, 2}, {"T:log.taxi.forward", "T:log.spaces 2"}},
      {13, {1500}, {money}},
      {14, {brown_}, {kBrown}},
      {15, {blue_, 1500}, {kBlue, money}},
      {18, {1500, bob_}, {money, kBob}},
      {20, {bob_, brown_}, {kBob, kBrown}},
      {22, {10, brown_}, {"T:log.planperm.bonus", kBrown}},
      {25, {2000}, {FormatMoney(2000)}},
      {22, {13, brown_}, {"T:log.planperm.bonus", kBrown}},
      {22, {14, brown_}, {"T:log.planperm.hazard", kBrown}},
      {22, {17, brown_}, {"T:log.planperm.hazard", kBrown}},
      {31, {bob_}, {kBob}},
      {36, {0, brown_, 1}, {"T:log.units.residential.one", kBrown}},
      {36, {1, brown_, 2}, {"T:log.units.industrial 2", kBrown}},
      {39, {brown_, bob_}, {kBrown, kBob}},
      {41, {1500, bob_}, {money, kBob}},
      {42, {bob_, 1500}, {kBob, money}},
      {45, {10, bob_, blue_}, {"T:log.planperm.bonus", kBob, kBlue}},
      {45, {14, bob_, blue_}, {"T:log.planperm.hazard", kBob, kBlue}},
      {46, {16, blue_}, {"T:hazard.prison", kBlue}},
      {51, {bob_, 1500}, {kBob, money}},
      {61, {0, brown_, 3, 1500}, {"T:log.units.residential 3", kBrown, money}},
      {61, {0, brown_, 1, 1500}, {"T:log.units.residential.one", kBrown, money}},
      {61, {1, brown_, 2, 1500}, {"T:log.units.industrial 2", kBrown, money}},
      // Any family but 0 names the industrial one.
      {61, {2, brown_, 2, 1500}, {"T:log.units.industrial 2", kBrown, money}},
      {61, {-1, brown_, 1, 1500}, {"T:log.units.industrial.one", kBrown, money}},
      {62, {6, blue_, 1500}, {"T:special.skyscraper", kBlue, money}},
      {63, {15, blue_, 1500}, {"T:hazard.sewageplant", kBlue, money}},
      {68, {bob_, brown_}, {kBob, kBrown}},
      {69, {bob_, 1500}, {kBob, money}},
      {70, {bob_, kCardRentDodge}, {kBob, "T:over.rentdodge"}},
      {70, {bob_, kCardTaxi}, {kBob, "T:over.taxi"}},
      {70, {bob_, kCardTaxDodge}, {kBob, "T:over.taxdodge"}},
      {70, {bob_, kCardGetOutOfJail}, {kBob, "T:over.getoutofjail"}},
      {71, {bob_, 1500, brown_}, {kBob, money, kBrown}},
      {72, {1500, bob_}, {money, kBob}},
      {76, {bob_}, {kBob}},
      {77, {bob_}, {kBob}},
      {78, {}, {}},
      {79, {kCardToxicWaste}, {"T:chance.toxic"}},
      {80, {1500, bob_}, {money, kBob}},
      {81, {1500, bob_}, {money, kBob}},
      {82, {bob_, kCardGetOutOfJail}, {kBob, "T:over.getoutofjail"}},
      {83, {1500, bob_}, {money, kBob}},
  };
  for (const Case& c : cases) {
    // Ann is the acting player in each case, so her coloured name fills the first slot throughout.
    EXPECT_EQ(Line(c.id, ann_, c.arguments), Label(c.id, kAnn, c.expected[0], c.expected[1], c.expected[2], c.expected[3]))
        << c.id;
  }
}

TEST_F(LogMessageTest, IdsOutsideTheTableGiveNothing) {
  // The count itself is the first id past the end. Arguments are passed so that the empty result
  // comes from the id and not from a lack of them.
  for (int id : {kLogMessageCount, 1000, -1}) EXPECT_EQ(Line(id, ann_, {1, 2, 3, 4}), "") << id;
  for (int id = 0; id < kLogMessageCount; ++id) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with its label. It also shows that an id inside the table still gives a line
    // when its arguments are missing.
    EXPECT_EQ(Line(id, ann_).rfind(LogMessageLabel(id), 0), 0u) << id;
  }
}

TEST_F(LogMessageTest, TheBankHasNoColour) {
  // A null player stands for the bank, here as the one who acts and in the next check as an
  // argument.
  EXPECT_EQ(Line(0, nullptr), Label(0, "T:log.thebank"));
  // The cast gives the null its kind: as a Player it names the bank, while a null District
  // elsewhere in these tests renders empty.
  EXPECT_EQ(Line(18, ann_, {200, static_cast<const Player*>(nullptr)}),
            Label(18, kAnn, FormatMoney(200), "T:log.thebank"));
}

// The bank opening a line starts it with a capital; elsewhere its text
// stays as it is, and so does a line that opens otherwise.
TEST_F(LogMessageTest, TheBankOpeningALineStartsWithACapital) {
  const std::string rows = Row("log.thebank", "the Bank") + Row("log.moneyreceive", "%1% receives %2% from %3%.") +
                           Row("log.turn", "it is %1%'s turn.");
  // Adds to the table from SetUp: a label loaded again takes its new text and the other rows stay.
  ASSERT_TRUE(platform_.strings.AddText(rows.data(), rows.size()));
  const std::string sum = FormatMoney(500);
  const LogArguments from_bank = {500, static_cast<const Player*>(nullptr)};
  // The bank stands in both places of one line, so the two spellings can be compared: the opening
  // name gets the capital, the payer's name at the end keeps its small letter.
  EXPECT_EQ(Line(49, nullptr, from_bank), "The Bank receives " + sum + " from the Bank.");
  EXPECT_EQ(Line(49, ann_, from_bank), std::string(kAnn) + " receives " + sum + " from the Bank.");
  EXPECT_EQ(Line(0, ann_), std::string("it is ") + kAnn + "'s turn.");
}

TEST_F(LogMessageTest, NamesAreLiteralText) {
  for (const char* name : {"<b>", "%abc", "%STR_MIDDLETON%", "a\\b", "</font><p>"}) {
    ann_->GetData()->set_name(name);
    // Only the name is escaped, and the font tags around it stay live. The samples hold markup,
    // percent signs, a string label and a backslash, which could otherwise be read as syntax
    // instead of being shown.
    const std::string expected = "<font color=\"d61d1d\">" + std::string(EscapeMarkup(name).CStr()) + "</font>";
    EXPECT_EQ(ColoredPlayerName(ann_).CStr(), expected) << name;
    // The escaped name must also pass through the pattern unchanged, so a "%" in it is not
    // expanded as a slot or label.
    EXPECT_EQ(Line(0, ann_), Label(0, expected)) << name;
  }
}

TEST_F(LogMessageTest, ArgumentsOfAnotherKindRenderEmpty) {
  // A district where a number is expected, a number for a district, a
  // missing player, a null district, a type outside the table.
  EXPECT_EQ(Line(3, ann_, {brown_}), Label(3, kAnn));
  EXPECT_EQ(Line(14, ann_, {5}), Label(14, kAnn));
  EXPECT_EQ(Line(31, ann_, {}), Label(31, kAnn));
  EXPECT_EQ(Line(14, ann_, {static_cast<const District*>(nullptr)}), Label(14, kAnn));
  // Types run from 0 to 17, so 18 and -1 are the nearest values outside on either side. The
  // district after the bad type keeps its own slot: an argument that renders empty does not shift
  // the next one forward.
  EXPECT_EQ(Line(46, ann_, {18, blue_}), Label(46, kAnn, "", kBlue));
  EXPECT_EQ(Line(46, ann_, {-1, blue_}), Label(46, kAnn, "", kBlue));
  // A card that is never held (the congestion charge) names no card, nor
  // one that is not in the deck a drawn card.
  EXPECT_EQ(Line(70, ann_, {bob_, kCardCongestion}), Label(70, kAnn, kBob));
  EXPECT_EQ(Line(79, ann_, {kCardRentDodge}), Label(79, kAnn));
}

// The texts of names and kinds looked up once are kept only while the
// table and the "stringtest" setting stay as they were.
TEST_F(LogMessageTest, NamesFollowTheTableAndTheStringTest) {
  const LogArguments build = {0, brown_, 3, 1500};
  // This first call gives the formatter the chance to keep the looked-up texts; without it the
  // checks after the table changes could not catch a stale one.
  const std::string before = Line(61, ann_, build);
  EXPECT_EQ(before, Label(61, kAnn, "T:log.units.residential 3", kBrown, FormatMoney(1500)));
  const std::string renamed = Row("STR_SUMMERGATE", "Summer Gate") + Row("log.units.residential", "%1% homes");
  ASSERT_TRUE(platform_.strings.AddText(renamed.data(), renamed.size()));
  EXPECT_EQ(Line(61, ann_, build),
            Label(61, kAnn, "3 homes", "<font color=\"a65220\">Summer Gate</font>", FormatMoney(1500)));
  SetConfig("stringtest", "1");
  // The masked line is taken while the setting is on and checked after it is off again. Masked
  // text holds nothing but "x" and spaces, so the search for another character must find none.
  const std::string masked = Line(61, ann_, build);
  SetConfig("stringtest", "0");
  EXPECT_EQ(masked.find_first_not_of("x "), std::string::npos) << masked;
  EXPECT_NE(Line(61, ann_, build).find("Summer Gate"), std::string::npos) << "unmasked again";
  // Another table of the same rows as the first.
  platform_.strings.Clear();
  // Filling the cleared table with the first rows must bring the first line back; a name kept from
  // the "Summer Gate" table would show here.
  const std::string rows = ShowingTable();
  ASSERT_TRUE(platform_.strings.AddText(rows.data(), rows.size()));
  EXPECT_EQ(Line(61, ann_, build), before);
}

TEST_F(LogMessageTest, NegativeMoneyKeepsItsRedMarking) {
  const std::string text = Line(13, ann_, {-500});
  EXPECT_EQ(text, Label(13, kAnn, FormatMoney(-500)));
  // The check above has FormatMoney on both sides and would pass without any red, so the tag is
  // looked for by itself. It has to arrive as markup, not escaped as a player's name is.
  EXPECT_NE(text.find("<font color=\"ff0000\">"), std::string::npos);
  EXPECT_EQ(MoneyText(-500), TString(FormatMoney(-500).c_str()));
}

// Seats of one name are told apart in the lines that name them; the seat
// keeps its stored name.
TEST_F(LogMessageTest, SeatsOfOneNameAreToldApart) {
  Player* ann2 = AddPlayer("Ann");
  const std::string line = Line(18, ann2, {1500, ann_});
  // The surrounding tag characters are part of the search, so the number has to stand inside the
  // coloured name.
  EXPECT_NE(line.find(">Ann 2</font>"), std::string::npos) << line;
  EXPECT_NE(line.find(kAnn), std::string::npos) << line;
  EXPECT_EQ(ann2->GetName(), "Ann");
}

// The shipped strings, and two players Ann and Bob.
class LogMessageShippedStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The macro must expand to a string literal, as it is joined to the path at compile time.
    // Binary mode hands the bytes to the table as they are stored, without newline conversion.
    std::ifstream file(KESTRANE_SOURCE_DIR "/assets/strings.xml", std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    const std::string text = contents.str();
    ASSERT_TRUE(platform.strings.AddText(text.data(), text.size()));
    ann = model.AddPlayer();
    ann->GetData()->set_name("Ann");
    bob = model.AddPlayer();
    bob->GetData()->set_name("Bob");
  }

  // Declared before the model, so the platform exists when the model is built and is destroyed
  // after it.
  FakePlatform platform;
  GameModel model{5u};
  Player* ann = nullptr;
  Player* bob = nullptr;
};

// Every id renders without a missing label, with realistic arguments of
// the right kinds.
TEST_F(LogMessageShippedStrings, EveryLineIsComplete) {
  for (int id = 0; id < kLogMessageCount; ++id) {
    // The district id also drives two other arguments: modulo 18 it runs through the building
    // types 0 to 17 and starts again at 0 for district 18, and modulo 4 it gives the values 0 to
    // 3.
    for (int district_id = 0; district_id < 22; ++district_id) {
      const District* district = model.GetDistrictById(district_id);
      // Each pattern takes what it needs from these by kind.
      for (const LogArguments& arguments : {LogArguments{1, district, 2, 1500}, LogArguments{bob, district, district},
                                            LogArguments{1500, bob}, LogArguments{district, bob},
                                            LogArguments{10, bob, district}, LogArguments{bob, 1500, district},
                                            LogArguments{district, 1500}, LogArguments{district_id % 18, district, 300},
                                            LogArguments{bob, district_id % 4}}) {
        // Many of these lists do not fit the id at hand, and an argument of the wrong kind renders
        // empty. The check therefore looks for the "#####" mark alone and does not object to gaps
        // in a line.
        const std::string line = FormatLogMessage(id, ann, arguments).CStr();
        EXPECT_EQ(line.find("#####"), std::string::npos) << id << " " << line;
      }
    }
  }
  for (const char* label : {"log.gametime", "chancetitle", "rentdodgetitle", "RentDodge", "district.landrent",
                            "district.residentialcost", "common.money", "log.thebank"}) {
    EXPECT_TRUE(platform.strings.HasLabel(label)) << label;
  }
  for (int type = 0; type < 18; ++type) EXPECT_TRUE(platform.strings.HasLabel(Building::GetTypeName(type))) << type;
  for (int id = 0; id < 22; ++id) EXPECT_TRUE(platform.strings.HasLabel(model.GetDistrictById(id)->GetNameKey().c_str()));
  // Walks the card table itself, so a card added there without a string fails here.
  for (const ChanceCardRow& row : kChanceCardTable) EXPECT_TRUE(platform.strings.HasLabel(row.key)) << row.key;
}

// The words: counts agree with their nouns, the lines speak in the
// present, and sums are named where money moves.
TEST_F(LogMessageShippedStrings, LinesReadAsEnglish) {
  const District* district = model.GetDistrictById(0);
  // The lines without their colours.
  const auto plain = [](std::string line) {
    // Cuts from each '<' through the next '>', both included: a tag opening at 0 and closing at 20
    // loses 21 characters. Each pass removes one '<', so the search can start from the front again
    // until none is left. It relies on every '<' having its '>'.
    for (size_t open = line.find('<'); open != std::string::npos; open = line.find('<')) {
      line.erase(open, line.find('>', open) - open + 1);
    }
    return line;
  };
  // The district's name is taken from the loaded strings, so the expected lines do not depend on
  // what it is called.
  const std::string where = plain(ColoredDistrictName(district).CStr());
  struct Case {
    int id;
    LogArguments arguments;
    std::string line;
  };
  // Sums are spelled out here, unlike in the cases that call FormatMoney: 700 reads "$700}", while
  // 1120 is given in thousands as "$1.12{". Counts appear as 1 and as more than 1, to catch a noun
  // that does not agree.
  const Case cases[] = {
      {3, {7}, "Ann rolls 7."},
      {5, {}, "Ann rolls a third double."},
      {8, {430}, "Ann pays $430} bail and leaves jail."},
      {9, {7}, "Ann rolls 7, no double on the third try."},
      {11, {0, 1}, "Ann takes a taxi 1 space forward."},
      {11, {1, 2}, "Ann takes a taxi 2 spaces backward."},
      {13, {3000}, "Ann collects a wage of $3{."},
      {14, {district}, "Ann lands on " + where + "."},
      {15, {district, 600}, "Ann buys " + where + " for $600}."},
      {25, {2000}, "Ann pays $2{ industry tax."},
      {36, {0, district, 1}, "Ann builds 1 residential unit on " + where + " for free."},
      {61, {0, district, 1, 500}, "Ann builds 1 residential unit on " + where + " for $500}."},
      {61, {1, district, 3, 1500}, "Ann builds 3 industrial units on " + where + " for $1.5{."},
      {72, {1120, bob}, "Ann owes Bob $1.12{ more and must raise it."},
      {72, {70, static_cast<const Player*>(nullptr)}, "Ann owes the Bank $70} more and must raise it."},
      {73, {}, "Ann is out of debt."},
      {74, {}, "Ann resigns."},
      {75, {}, "Ann goes bankrupt to the Bank."},
      {76, {bob}, "Ann goes bankrupt to Bob."},
      {80, {500, bob}, "Ann pays Bob $500} of the debt."},
      {81, {700, bob}, "Ann hands the last $700} to Bob."},
      {82, {bob, kCardGetOutOfJail}, "Ann hands a Get Out of Jail card to Bob."},
      {83, {4180, static_cast<const Player*>(nullptr)}, "Ann pays only part of it and owes the Bank $4.18{."},
  };
  for (const Case& c : cases) EXPECT_EQ(plain(FormatLogMessage(c.id, ann, c.arguments).CStr()), c.line) << c.id;
}

}  // namespace
