// What each request of the client sends: its form fields in order and the
// deciphered document of a submission.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/tests/hostile_files.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/platform/fake_http_transport.h"
#include "engine/platform/http_session.h"

namespace hiscore_test {
namespace {

// These tests let a client make requests and then read the bodies that the fake transport
// recorded. Most follow one path: write the endpoint file, make a client, act on it, poll until it
// is not busy, and compare the last body with the expected text. For submissions the last form
// field is URL-decoded and deciphered with the test key, so the document inside can be compared
// too. The high-score file is shared by all clients in the folder, so the loops that depend on
// stored scores or accounts remove it before each case.
constexpr const char* kEndpoint = "https://scores.test/hs";

// No test here scripts an answer, and the result of Poll serves only to tell when a request has
// ended. What counts is the list of transfers in transport_.
class QmHiscoresRequestTest : public HiscoreFolderTest {
 protected:
  void SetUp() override {
    HiscoreFolderTest::SetUp();
    // The carriage return and the second line are there on purpose: the endpoint must come out
    // equal to kEndpoint with neither of them attached.
    WriteBytes(root_ / "hiscoreserver.txt", std::string(kEndpoint) + "\r\nsecond line\n");
  }
  void TearDown() override {
    // Every worker ends before the transport it ran through goes.
    EXPECT_TRUE(ShutdownHttpSession());
    HiscoreFolderTest::TearDown();
  }

  // A client for "ann" in "mode1", holding one score of 120 and two medals.
  std::unique_ptr<TQmHiscores> MakeClient() {
    auto client = std::make_unique<TQmHiscores>(true, &transport_);
    client->SetParameter(kHiscoreParameterUserName, "ann");
    client->SetParameter(kHiscoreParameterScoreType, "mode1");
    return client;
  }
  // The score of 120 and the two medals go to the client's current user and score type. Call this
  // before switching the type, or the entries land in another table.
  static void AddScoreAndMedals(TQmHiscores& client) {
    client.AddScore(120, true, nullptr);
    // The second argument is the medal's scope: 0 appears in a document as per="game", 1 as
    // per="type". In a submission of medals alone, the second kind also names the type it was
    // earned in.
    client.AwardMedal("brambleton_medal1", 0, "12345");
    client.AwardMedal("brambleton_medal2", 1, "12345");
  }

  std::string LastBody() const {
    // One copy of the list is taken and used for both the check and the read. "(none)" keeps a
    // request that was never sent apart from one with an empty body.
    const std::vector<THttpTransfer> transfers = transport_.Transfers();
    return transfers.empty() ? "(none)" : transfers.back().body;
  }
  // The last request of that action: a request abandoned for a newer one
  // may still reach the transport after it.
  std::string LastBodyOf(const std::string& action) const {
    const std::vector<THttpTransfer> transfers = transport_.Transfers();
    for (auto it = transfers.rbegin(); it != transfers.rend(); ++it) {
      // Both ampersands are needed for an exact match of the action. It works because lang and ver
      // come before the action and a further field follows it. The scan runs from the newest
      // transfer back.
      if (it->body.find("&action=" + action + "&") != std::string::npos) return it->body;
    }
    return "(none)";
  }

