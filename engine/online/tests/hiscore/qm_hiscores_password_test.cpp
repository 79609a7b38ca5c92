// A password given to a submission lives in memory, in the enciphered file
// and in the enciphered request only: never in the trace log, on standard
// output or error, or in the file's stored bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/online/tests/support/fake_http_server.h"
#include "engine/platform/http_session.h"

namespace hiscore_test {
namespace {

using namespace std::chrono_literals;

// Sends submissions with a password from a saving client to a fake HTTP server, then searches for
// that password in the request bodies, the trace log, the captured output and the stored file. The
// searches look for this exact text, so it must not occur in anything else the test writes. Some
// checks ask for text that has to be there, so that an empty log or file cannot pass for a clean
// result.
constexpr const char* kPassword = "Pw-7731x";

class QmHiscoresPasswordTest : public HiscoreFolderTest {
 protected:
  void TearDown() override {
    // No worker outlives the test and its server.
    EXPECT_TRUE(ShutdownHttpSession());
    HiscoreFolderTest::TearDown();
  }
};

// Polls until the submission is no longer busy. After 20 seconds it gives up and returns the busy
// value, so a stuck submission fails the caller's comparison instead of hanging the test.
int PollResultToEnd(TQmHiscores& client) {
  char message[512];
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  int result = kHiscorePollBusy;
  while (result == kHiscorePollBusy && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
    result = client.Poll(message, sizeof message, nullptr);
  }
  return result;
}

TEST_F(QmHiscoresPasswordTest, NoPasswordInTracesOutputOrStoredBytes) {
  SetConfig("hiscoreverbose", "1");
  TFakeHttpServer server({TFakeHttpStep::Answer(200, "<hiscore><score/></hiscore>"),
                          TFakeHttpStep::Answer(200, "<hiscore><medals/></hiscore>"),
                          TFakeHttpStep::Answer(403, "<hiscore><message>hiscore.error.invalidUsernameOrPassword"
                                                     "</message><protocolError>bad account</protocolError>"
                                                     "</hiscore>")});
  WriteBytes(root_ / "hiscoreserver.txt", server.Url("/hs"));
  // Capture starts before the client is built and ends after its scope closes, so output from its
  // construction and destruction is searched too.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string plain_while_remembered;
  {
    TQmHiscores client(true);
    client.SetParameter(kHiscoreParameterUserName, "ann");
    client.SetParameter(kHiscoreParameterScoreType, "mode1");
    client.AddScore(10, true, nullptr);
    client.AwardMedal("brambleton_medal1", 0, nullptr);
    EXPECT_TRUE(client.Submit("Ann", kPassword, true, kSubmitScore | kSubmitMedals));
    EXPECT_EQ(PollResultToEnd(client), kHiscorePollDone);
    // Read now, because the refusal further down makes the client forget the account and its
    // password.
    plain_while_remembered = FilePlainText();
    EXPECT_TRUE(client.Submit("Ann", kPassword, true, kSubmitMedals));
    EXPECT_EQ(PollResultToEnd(client), kHiscorePollDone);
    EXPECT_TRUE(client.Submit("Ann", kPassword, true, kSubmitScore));
    EXPECT_EQ(PollResultToEnd(client), kHiscorePollFailed) << "refused";
    EXPECT_FALSE(client.GetAccount(nullptr, nullptr));
    // The name contains the byte C3, and valid user names have no byte from C0 up. The count of
    // three requests below confirms that nothing was sent for it.
    EXPECT_FALSE(client.Submit("J\xC3\xA9", kPassword, true, kSubmitScore)) << "refused before sending";
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(server.Requests().size(), 3u);
  for (const TSeenHttpRequest& request : server.Requests()) {
    EXPECT_EQ(request.body.find(kPassword), std::string::npos) << "only the enciphered document holds it";
  }
  // The deciphered text does hold the password, which gives the search of the raw file bytes below
  // its meaning.
  EXPECT_NE(plain_while_remembered.find(kPassword), std::string::npos) << "remembered, enciphered";
  EXPECT_EQ(Log().find(kPassword), std::string::npos) << Log();
  EXPECT_NE(Log().find("HiScore Protocol Error: bad account"), std::string::npos) << "the log was written";
  EXPECT_EQ(out.find(kPassword), std::string::npos);
  EXPECT_EQ(err.find(kPassword), std::string::npos);
  EXPECT_EQ(FileBytes().find(kPassword), std::string::npos);
  EXPECT_FALSE(FileBytes().empty());
}

}  // namespace
}  // namespace hiscore_test
