// A server library that lacks entry points: the optional set-up calls are
// skipped, and a request whose entry point is missing fails when polled.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/online/tests/servlet_stub_controls.h"
#include "engine/online/tests/support/fake_http_server.h"

namespace hiscore_test {
namespace {

class QmHiscoresPartialServletTest : public HiscoreFolderTest {
 protected:
  void SetUp() override {
    HiscoreFolderTest::SetUp();
    ASSERT_TRUE(stub_.Loaded());
    stub_.Reset();
    SetConfig("qmgamemodename1", "mode_a");
    WriteBytes(root_ / "hiscoreserver.txt", server_.Url("/hs"));
  }
  void TearDown() override {
    EXPECT_EQ(server_.Connections(), 0);
    HiscoreFolderTest::TearDown();
  }
  ServletStubControls stub_;
  TFakeHttpServer server_;
};

TEST_F(QmHiscoresPartialServletTest, MissingEntryPointsFailTheirRequests) {
  {
    TQmHiscores client(true);
    EXPECT_EQ(stub_.Recording(), "CreateLocalServer\n") << "the set-up calls it lacks are skipped";
    client.SetParameter(kHiscoreParameterUserName, "ann");
    client.SetParameter(kHiscoreParameterScoreType, "mode1");
    client.AddScore(10, true, nullptr);
    client.AwardMedal("brambleton_medal1", 0, nullptr);
    char message[128] = "";

    // No "HiscoreServer_SubmitScore": the submission fails whatever the status says.
    stub_.SetAnswer(1, "<hiscore><score/></hiscore>");
    EXPECT_TRUE(client.Submit("Ann", "Pw", false, kSubmitScore));
    EXPECT_EQ(client.Poll(message, sizeof message, nullptr), kHiscorePollFailed);
    EXPECT_STREQ(message, kHiscoreDefaultMessage);
    EXPECT_TRUE(client.GetUserScore(0, nullptr, nullptr, nullptr, 0)) << "still unsubmitted";

    // "HiscoreServer_SubmitMedals" is there, "HiscoreServer_GetContents" is
    // not: the answer reads as empty, which is no answer.
    EXPECT_TRUE(client.Submit("Ann", "Pw", false, kSubmitMedals));
    EXPECT_EQ(client.Poll(message, sizeof message, nullptr), kHiscorePollFailed);
    EXPECT_EQ(client.CountUnsubmittedMedals(), 1);
    EXPECT_NE(Log().find("HiScore XML parsing error!"), std::string::npos);
  }
  EXPECT_NE(stub_.Recording().find("FreeLocalServer(7)"), std::string::npos);
}

}  // namespace
}  // namespace hiscore_test