  TFakeHttpTransport transport_;
};

TEST_F(QmHiscoresRequestTest, TheEndpointIsTheFirstLineOfHiscoreserverTxt) {
  auto client = MakeClient();
  EXPECT_STREQ(client->server_endpoint().CStr(), kEndpoint);
  client->RequestCategories();
  // This waits for the transfer itself instead of polling, for at least two seconds before giving
  // up. The size is asserted next because the following lines index the list.
  for (int i = 0; i < 2000 && transport_.Transfers().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(transport_.Transfers().size(), 1u);
  EXPECT_EQ(transport_.Transfers()[0].url, kEndpoint);
  EXPECT_TRUE(transport_.Transfers()[0].post);

  struct Case {
    const char* why;
    std::string file;
    // An empty text means that the line is refused; null means that the whole file content is the
    // expected endpoint. The fixed part of the long addresses has 20 characters, so 491 more give
    // the longest accepted length, 511, and 492 give 512, which is refused.
    const char* endpoint;
  } cases[] = {
      {"plain http, no line end", "http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
      {"another scheme", "ftp://scores.test/\n", ""},
      {"not an address", "scores\n", ""},
      {"an empty first line", "\nhttps://scores.test/\n", ""},
      {"longer than 511 bytes", "https://scores.test/" + std::string(492, 'a'), ""},
      {"511 bytes", "https://scores.test/" + std::string(491, 'a'), nullptr},
  };
  for (const Case& c : cases) {
    WriteBytes(root_ / "hiscoreserver.txt", c.file);
    // The log has to start before the client is made, because the line about the file is written
    // while the client starts. The accepted 511-byte row follows refused ones and must not see
    // their lines.
    StartLog();
    auto other = MakeClient();
    const std::string expected = c.endpoint ? c.endpoint : c.file;
    EXPECT_EQ(other->server_endpoint().CStr(), expected) << c.why;
    // The complaint and an empty endpoint go together: a refused address is logged, and an
    // accepted one must not be.
    EXPECT_EQ(Log().find("hiscoreserver.txt does not name") != std::string::npos, expected.empty()) << c.why;
  }
}

// The file is read at start: nothing under its name may hold the start
// (a FIFO), grow the client without bound (a link to /dev/zero) or be read
// whole when it is far larger than an address (a sparse file). The trace
// says what stands there: it was said to name no address.
TEST_F(QmHiscoresRequestTest, AnEndpointFileThatIsNoSmallFileIsIgnoredWithoutWaiting) {
  const std::string path = (root_ / "hiscoreserver.txt").string();
  for (HostileFile kind : AllHostileOutsideFiles()) {
    SCOPED_TRACE(HostileFileName(kind));
    ASSERT_TRUE(MakeHostileFile(path, kind, std::string(kEndpoint) + "\n"));
    StartLog();
    // Only text logged after this point belongs to the current kind of file, so the checks below
    // look at the log from here on.
    const size_t logged = Log().size();
    // If the function below stops before a client is made, this value stays and the comparison
    // with "" fails. An empty start value would let that pass.
    std::string endpoint = "(none)";
    EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
      // A failed assertion leaves this function alone and not the whole test, so the checks after
      // it still run.
      ASSERT_TRUE(ReadAsPlainUser());
      endpoint = MakeClient()->server_endpoint().CStr();
    }));
    EXPECT_EQ(endpoint, "");
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find(std::string("HiScores: hiscoreserver.txt ") + SaidOfOutsideFile(kind)), std::string::npos)
        << log;
    EXPECT_NE(log.find("; it is ignored"), std::string::npos) << log;
    // The general complaint about a bad address must be absent, since the log already names what
    // stands in the file's place.
    EXPECT_EQ(log.find("does not name"), std::string::npos) << log;
  }
}

