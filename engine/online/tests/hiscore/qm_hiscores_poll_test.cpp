// What Poll makes of each answer: its result and message, the submitted
// flags of scores and medals, the remembered accounts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/online/tests/support/fake_http_server.h"
#include "engine/platform/fake_http_transport.h"
#include "engine/platform/http_session.h"

namespace hiscore_test {
namespace {

using namespace std::chrono_literals;

// Each test scripts an answer on the fixture's fake transport, lets a TQmHiscores client make a
// request, and polls until the client is no longer busy. What Poll returned is then compared with
// the expected result, message and accepted flag, and the client's local data with the expected
// submitted flags. The endpoint file and the answer are set before the request, because a worker
// may run the transfer as soon as the request is made. Clients made in the same folder share the
// saved high-score file, so a second client shows what the first one saved.
struct PollOutcome {
  int result = -1;
  std::string message;
  bool accepted = false;
};

// The capacity is what Poll is told, not the size of the buffer behind it, so it must stay at or
// below 512. After 20 seconds the loop gives up and returns the busy result, so a stuck worker
// fails the caller's expectation instead of hanging the run.
PollOutcome PollToEnd(TQmHiscores& client, int capacity = 512) {
  PollOutcome outcome;
  char message[512];
  // If Poll reported a failure without writing a text, the message would read as 511 '#'
  // characters and match no expected text. The NUL in the last byte keeps that read inside the
  // buffer.
  std::memset(message, '#', sizeof message);
  message[sizeof message - 1] = '\0';
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  do {
    outcome.result = client.Poll(message, capacity, &outcome.accepted);
    if (outcome.result != kHiscorePollBusy) break;
    std::this_thread::sleep_for(1ms);
  } while (std::chrono::steady_clock::now() < deadline);
  // A message is kept for a failed poll alone, so a successful outcome compares equal to ""
  // whatever the buffer holds.
  if (outcome.result == kHiscorePollFailed) outcome.message = message;
  return outcome;
}

class QmHiscoresPollTest : public HiscoreFolderTest {
 protected:
  // The base class comes first because root_ and the test settings must be in place. The endpoint
  // has to be on disk before MakeClient, since a client reads it at its start.
  void SetUp() override {
    HiscoreFolderTest::SetUp();
    WriteBytes(root_ / "hiscoreserver.txt", "https://scores.test/hs\n");
  }
  void TearDown() override {
    // Every worker ends before the transport it ran through goes.
    EXPECT_TRUE(ShutdownHttpSession());
    HiscoreFolderTest::TearDown();
  }
  // The user name and score type set here decide where later AddScore and AwardMedal calls put
  // their entries. With a null transport the client uses the system's own instead of the fake.
  std::unique_ptr<TQmHiscores> MakeClient(THttpTransport* transport) {
    auto client = std::make_unique<TQmHiscores>(true, transport);
    client->SetParameter(kHiscoreParameterUserName, "ann");
    client->SetParameter(kHiscoreParameterScoreType, "mode1");
    return client;
  }
  // The answer stays in force until the next call, so one call can serve several requests: the
  // test of cut messages sets it once and makes five.
  void Answer(const std::string& body, THttpOutcome outcome = THttpOutcome::kDone, long status = 200) {
    TFakeHttpTransport::Answer answer;
    answer.outcome = outcome;
    answer.http_status = status;
    answer.body = body;
    transport_.SetAnswer(answer);
  }
  TFakeHttpTransport transport_;
};

// Scores: every row of the user, and the user's medals; "-" for none.
std::string Flags(const TQmHiscores& client) {
  // The text lists mode1 rows, then mode2 rows, then ann's medals. One submitted score for ann, an
  // unsubmitted one for bob and two submitted medals give "ann@mode1+ bob@mode1- m+ m+ ", trailing
  // space included.
  std::string out;
  for (const char* type : {"mode1", "mode2"}) {
    const HiscoreTable* table = client.local_data().FindTable(type);
    // A type without a table gives an empty vector and so adds nothing. The conditional yields a
    // copy of the rows, which the range loop keeps alive until it ends.
    for (const HiscoreEntry& row : table ? table->rows : std::vector<HiscoreEntry>()) {
      out += std::string(row.name.CStr()) + "@" + type + (row.submitted ? "+ " : "- ");
    }
  }
  const HiscoreMedalList* medals = client.local_data().FindMedals("ann");
  for (const HiscoreMedal& medal : medals ? *medals : HiscoreMedalList()) out += medal.submitted ? "m+ " : "m- ";
  return out;
}

TEST_F(QmHiscoresPollTest, EachAnswerGivesItsResultMessageAndFlags) {
  const char* kNoCategories = "Score request failed because no category information has been received yet";
  struct Case {
    const char* why;
    // The last argument of Submit is a set of bits: 1 asks for the score, 2 for the medals, 3 for
    // both. The argument before it says whether the account is to be remembered, which
    // account_held then checks.
    std::function<void(TQmHiscores&)> request;
    std::string answer;
    // 2 has to be kHiscorePollFailed, because PollToEnd copies a message for that result alone and
    // the rows with 2 expect one. 0 is kHiscorePollDone.
    int result;
    const char* message;
    // True needs both a submitted score and a score element in the answer. An empty hiscore
    // element still marks the row as submitted but leaves this false, and so does a score element
    // that answers a submission of medals alone.
    bool accepted;
    // Bob's row stays "-" in each case: an answer marks the submitting user's score, not the whole
    // table. The anonymous case leaves the medals at "-" although it asked for them, because they
    // were not sent.
    const char* flags;  // after the answer; the data before: ann 50 in mode1, bob 40 in mode1, two medals
    bool account_held;  // submissions remember theirs
    // Rows that leave this out get 200. The row with 500 expects the service's own text, so an
    // error status must not hide the body that came with it.
    long http_status = 200;
  } cases[] = {
      {"categories taken in", [](TQmHiscores& c) { c.RequestCategories(); },
       "<hiscore><tables><table table=\"t\" name=\"N\"/></tables></hiscore>", 0, "", false,
       "ann@mode1- bob@mode1- m- m- ", false},
      {"categories refused with a message", [](TQmHiscores& c) { c.RequestCategories(); },
       "<hiscore><message>Down for maintenance</message></hiscore>", 2, "Down for maintenance", false,
       "ann@mode1- bob@mode1- m- m- ", false},
      {"categories answer without tables", [](TQmHiscores& c) { c.RequestCategories(); }, "<hiscore/>", 2,
       kHiscoreDefaultMessage, false, "ann@mode1- bob@mode1- m- m- ", false},
      {"scores taken in", [](TQmHiscores& c) { c.RequestScores(0); }, "<hiscore><scores/></hiscore>", 0, "", false,
       "ann@mode1- bob@mode1- m- m- ", false},
      {"game mode not valid wins over the message", [](TQmHiscores& c) { c.RequestScores(0); },
       "<hiscore><message>Missing required parameter: type</message></hiscore>", 2,
       "Score request failed because game mode is not valid", false, "ann@mode1- bob@mode1- m- m- ", false},
      {"no categories yet", [](TQmHiscores& c) { c.RequestScores(0); },
       "<hiscore><message>Table unknown</message></hiscore>", 2, kNoCategories, false,
       "ann@mode1- bob@mode1- m- m- ", false},
      {"with categories the service's message stays",
       [](TQmHiscores& c) {
         // Parsing the tables directly fills the categories without a transfer. The same "Table
         // unknown" answer that gave the no-categories text in the row above must now come through
         // unchanged.
         c.ParseTables("<hiscore><tables><table table=\"t\" name=\"N\"/></tables></hiscore>");
         c.RequestScores(0);
       },
       "<hiscore><message>Table unknown</message></hiscore>", 2, "Table unknown", false,
       "ann@mode1- bob@mode1- m- m- ", false},
      {"with categories and no message, the default",
       [](TQmHiscores& c) {
         // The body is no hiscore document and carries no message. As categories are known, the
         // client falls back to its default text and not to the one about missing categories.
         c.ParseTables("<hiscore><tables><table table=\"t\" name=\"N\"/></tables></hiscore>");
         c.RequestScores(0);
       },
       "Bad Gateway", 2, kHiscoreDefaultMessage, false, "ann@mode1- bob@mode1- m- m- ", false},
      {"score accepted into a table, with medals", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 3); },
       "<hiscore><score rank=\"4\"/></hiscore>", 0, "", true, "ann@mode1+ bob@mode1- m+ m+ ", true},
      {"score taken but not into a table", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 1); },
       "<hiscore></hiscore>", 0, "", false, "ann@mode1+ bob@mode1- m- m- ", true},
      {"anonymous score: no medals go, none are marked", [](TQmHiscores& c) { c.Submit("Ann", "", true, 3); },
       "<hiscore><score/></hiscore>", 0, "", true, "ann@mode1+ bob@mode1- m- m- ", true},
      {"medals alone answered with medals: scores untouched", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 2); },
       "<hiscore><medals/><score/></hiscore>", 0, "", false, "ann@mode1- bob@mode1- m+ m+ ", true},
      {"a wrong password forgets the account", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 3); },
       "<hiscore><message>hiscore.error.invalidUsernameOrPassword</message></hiscore>", 2,
       "hiscore.error.invalidUsernameOrPassword", false, "ann@mode1- bob@mode1- m- m- ", false},
      {"another refusal keeps it", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 3); },
       "<hiscore><message>Try again</message></hiscore>", 2, "Try again", false, "ann@mode1- bob@mode1- m- m- ",
       true},
      {"a protocol error alone shows the default", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 1); },
       "<hiscore><protocolError>field x</protocolError></hiscore>", 2, kHiscoreDefaultMessage, false,
       "ann@mode1- bob@mode1- m- m- ", true},
      {"an HTTP error status still delivers its answer", [](TQmHiscores& c) { c.Submit("Ann", "Pw", true, 1); },
       "<hiscore><message>Server busy</message></hiscore>", 2, "Server busy", false,
       "ann@mode1- bob@mode1- m- m- ", true, 500},
  };
  for (const Case& c : cases) {
    // Clients load what earlier ones saved, so without this the rows, flags and account of the
    // previous case would leak into the next. It must come before MakeClient.
    fs::remove(HiscoreFile());
    auto client = MakeClient(&transport_);
    // Bob's score is the control that no answer may mark. The user is set back to ann afterwards,
    // so that the medals and the submission belong to her. Bob is added first, yet the expected
    // flags list ann first, as her 50 beats his 40.
    client->SetParameter(kHiscoreParameterUserName, "bob");
    client->AddScore(40, true, nullptr);
    client->SetParameter(kHiscoreParameterUserName, "ann");
    client->AddScore(50, true, nullptr);
    client->AwardMedal("brambleton_medal1", 0, nullptr);
    client->AwardMedal("brambleton_medal2", 1, nullptr);
    // The outcome is kDone even for status 500: the transfer itself worked and merely brought an
    // error status.
    Answer(c.answer, THttpOutcome::kDone, c.http_status);
    c.request(*client);
    const PollOutcome outcome = PollToEnd(*client);
    EXPECT_EQ(outcome.result, c.result) << c.why;
    EXPECT_EQ(outcome.message, c.message) << c.why;
    EXPECT_EQ(outcome.accepted, c.accepted) << c.why;
    EXPECT_EQ(Flags(*client), c.flags) << c.why;
    // With null for both outputs, GetAccount just tells whether an account is held.
    EXPECT_EQ(client->GetAccount(nullptr, nullptr), c.account_held) << c.why;
    // What Poll changed was saved.
    EXPECT_EQ(Flags(*MakeClient(&transport_)), c.flags) << c.why;
  }
}

