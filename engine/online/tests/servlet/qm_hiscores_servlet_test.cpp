// With the server library beside the program, every request, submission
// and poll goes through its entry points and no connection is opened.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/online/qm_hiscores.h"
#include "engine/online/simple_http.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/online/tests/servlet_stub_controls.h"
#include "engine/online/tests/support/fake_http_server.h"

namespace hiscore_test {
namespace {

// Sets the configuration from which each client is built and fails a test in which the client
// opened a connection. The stub is reset so that no recording or answer is carried over from an
// earlier test.
class QmHiscoresServletTest : public HiscoreFolderTest {
 protected:
  void SetUp() override {
    HiscoreFolderTest::SetUp();
    // Fatal: without the library the test body is skipped, not run over HTTP.
    ASSERT_TRUE(stub_.Loaded());
    stub_.Reset();
    SetConfig("qmgamemodename1", "mode_a");
    SetConfig("qmgamemodename2", "mode_b");
    SetConfig("qmgamemodename4", "never read: 3 is empty");
    SetConfig("qmgamemedalname1", "medal_a");
    // An endpoint that would see any connection the client made.
    WriteBytes(root_ / "hiscoreserver.txt", server_.Url("/hs"));
  }
  void TearDown() override {
    EXPECT_EQ(server_.Connections(), 0) << "the library takes every request";
    HiscoreFolderTest::TearDown();
  }

  // The score type set here appears as mode1 in the recorded calls; the user name ann does not, as
  // a request for scores takes its name from an earlier submission with an account.
  std::unique_ptr<TQmHiscores> MakeClient() {
    auto client = std::make_unique<TQmHiscores>(true);
    client->SetParameter(kHiscoreParameterUserName, "ann");
    client->SetParameter(kHiscoreParameterScoreType, "mode1");
    return client;
  }