TEST_F(QmHiscoresRequestTest, ScoreAndCategoryRequestsSendTheirFieldsInOrder) {
  struct Case {
    const char* why;
    std::function<void(TQmHiscores&)> act;
    // The whole body is compared, so the order of the fields, their encoding and the absence of
    // optional ones are all checked at once.
    const char* body;
  } cases[] = {
      {"categories", [](TQmHiscores& c) { c.RequestCategories(); },
       "lang=en&ver=1.0&action=tables&game=Test%20Game"},
      {"scores without categories: no table id",
       [](TQmHiscores& c) { c.RequestScores(0); },
       "lang=en&ver=1.0&action=get&game=Test%20Game&type=mode1&numScores=500"},
      {"scores of a valid category",
       [](TQmHiscores& c) {
         // The space in the first id shows the encoding: "t 1" is sent as table=t%201. Index 0
         // picks this first table.
         c.ParseTables("<hiscore><tables><table table=\"t 1\" name=\"A\"/><table table=\"t2\" name=\"B\"/>"
                       "</tables></hiscore>");
         c.RequestScores(0);
       },
       "lang=en&ver=1.0&action=get&game=Test%20Game&type=mode1&table=t%201&numScores=500"},
      {"scores of an index past the categories",
       [](TQmHiscores& c) {
         c.ParseTables("<hiscore><tables><table table=\"t1\" name=\"A\"/></tables></hiscore>");
         // There is one category, so index 1 is past the end. The request still goes out, just
         // without a table field.
         c.RequestScores(1);
       },
       "lang=en&ver=1.0&action=get&game=Test%20Game&type=mode1&numScores=500"},
      {"the language set by the game",
       [](TQmHiscores& c) {
         c.SetParameter(kHiscoreParameterLanguage, "de");
         c.RequestCategories();
       },
       "lang=de&ver=1.0&action=tables&game=Test%20Game"},
      {"after a submission with an account: its name",
       [](TQmHiscores& c) {
         AddScoreAndMedals(c);
         // The score request follows without waiting for the submission, so the name is known from
         // the call and not from an answer. The ampersand in it must be sent as %26, or it would
         // end the field.
         c.SubmitScore("Ann&Co", "pw", false, false);
         c.RequestScores(0);
       },
       "lang=en&ver=1.0&action=get&game=Test%20Game&type=mode1&numScores=500&username=Ann%26Co"},
      {"after an anonymous submission: no name",
       [](TQmHiscores& c) {
         AddScoreAndMedals(c);
         c.SubmitScore("Ann", "pw", false, false);
         // The second submission has an empty password, which makes it anonymous and clears the
         // name that the first one left.
         c.SubmitScore("Ann", "", false, false);
         c.RequestScores(0);
       },
       "lang=en&ver=1.0&action=get&game=Test%20Game&type=mode1&numScores=500"},
      {"a new user forgets the submitted name",
       [](TQmHiscores& c) {
         AddScoreAndMedals(c);
         c.SubmitScore("Ann", "pw", false, false);
         // The name is the one already set. Setting it again is enough to drop the submitted name.
         c.SetParameter(kHiscoreParameterUserName, "ann");
         c.RequestScores(0);
       },
       "lang=en&ver=1.0&action=get&game=Test%20Game&type=mode1&numScores=500"},
  };
  for (const Case& c : cases) {
    fs::remove(HiscoreFile());
    auto client = MakeClient();
    c.act(*client);
    while (client->Poll(nullptr, 0, nullptr) == kHiscorePollBusy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The kind stays readable after the request has ended and tells which action to look for.
    // Searching by action matters in the cases with submissions, whose abandoned transfers may
    // arrive after the score request.
    EXPECT_EQ(LastBodyOf(client->pending_kind() == kHiscorePendingScores ? "get" : "tables"), c.body) << c.why;
  }
}

// The account name went out in the clear to a plain address in every score
// request; it goes, like a password, to https or this machine only.
TEST_F(QmHiscoresRequestTest, TheAccountNameGoesOnlyWhereAPasswordMay) {
  const struct {
    const char* endpoint;
    // Plain http is accepted for this machine, by number or by name. A private-network address is
    // still another machine, so the name is held back there.
    bool name_sent;
  } cases[] = {
      {"https://scores.test/hs", true},
      {"http://127.0.0.1:8080/hs", true},
      {"http://localhost/hs", true},
      {"http://scores.test/hs", false},
      {"http://10.0.0.1/hs", false},
  };
  for (const auto& c : cases) {
    fs::remove(HiscoreFile());
    WriteBytes(root_ / "hiscoreserver.txt", c.endpoint);
    auto client = MakeClient();
    AddScoreAndMedals(*client);
    // The submission is what makes the client remember the name "Ann"; the score request after it
    // would otherwise have no name to send or hold back.
    client->SubmitScore("Ann", "pw", false, false);
    client->RequestScores(0);
    while (client->Poll(nullptr, 0, nullptr) == kHiscorePollBusy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string body = LastBodyOf("get");
    EXPECT_EQ(body.find("username=Ann") != std::string::npos, c.name_sent) << c.endpoint << ": " << body;
    // Without this check the rows that expect no name would also pass if no request had been sent
    // at all, because "(none)" holds no name either.
    EXPECT_NE(body.find("&numScores=500"), std::string::npos) << c.endpoint << ": the table is still asked for";
  }
}

// A medals submission names the account in its document: with an empty
// password too, it goes only where a password may.
TEST_F(QmHiscoresRequestTest, AMedalsSubmissionGoesOnlyWhereAPasswordMayWhateverThePassword) {
  const struct {
    const char* endpoint;
    const char* password;
    bool sent;
  } cases[] = {
      {"http://scores.test/hs", "", false},       {"http://scores.test/hs", "pw", false},
      {"https://scores.test/hs", "", true},       {"http://127.0.0.1:8080/hs", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.endpoint) + " password '" + c.password + "'");
    fs::remove(HiscoreFile());
    WriteBytes(root_ / "hiscoreserver.txt", c.endpoint);
    // Transfers add up over the cases. The loop below waits for each submission to end, so none of
    // an earlier case can slip into this count.
    const size_t before = transport_.Transfers().size();
    auto client = MakeClient();
    AddScoreAndMedals(*client);
    // The call returns true even where nothing may be sent, so the number of transfers has to tell
    // the cases apart.
    ASSERT_TRUE(client->SubmitMedals("<medal name=\"m\"/>", "Ann", c.password, false));
    while (client->Poll(nullptr, 0, nullptr) == kHiscorePollBusy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(transport_.Transfers().size() > before, c.sent);
  }
}

TEST_F(QmHiscoresRequestTest, TheLanguageOfHiscoreXmlCannotBeChanged) {
  // The file must exist before the client is made. Its "fr" then wins over the "de" set by the
  // game, whereas without the file the game's choice is used.
  WriteBytes(root_ / "hiscore.xml", "<hiscore><language>fr</language></hiscore>");
  auto client = MakeClient();
  client->SetParameter(kHiscoreParameterLanguage, "de");
  client->RequestCategories();
  while (client->Poll(nullptr, 0, nullptr) == kHiscorePollBusy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(LastBody(), "lang=fr&ver=1.0&action=tables&game=Test%20Game");
}

TEST_F(QmHiscoresRequestTest, SubmissionsCarryTheirDocumentEnciphered) {
  // The expected score document is put together from this head, a password line where there is an
  // account, and the tail. "GUID" stands in for the score's identifier, which is read from the
  // client's data and replaced before the comparison.
  const std::string score_head =
      "<?xml version=\"1.0\"?>\n<score\n    guid=\"GUID\"\n    name=\"Ann\"\n";
  const std::string score_tail = "    type=\"mode1\"\n    game=\"Test Game\"\n    score=\"120\"\n    ver=\"1.2.3.4\">\n";
  const std::string medals_head =
      "<?xml version=\"1.0\"?>\n<medals\n    name=\"Ann\"\n    password=\"Pw\"\n    game=\"Test Game\">\n";
  struct Case {
    const char* why;
    bool with_score;  // the user has a score in the current table
    std::function<bool(TQmHiscores&)> act;
    // False means that the request was turned down on the spot: there was nothing to submit, the
    // name held a byte from 0xC0 up, or the name or password was null. An empty password is not
    // refused this way but makes a score anonymous.
    bool result;
    const char* fields;  // the body before the enciphered value; empty: nothing sent
    // The closing tag differs with the content: a score without medals ends in "</score>" and a
    // line break, one with medals has no line break. The comparison is exact, so both forms
    // matter.
    std::string document;
    const char* submitted_name;
  } cases[] = {
      {"anonymous: no password, no medals, name kept", true,
       [](TQmHiscores& c) { return c.Submit("Ann", "", false, kSubmitScore | kSubmitMedals); }, true,
       "lang=en&ver=1.0&game=Test%20Game&action=submit&score=", score_head + score_tail + "</score>\n", ""},
      {"with an account and medals: medals without modes", true,
       [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, kSubmitScore | kSubmitMedals); }, true,
       "lang=en&ver=1.0&game=Test%20Game&action=submit&score=",
       score_head + "    password=\"Pw\"\n" + score_tail +
           "<medal name=\"brambleton_medal1\" per=\"game\"/><medal name=\"brambleton_medal2\" per=\"type\"/>"
           "</score>",
       "Ann"},
      {"with an account, score only", true,
       [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, kSubmitScore); }, true,
       "lang=en&ver=1.0&game=Test%20Game&action=submit&score=",
       score_head + "    password=\"Pw\"\n" + score_tail + "</score>\n", "Ann"},
      {"no score in this type, medals wanted: a medals submission with modes", false,
       [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, kSubmitScore | kSubmitMedals); }, true,
       "lang=en&ver=1.0&game=Test%20Game&action=medals&medals=",
       medals_head +
           "<medal name=\"brambleton_medal1\" per=\"game\"/><medal name=\"brambleton_medal2\" per=\"type\" "
           "type=\"mode1\"/></medals>",
       "Ann"},
      {"medals alone", true, [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, kSubmitMedals); }, true,
       "lang=en&ver=1.0&game=Test%20Game&action=medals&medals=",
       medals_head +
           "<medal name=\"brambleton_medal1\" per=\"game\"/><medal name=\"brambleton_medal2\" per=\"type\" "
           "type=\"mode1\"/></medals>",
       "Ann"},
      {"no score in this type, medals not wanted", false,
       [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, kSubmitScore); }, false, "", "", ""},
      {"neither score nor medals asked for", true,
       [](TQmHiscores& c) { return c.Submit("Ann", "Pw", false, 4); }, false, "", "", ""},
      {"a name with a byte from 0xC0 up", true,
       [](TQmHiscores& c) { return c.Submit("Jos\xC3\xA9", "Pw", false, kSubmitScore); }, false, "", "", ""},
      {"medals without a password field", true,
       [](TQmHiscores& c) { return c.SubmitMedals("<medal/>", "Ann", nullptr, false); }, false, "", "", ""},
      {"medals without a name", true,
       [](TQmHiscores& c) { return c.SubmitMedals("<medal/>", nullptr, "Pw", false); }, false, "", "", ""},
  };
  for (const Case& c : cases) {
    fs::remove(HiscoreFile());
    auto client = MakeClient();
    AddScoreAndMedals(*client);
    // The score and medals were added in mode1, so moving to mode2 leaves the current type without
    // a score. The per-type medal still belongs to mode1, which is why the expected document says
    // type="mode1".
    if (!c.with_score) client->SetParameter(kHiscoreParameterScoreType, "mode2");
    const size_t before = transport_.Transfers().size();
    EXPECT_EQ(c.act(*client), c.result) << c.why;
    while (client->Poll(nullptr, 0, nullptr) == kHiscorePollBusy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // An empty prefix marks the refused cases. They must add no transfer, and there is no body to
    // take apart.
    if (!c.fields[0]) {
      EXPECT_EQ(transport_.Transfers().size(), before) << c.why;
      continue;
    }
    ASSERT_EQ(transport_.Transfers().size(), before + 1) << c.why;
    const std::string body = LastBody();
    // The enciphered value follows directly after this prefix, so the plain fields and the name of
    // the last one are checked before anything is deciphered.
    ASSERT_EQ(body.substr(0, strlen(c.fields)), c.fields) << c.why;
    const std::vector<std::pair<std::string, std::string>> fields = FormFields(body);
    // The enciphered value is the last field. FormFields undoes the URL encoding, so DecipherField
    // gets the base64 text as it was before it was put in the form.
    std::string document = DecipherField(fields.back().second);
    const std::string guid = client->local_data().FindTable("mode1")->rows[0].guid.CStr();
    // Documents of medals alone hold no identifier, so the replacement is made only where one is
    // found.
    if (document.find(guid) != std::string::npos) document.replace(document.find(guid), guid.size(), "GUID");
    EXPECT_EQ(document, c.document) << c.why;
    EXPECT_STREQ(client->submitted_name().CStr(), c.submitted_name) << c.why;
  }
}