// With the setting on, a protocol error that has text wins over the message. The case table above
// covers the opposite: with the setting left alone, a protocol error gives the default text.
TEST_F(QmHiscoresPollTest, VerboseModeShowsTheProtocolError) {
  SetConfig("hiscoreverbose", "1");
  auto client = MakeClient(&transport_);
  Answer("<hiscore><message>Sorry</message><protocolError>field x missing</protocolError></hiscore>");
  client->RequestCategories();
  EXPECT_EQ(PollToEnd(*client).message, "field x missing");
  Answer("<hiscore><message>Sorry</message><protocolError></protocolError></hiscore>");
  client->RequestCategories();
  EXPECT_EQ(PollToEnd(*client).message, "Sorry") << "an empty protocol error leaves the message";
}

// The capacity counts the terminating NUL. With 5 there is room for four bytes, which "D", the
// two-byte é and "j" fill exactly. With 3 there is room for two, but the second would be half of
// the é, so just "D" is left. With 1 there is room for the NUL alone.
TEST_F(QmHiscoresPollTest, MessagesAreCutToTheBufferOnCharacterBoundaries) {
  auto client = MakeClient(&transport_);
  Answer("<hiscore><message>D\xC3\xA9j\xC3\xA0 vu</message></hiscore>");
  struct Case {
    int capacity;
    const char* expected;
  } cases[] = {{512, "D\xC3\xA9j\xC3\xA0 vu"}, {5, "D\xC3\xA9j"}, {3, "D"}, {1, ""}};
  for (const Case& c : cases) {
    client->RequestCategories();
    EXPECT_EQ(PollToEnd(*client, c.capacity).message, c.expected) << c.capacity;
  }
  // Poll takes null for both the message and the accepted flag, so a caller may wait for the end
  // without wanting either.
  client->RequestCategories();
  while (client->Poll(nullptr, 512, nullptr) == kHiscorePollBusy) std::this_thread::sleep_for(1ms);
  char untouched[4] = {'#', '#', '#', '\0'};
  // The request has already ended, and polling again still reports its failure. A capacity of 0
  // leaves no room even for a NUL, so the buffer must not be touched.
  EXPECT_EQ(client->Poll(untouched, 0, nullptr), kHiscorePollFailed);
  EXPECT_STREQ(untouched, "###");
}

