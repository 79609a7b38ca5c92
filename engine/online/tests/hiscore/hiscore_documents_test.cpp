// The documents a submission carries, before encipherment.
#include "engine/online/hiscore_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds fixed the exact XML text built for medal elements, a score submission and a medals
// submission, by comparing whole strings, so attribute order, line breaks, indentation and
// escaping all count. Medal fills in the name, per and mode of one medal; the elements built from
// such medals are the kind of ready-made text that both document builders take and place before
// their end tag. Results are wrapped in std::string so that the comparison is of text and not of
// pointers.
HiscoreMedal Medal(const char* name, const char* per, const char* mode) {
  HiscoreMedal medal;
  medal.name = name;
  medal.per = per;
  medal.mode = mode;
  return medal;
}

TEST(HiscoreDocumentsTest, MedalElements) {
  const HiscoreMedalList two = {Medal("m1", kMedalPerGame, "mode1"), Medal("m2", kMedalPerType, "mode2")};
  struct Case {
    const char* why;
    HiscoreMedalList medals;
    bool with_mode;
    const char* expected;
  } cases[] = {
      {"none", {}, true, ""},
      {"with mode: only per type carries it", two, true,
       "<medal name=\"m1\" per=\"game\"/><medal name=\"m2\" per=\"type\" type=\"mode2\"/>"},
      {"without mode", two, false, "<medal name=\"m1\" per=\"game\"/><medal name=\"m2\" per=\"type\"/>"},
      {"values are escaped", {Medal("a\"b<&>", kMedalPerType, "m'x")}, true,
       "<medal name=\"a&quot;b&lt;&amp;&gt;\" per=\"type\" type=\"m&apos;x\"/>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(BuildMedalElements(c.medals, c.with_mode).CStr()), c.expected) << c.why;
  }
}

TEST(HiscoreDocumentsTest, ScoreDocument) {
  HiscoreEntry entry;
  entry.guid = "abc";
  entry.score = 4200;
  // The copy is taken after guid and score are set, so both cases carry abc and 4200. The case
  // rows below hold references to these locals, so a later change to one of them would show in the
  // cases as well.
  HiscoreEntry rich = entry;
  rich.game_data = "12345";
  rich.version = "1.0";
  // Server data goes into the document as markup, unescaped, and so do the medal elements, whereas
  // the quote in the account's password is written as an entity.
  rich.server_data = "<srv k=\"v\"/>";
  ScoreDocumentFields anonymous;
  anonymous.score_type = "mode1";
  ScoreDocumentFields account;
  account.name = "Ann";
  account.password = "p\"w";
  account.score_type = "mode1";
  account.game_handle = "Game";
  account.medal_elements = "<medal name=\"m\" per=\"game\"/>";
  struct Case {
    const char* why;
    const HiscoreEntry& entry;
    const ScoreDocumentFields& fields;
    const char* expected;
  } cases[] = {
      {"anonymous and bare: the writer's own end tag", entry, anonymous,
       "<?xml version=\"1.0\"?>\n<score\n    guid=\"abc\"\n    type=\"mode1\"\n    score=\"4200\">\n</score>\n"},
      {"every attribute, server data then medals before the end tag", rich, account,
       "<?xml version=\"1.0\"?>\n<score\n    guid=\"abc\"\n    name=\"Ann\"\n    password=\"p&quot;w\"\n"
       "    type=\"mode1\"\n    game=\"Game\"\n    score=\"4200\"\n    data=\"12345\"\n    ver=\"1.0\">\n"
       "<srv k=\"v\"/><medal name=\"m\" per=\"game\"/></score>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(BuildScoreDocument(c.entry, c.fields).CStr()), c.expected) << c.why;
  }
}

TEST(HiscoreDocumentsTest, MedalsDocumentAlwaysCarriesThePassword) {
  // An empty password still gives an empty attribute, while the empty game handle beside it leaves
  // its attribute out.
  EXPECT_EQ(std::string(BuildMedalsDocument("Ann", "", "", "<medal name=\"m\" per=\"game\"/>").CStr()),
            "<?xml version=\"1.0\"?>\n<medals\n    name=\"Ann\"\n    password=\"\">\n"
            "<medal name=\"m\" per=\"game\"/></medals>");
  EXPECT_EQ(std::string(BuildMedalsDocument("Ann", "pw", "Game", "<m/>").CStr()),
            "<?xml version=\"1.0\"?>\n<medals\n    name=\"Ann\"\n    password=\"pw\"\n    game=\"Game\">\n"
            "<m/></medals>");
}

}  // namespace