TEST_F(QmHiscoresRequestTest, AccountsAreRememberedOrForgottenWithEachSubmission) {
  auto client = MakeClient();
  AddScoreAndMedals(*client);
  TString name;
  TString password;
  EXPECT_FALSE(client->GetAccount(&name, &password));
  // The account is there right after the call, before any poll, so remembering it does not depend
  // on an answer. The true asks for it to be kept.
  ASSERT_TRUE(client->Submit("Ann", "Pw", true, kSubmitScore));
  ASSERT_TRUE(client->GetAccount(&name, &password));
  EXPECT_STREQ(name.CStr(), "Ann");
  EXPECT_STREQ(password.CStr(), "Pw");
  EXPECT_TRUE(MakeClient()->GetAccount(nullptr, nullptr)) << "saved with the change";
  // False does more than not store the account: it removes the one already held. The new client
  // two lines on shows that the saved file lost it too.
  ASSERT_TRUE(client->Submit("Ann", "Pw", false, kSubmitMedals));
  EXPECT_FALSE(client->GetAccount(&name, &password));
  EXPECT_FALSE(MakeClient()->GetAccount(nullptr, nullptr));
  // The remembered account name is the one a global row is matched by.
  ASSERT_TRUE(client->Submit("Annie", "Pw", true, kSubmitScore));
  client->SetParameter(kHiscoreParameterUserName, "ann");  // forgets the submitted name, not the account
  // The row below carries this score's own identifier but the name "Annie", while the current user
  // is "ann".
  const std::string guid = client->local_data().FindTable("mode1")->rows[0].guid.CStr();
  ASSERT_TRUE(client->ParseScores("<hiscore><scores><score name=\"Annie\" guid=\"" + guid +
                                  "\" score=\"120\"/></scores></hiscore>"));
  // The row is found although the user is "ann" and the submitted name was just forgotten, which
  // leaves the remembered account name "Annie" to match it.
  EXPECT_TRUE(client->GetUserScore(1, nullptr, nullptr, nullptr, 0));
}

}  // namespace
}  // namespace hiscore_test