TEST_F(QmHiscoresPollTest, ANewRequestReplacesThePendingOne) {
  auto client = MakeClient(&transport_);
  Answer("<hiscore><tables><table table=\"t\" name=\"N\"/></tables></hiscore>");
  client->RequestScores(0);
  // This comes before any poll, so the score request is still pending when it is replaced. The
  // category count below shows that the answer was read as categories.
  client->RequestCategories();
  EXPECT_EQ(client->pending_kind(), kHiscorePendingCategories);
  EXPECT_EQ(PollToEnd(*client).result, kHiscorePollDone);
  EXPECT_EQ(client->GetCategoryCount(), 1);
  // A later poll reads the same outcome again.
  EXPECT_EQ(PollToEnd(*client).result, kHiscorePollDone);
}

// The medals a submission carried are looked up again when the answer comes:
// a user removed meanwhile takes them along, and nothing else is marked.
TEST_F(QmHiscoresPollTest, MedalsOfAUserRemovedMidSubmissionAreNotMarked) {
  auto client = MakeClient(&transport_);
  client->AddScore(50, true, nullptr);
  client->AwardMedal("brambleton_medal1", 0, nullptr);
  Answer("<hiscore><medals/></hiscore>");
  // The submission carries the one medal ann has at this point. The same scripted answer serves
  // the second submission below.
  ASSERT_TRUE(client->Submit("Ann", "Pw", false, kSubmitMedals));
  client->RemoveUser("ann");
  // Marking by position or by user name alone would hit this new medal, which stands first in a
  // new list for the same user. The count of 1 below shows that it was left alone.
  client->AwardMedal("brambleton_medal2", 1, nullptr);  // a new list, never submitted
  EXPECT_EQ(PollToEnd(*client).result, kHiscorePollDone);
  EXPECT_EQ(client->CountUnsubmittedMedals(), 1);
  // Medals earned while a submission runs are not marked either.
  ASSERT_TRUE(client->Submit("Ann", "Pw", false, kSubmitMedals));
  // The medal is of the per-type kind, so earning it again in mode2 makes a second entry beside
  // the mode1 one. That gives two medals, of which the submitted mode1 one is marked and the mode2
  // one is not.
  client->SetParameter(kHiscoreParameterScoreType, "mode2");
  client->AwardMedal("brambleton_medal2", 1, nullptr);
  EXPECT_EQ(PollToEnd(*client).result, kHiscorePollDone);
  EXPECT_EQ(client->CountMedals(), 2);
  EXPECT_EQ(client->CountUnsubmittedMedals(), 1);
}