  ServletStubControls stub_;
  TFakeHttpServer server_;
};

TEST_F(QmHiscoresServletTest, ConstructionSetsTheServerUpAndDestructionFreesIt) {
  struct Case {
    const char* why;
    const char* game_handle;
    const char* first_mode;
    const char* recording;
  } cases[] = {
      {"a game handle and game modes", "Test Game", "mode_a",
       "CreateLocalServer\nSetServerInfo(7, Test Game, TestKeyAbcde)\n  modes[2]=mode_a|mode_b\n"
       "  medals[1]=medal_a\nFreeLocalServer(7)\n"},
      {"a game handle without game modes", "Test Game", "", "CreateLocalServer\nFreeLocalServer(7)\n"},
      {"no game handle: the definition file", "", "mode_a",
       "CreateLocalServer\nLoadServerDefFile(7)\nFreeLocalServer(7)\n"},
  };
  for (const Case& c : cases) {
    stub_.Reset();
    // Set before the client is built, since construction uses it. Numbering ends at the first
    // empty mode: with the first one empty, mode_b does not count either, and neither
    // SetServerInfo nor LoadServerDefFile is called.
    SetConfig("qmgamehandle", c.game_handle);
    SetConfig("qmgamemodename1", c.first_mode);
    // The returned pointer is a temporary, so the client is built and destroyed within this
    // statement and FreeLocalServer is already recorded when the text is compared.
    MakeClient();
    EXPECT_EQ(stub_.Recording(), c.recording) << c.why;
  }
}

TEST_F(QmHiscoresServletTest, RequestsGoToTheirEntryPoints) {
  SetConfig("qmgamehandle", "");
  SetConfig("gamename", "Kestrane");
  struct Case {
    const char* why;
    std::function<bool(TQmHiscores&)> act;
    const char* recorded;
  } cases[] = {
      {"categories",
       [](TQmHiscores& c) {
         c.RequestCategories();
         return true;
       },
       "RequestCategoryInformation(7, Kestrane)\n"},
      {"scores without a category or name",
       [](TQmHiscores& c) {
         c.RequestScores(0);
         return true;
       },
       "RequestScores(7, Kestrane, mode1, (null), (null))\n"},
      {"scores of a category after a submission with an account",
       [](TQmHiscores& c) {
         c.ParseTables("<hiscore><tables><table table=\"t1\" name=\"A\"/></tables></hiscore>");
         c.Submit("Ann", "Pw", false, kSubmitMedals);
         c.RequestScores(0);
         return true;
       },
       "SubmitMedals(7, Kestrane, mode1, Ann, Pw, <medal name=\"brambleton_medal1\" per=\"game\"/><medal "
       "name=\"brambleton_medal2\" per=\"type\" type=\"mode1\"/>, TestKeyAbcde)\n"
       "RequestScores(7, Kestrane, mode1, t1, Ann)\n"},
      {"a score with medals: medals without modes as extra XML",
       [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, kSubmitScore | kSubmitMedals); },
       "SubmitScore(7, Kestrane, mode1, Ann, Pw, GUID, 1.2.3.4, 12345, 120, TestKeyAbcde, <medal "
       "name=\"brambleton_medal1\" per=\"game\"/><medal name=\"brambleton_medal2\" per=\"type\"/>)\n"},
      {"an anonymous score: no medals",
       [](TQmHiscores& c) { return c.Submit("Ann", "", false, kSubmitScore | kSubmitMedals); },
       "SubmitScore(7, Kestrane, mode1, Ann, , GUID, 1.2.3.4, 12345, 120, TestKeyAbcde, )\n"},
  };
  for (const Case& c : cases) {
    // Removed so that a case does not start with scores or medals stored by the one before.
    fs::remove(HiscoreFile());
    auto client = MakeClient();
    client->AddScore(120, true, "12345");
    // The second argument shows in the XML: 0 becomes per game and 1 per type, with the mode added
    // only when medals are submitted alone.
    client->AwardMedal("brambleton_medal1", 0, nullptr);
    client->AwardMedal("brambleton_medal2", 1, nullptr);
    // Drops the lines from construction; the client still lives at the comparison, so only the
    // calls made by act are left. The stub writes GUID for a guid of 32 characters and (null) for
    // a null text.
    stub_.Reset();
    EXPECT_TRUE(c.act(*client)) << c.why;
    EXPECT_EQ(stub_.Recording(), c.recorded) << c.why;
  }
}

TEST_F(QmHiscoresServletTest, PollReadsTheLibrarysStatusAndAnswer) {
  // Well-formed, so only its size can refuse it: 28 characters and then kHttpMaxMemoryAnswer
  // blanks, 28 over the limit. It must outlive the polls, as the stub keeps the pointer and not a
  // copy.
  const std::string too_long = "<hiscore><tables/></hiscore>" + std::string(kHttpMaxMemoryAnswer, ' ');
  struct Case {
    const char* why;
    int status;
    const char* contents;
    int result;
    const char* message;
  } cases[] = {
      {"busy", 0, nullptr, kHiscorePollBusy, ""},
      {"ready", 1, "<hiscore><tables><table table=\"t\" name=\"N\"/></tables></hiscore>", kHiscorePollDone, ""},
      {"ready, refused", 1, "<hiscore><message>Closed</message></hiscore>", kHiscorePollFailed, "Closed"},
      {"ready with a null answer", 1, nullptr, kHiscorePollFailed, kHiscoreDefaultMessage},
      {"an answer longer than HTTP may bring", 1, too_long.c_str(), kHiscorePollFailed, kHiscoreDefaultMessage},
      {"failed", 2, nullptr, kHiscorePollFailed, kHiscoreDefaultMessage},
      {"any other status fails", -4, nullptr, kHiscorePollFailed, kHiscoreDefaultMessage},
  };
  auto client = MakeClient();
  for (const Case& c : cases) {
    // One client serves all cases, so each begins a new request for Poll to report on.
    client->RequestCategories();
    stub_.SetAnswer(c.status, c.contents);
    char message[64] = "";
    EXPECT_EQ(client->Poll(message, sizeof message, nullptr), c.result) << c.why;
    EXPECT_STREQ(message, c.message) << c.why;
  }
}

TEST_F(QmHiscoresServletTest, AnAcceptedSubmissionMarksScoresAndMedals) {
  auto client = MakeClient();
  client->AddScore(120, true, nullptr);
  client->AwardMedal("brambleton_medal1", 0, nullptr);
  ASSERT_TRUE(client->Submit("Ann", "Pw", true, kSubmitScore | kSubmitMedals));
  stub_.SetAnswer(1, "<hiscore><score/></hiscore>");
  bool accepted = false;
  // Poll is called without room for a message; accepted starts false, so the true below can only
  // come from Poll.
  EXPECT_EQ(client->Poll(nullptr, 0, &accepted), kHiscorePollDone);
  EXPECT_TRUE(accepted);
  // An accepted submission must leave nothing that a second one would send again, neither the
  // score of 120 nor the medal.
  EXPECT_FALSE(client->GetUserScore(0, nullptr, nullptr, nullptr, 0)) << "no unsubmitted score left";
  EXPECT_EQ(client->CountUnsubmittedMedals(), 0);
}

}  // namespace
}  // namespace hiscore_test
