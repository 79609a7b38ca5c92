// The windows over the real HTTP client: the scripted server on 127.0.0.1
// answers, then a port that refuses every connection.
#include <string>

#include "engine/online/tests/support/fake_http_server.h"
#include "engine/online/tests/windows/online_window_test_support.h"
#include "engine/windows/modal_window.h"

namespace online_windows_test {
namespace {

// Points a real client at an address through a file in the test folder, and sums up five windows
// in one string so that a single comparison checks them together.
class HiscoreServiceTest : public OnlineWindowTest {
 protected:
  // A client of the system's transport that asks the address.
  void UseEndpoint(const std::string& address) {
    // Written before the client is made, so the address is in place whenever that client reads it.
    hiscore_test::WriteBytes(folder_path_ / "hiscoreserver.txt", address + "\n");
    UseClient(MakeClient(nullptr));
  }
  // The order is fixed and each entry ends in a space, the last one too: with only the first and
  // last windows shown, the result is "server+ error- global- name1- rightpanelsmall+ ".
  std::string Visibility() {
    std::string out;
    for (const char* name : {"server", "error", "global", "name1", "rightpanelsmall"}) {
      out += std::string(name) + (Shown(name) ? "+ " : "- ");
    }
    return out;
  }
};

TEST_F(HiscoreServiceTest, TheOnlineTableComesFromTheServerAndAClosedPortShowsTheError) {
  // The script is played by connection order, not by what is asked: the first connection gets the
  // categories and the second gets the rows, so the client must ask for them in that order.
  TFakeHttpServer server({TFakeHttpStep::Answer(200, ServiceAnswer({"Weekly"}, {})),
                          TFakeHttpStep::Answer(200, ServiceAnswer({}, NumberedRows(12)))});
  UseEndpoint(server.Url("/hs"));
  THiscore* window = OpenHiscores();
  Press("view");
  EXPECT_EQ(window->GetViewState(), kHiscoreViewWaitingForCategories);
  EXPECT_EQ(Visibility(), "server+ error- global- name1- rightpanelsmall+ ");
  Settle(window);
  ASSERT_EQ(window->GetViewState(), kHiscoreViewOnline);
  EXPECT_EQ(Visibility(), "server- error- global+ name1+ rightpanelsmall+ ");
  EXPECT_EQ(Label("name1") + " " + Label("name10"), "player1 player10");
  EXPECT_EQ(Label("category"), "Weekly");
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_NE(server.Requests()[0].body.find("action=tables"), std::string::npos);
  EXPECT_NE(server.Requests()[1].body.find("action=get"), std::string::npos);
  // ServiceAnswer names the first category's table "t0", so finding it here proves that the second
  // request was built from the first answer.
  EXPECT_NE(server.Requests()[1].body.find("table=t0"), std::string::npos);

  // The order matters: hiscore.xml stays in the folder once written, so the case without it has to
  // run first.
  struct Case {
    const char* why;
    const char* hiscore_xml;  // null: none
    const char* message;
  } cases[] = {
      {"the default text", nullptr, kHiscoreDefaultMessage},
      {"the configured text", "<hiscore><defaulterror>The scores are resting.</defaulterror></hiscore>",
       "The scores are resting."},
  };
  // Holds its port for the whole loop, so no other process can start listening there and answer.
  TClosedPort closed;
  for (const Case& c : cases) {
    if (c.hiscore_xml) hiscore_test::WriteBytes(folder_path_ / "hiscore.xml", c.hiscore_xml);
    // The client is replaced while the window stays open, so the first pass also checks that the
    // table shown earlier gives way to the error.
    UseEndpoint(closed.Url("/hs"));
    Press("view");
    EXPECT_TRUE(Shown("server")) << c.why;
    Settle(window);
    ASSERT_EQ(window->GetViewState(), kHiscoreViewError) << c.why;
    EXPECT_EQ(Visibility(), "server- error+ global- name1- rightpanelsmall+ ") << c.why;
    EXPECT_EQ(Label("error"), c.message) << c.why;
  }
}

TEST_F(HiscoreServiceTest, ASubmissionGoesToTheServerOrShowsTheClosedPortsFailure) {
  TFakeHttpServer server({TFakeHttpStep::Answer(200, "<hiscore><score/></hiscore>")});
  TClosedPort closed;
  struct Case {
    std::string endpoint;
    const char* return_value;  // null: the failure shows
  } cases[] = {{server.Url("/hs"), "qualified"}, {closed.Url("/hs"), nullptr}};
  for (const Case& c : cases) {
    UseEndpoint(c.endpoint);
    // Each pass has a new client, so it needs a score of its own to submit.
    client_->AddScore(640, true, nullptr);
    auto* dialog = new TModalWindow();
    manager_->PushModal(dialog);
    RunLayout("submit.lua", dialog);
    // The result is cleared first, so a value left from before cannot be taken for this
    // submission's.
    Run("gReturnValue = nil; SubmitToServer('Annie', '', '', false, false)");
    // Either ending stops the wait: success leaves root_ on top, while failure keeps the dialog
    // there and shows its error.
    StepUntil([&] { return manager_->GetTopModal() == root_ || Shown("submiterror"); });
    if (c.return_value) {
      EXPECT_EQ(manager_->GetTopModal(), root_);
      EXPECT_EQ(Global("gReturnValue"), c.return_value);
      // Only the first pass uses this server, and its submission must take exactly one request.
      EXPECT_EQ(server.Requests().size(), 1u);
    } else {
      EXPECT_EQ(Label("submiterror"), kHiscoreDefaultMessage);
      EXPECT_FALSE(Shown("submitconnect"));
      EXPECT_TRUE(Shown("submiterrorok"));
      // A failed submission leaves the dialog on the stack, so the test pops it by its id.
      manager_->DoPopModal(dialog->GetIdString());
    }
    manager_->DestroyPendingWindows();
  }
}

}  // namespace
}  // namespace online_windows_test