TEST_F(QmHiscoresPollTest, UnreachableServiceGivesTheDefaultOrConfiguredText) {
  TClosedPort closed;
  struct Case {
    const char* why;
    std::string endpoint_file;  // empty: no file
    const char* hiscore_xml;    // null: no file
    bool on_fake;               // through the fake transport (else the system's)
    const char* message;
  } cases[] = {
      {"no endpoint at all", "", nullptr, false, kHiscoreDefaultMessage},
      {"no endpoint, configured text", "", "<hiscore><defaulterror>Offline.</defaulterror></hiscore>", false,
       "Offline."},
      {"closed port", closed.Url("/hs"), nullptr, false, kHiscoreDefaultMessage},
      {"closed port, configured text", closed.Url("/hs"),
       "<hiscore><language>en</language><defaulterror>No scores today</defaulterror></hiscore>", false,
       "No scores today"},
      {"connection refused on the fake", "https://scores.test/hs", nullptr, true, kHiscoreDefaultMessage},
  };
  for (const Case& c : cases) {
    // SetUp wrote an endpoint and the previous case may have left either file. Both go first, or
    // the cases without an endpoint would find one.
    fs::remove(root_ / "hiscoreserver.txt");
    fs::remove(root_ / "hiscore.xml");
    if (!c.endpoint_file.empty()) WriteBytes(root_ / "hiscoreserver.txt", c.endpoint_file);
    if (c.hiscore_xml) WriteBytes(root_ / "hiscore.xml", c.hiscore_xml);
    // This matters for the last case alone, as the others do not go through the fake transport.
    Answer("", THttpOutcome::kConnectFailed);
    // The fake's list of transfers grows over the whole loop, so each case compares with its own
    // starting count. The last case must add one, the others none.
    const size_t before = transport_.Transfers().size();
    auto client = MakeClient(c.on_fake ? &transport_ : nullptr);
    client->RequestCategories();
    const PollOutcome outcome = PollToEnd(*client);
    EXPECT_EQ(outcome.result, kHiscorePollFailed) << c.why;
    EXPECT_EQ(outcome.message, c.message) << c.why;
    EXPECT_EQ(transport_.Transfers().size(), before + (c.on_fake ? 1 : 0)) << c.why;
  }
}

// The new endpoint file replaces the one from SetUp before the client reads it. A score with a
// password and a submission of medals must both be held back.
TEST_F(QmHiscoresPollTest, APasswordNeverGoesOverPlainHttpToAnotherMachine) {
  WriteBytes(root_ / "hiscoreserver.txt", "http://192.0.2.1/\n");
  auto client = MakeClient(&transport_);
  client->AddScore(50, true, nullptr);
  client->AwardMedal("brambleton_medal1", 0, nullptr);
  for (int what : {kSubmitScore, kSubmitMedals}) {
    // Submit still returns true here. The refusal shows when the caller polls, so a caller cannot
    // take the return value as proof that something was sent.
    ASSERT_TRUE(client->Submit("Ann", "Pw-7731x", false, what));
    EXPECT_EQ(PollToEnd(*client).result, kHiscorePollFailed) << what;
  }
  // Nothing at all reached the transport, not even the preparation of a transfer.
  EXPECT_EQ(transport_.PrepareCount(), 0);
  EXPECT_TRUE(transport_.Transfers().empty());
  // Without a password the same address is used.
  ASSERT_TRUE(client->Submit("Ann", "", false, kSubmitScore));
  // The result is not checked, as the point is that the transfer took place. The poll is needed so
  // that the worker has finished before the transfers are counted.
  PollToEnd(*client);
  EXPECT_EQ(transport_.Transfers().size(), 1u);
}

}  // namespace
}  // namespace hiscore_test
