// TServerSubmit over the test layout in a dialog of its own: what it sends,
// how the dialog ends, failures, and the send button following the edits.
#include <string>
#include <vector>

#include "engine/online/server_submit.h"
#include "engine/online/tests/windows/online_window_test_support.h"
#include "engine/render/markup.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text_edit.h"

namespace online_windows_test {
namespace {

// Runs the submission form in a dialog over the root and checks what leaves through the fake
// transport, how the dialog ends and what the client remembers. Each submission sets an answer,
// opens the dialog, calls SubmitToServer from script and lets Finish step the clock until the
// dialog has popped or its failure shows. Success is read from the script's gReturnValue and the
// submitted mark on the score, failure from the children still on screen. The answer must be set
// before the script call. A popped dialog still has to be destroyed before its script function
// goes.
class ServerSubmitTest : public OnlineWindowTest {
 protected:
  // The layout in a dialog pushed over the root.
  TModalWindow* OpenSubmit(bool medals_mode) {
    // Set before submit.lua runs, so the script finds the mode in place while it builds the form.
    Run(std::string("gMedalsMode = ") + (medals_mode ? "true" : "false"));
    auto* dialog = new TModalWindow();
    dialog->SetName("submitdialog");
    manager_->PushModal(dialog);
    RunLayout("submit.lua", dialog);
    EXPECT_TRUE(Find("submitwindow") && Find("submitwindow")->IsKindOf(TServerSubmit::GetFactory()));
    return dialog;
  }
  // Steps until the dialog is gone or its failure shows.
  void Finish() {
    // A success pops the dialog and a failure leaves it up with a message, so either ends the
    // wait. If neither comes, the time limit ends it and the checks that follow fail.
    StepUntil([this] { return manager_->GetTopModal() == root_ || Shown("submiterror"); });
  }
  // The submitted document of the n-th request, deciphered.
  std::string Document(size_t request, const char* field) {
    return hiscore_test::DecipherField(Field(request, field));
  }
  std::string Visibility() {
    std::string out;
    for (const char* name : {"submiterror", "submitconnect", "submiterrorok", "form"}) {
      out += std::string(name) + (Shown(name) ? "+ " : "- ");
    }
    return out;
  }
  bool AnnsScoreSubmitted() {
    // Looks at the top row of mode 0's table, which is ann's because these tests add no other
    // user. With no table or no rows the answer is false.
    const HiscoreTable* table = client_->local_data().FindTable(kModeScoreTypes[0]);
    return table && !table->rows.empty() && table->rows.front().submitted;
  }
};

// An accepted score gives "qualified" when the answer holds a score element and "success" when it
// does not. An account name wins over a typed name. Without an account the password is not sent
// and no account is kept, even when asked to remember it; the typed name is kept as a preference
// instead.
TEST_F(ServerSubmitTest, SubmissionsEndTheDialogWithTheirOutcome) {
  struct Case {
    const char* why;
    const char* call;
    const char* answer;
    const char* return_value;
    std::vector<const char*> document_has;  // in the "score" document
    const char* document_lacks;
    bool account_kept;
    const char* anonymous_name;  // the preference afterwards
  } cases[] = {
      {"account, accepted into a table", "SubmitToServer('typed', 'ann.lee', 'pw', true, false)",
       "<hiscore><score/></hiscore>", "qualified", {"name=\"ann.lee\"", "password=\"pw\""}, "typed", true, ""},
      {"account, not remembered, not in a table", "SubmitToServer('', 'ann.lee', 'pw', false, false)", "<hiscore/>",
       "success", {"name=\"ann.lee\"", "password=\"pw\""}, "typed", false, ""},
      {"anonymous", "SubmitToServer('Annie', '', 'ignored', true, false)", "<hiscore><score/></hiscore>",
       "qualified", {"name=\"Annie\""}, "password", false, "Annie"},
  };
  for (const Case& c : cases) {
    // Removing ann drops the score already marked as submitted, so the fresh 640 starts unmarked
    // and an earlier case cannot satisfy the check for this one.
    client_->RemoveUser("ann");
    client_->AddScore(640, true, nullptr);
    services_.preferences.clear();
    Answer(c.answer);
    const size_t before = transport_.Transfers().size();
    OpenSubmit(false);
    Run(c.call);
    // Checked before Finish: the form gives way to the connecting notice during the call itself,
    // before an answer is handled.
    EXPECT_EQ(Eval("gSwitchedTo"), "true") << c.why;
    EXPECT_FALSE(Shown("form")) << c.why;
    EXPECT_TRUE(Shown("submitconnect")) << c.why;
    Finish();
    EXPECT_EQ(manager_->GetTopModal(), root_) << c.why << ": the dialog was popped";
    EXPECT_EQ(Global("gReturnValue"), c.return_value) << c.why;
    EXPECT_EQ(Field(before, "action"), "submit") << c.why;
    const std::string document = Document(before, "score");
    for (const char* piece : c.document_has) {
      EXPECT_NE(document.find(piece), std::string::npos) << c.why << ": " << document;
    }
    EXPECT_EQ(document.find(c.document_lacks), std::string::npos) << c.why << ": " << document;
    EXPECT_EQ(client_->GetAccount(nullptr, nullptr), c.account_kept) << c.why;
    EXPECT_EQ(services_.GetUserPreference("_anonusername").CStr(), std::string(c.anonymous_name)) << c.why;
    EXPECT_TRUE(AnnsScoreSubmitted()) << c.why;
    // Popping the dialog only leaves its windows pending. The script function goes when they are
    // really destroyed.
    manager_->DestroyPendingWindows();
    EXPECT_EQ(Eval("SubmitToServer"), "nil") << c.why << ": the window took its function along";
  }
}

// Both a score and a medal are waiting, so the untouched score shows that the last argument picks
// the medals alone. The answer has no score element, hence "success" and not "qualified".
TEST_F(ServerSubmitTest, MedalsModeSendsTheMedalsAlone) {
  client_->AddScore(640, true, nullptr);
  client_->AwardMedal("brambleton_medal1", 0, nullptr);
  Answer("<hiscore><medals/></hiscore>");
  OpenSubmit(true);
  Run("SubmitToServer('', 'ann.lee', 'pw', false, true)");
  Finish();
  EXPECT_EQ(Global("gReturnValue"), "success");
  EXPECT_EQ(Field(0, "action"), "medals");
  EXPECT_EQ(client_->CountUnsubmittedMedals(), 0);
  EXPECT_FALSE(AnnsScoreSubmitted()) << "the score was not sent";
}

TEST_F(ServerSubmitTest, AFailureShowsItsMessageAndMarksNothing) {
  struct Case {
    const char* why;
    const char* call;
    THttpOutcome outcome;
    const char* answer;
    const char* message;
    // 0 where the window refuses before anything is sent, 1 where the failure comes from the
    // connection or the service.
    size_t requests;
  } cases[] = {
      {"unreachable", "SubmitToServer('', 'ann.lee', 'pw', true, false)", THttpOutcome::kConnectFailed, "",
       kHiscoreDefaultMessage, 1},
      {"refused with markup in the message", "SubmitToServer('Annie', '', '', false, false)", THttpOutcome::kDone,
       "<hiscore><message>&lt;u&gt;Bad&lt;/u&gt;</message></hiscore>", "<u>Bad</u>", 1},
      // Refused before sending: an earlier request's answer must not be
      // taken for this one's.
      {"a name the service does not take", "SubmitToServer('Zo\xC3\xAB', '', '', false, false)", THttpOutcome::kDone,
       "<hiscore><score/></hiscore>", kSubmitNameRefusedMessage, 0},
      {"nothing to submit", "SubmitToServer('', 'ann.lee', 'pw', false, true)", THttpOutcome::kDone,
       "<hiscore><score/></hiscore>", kSubmitNothingMessage, 0},
  };
  // Added once for all cases: none of them may mark it as submitted, and a mark made by one would
  // also fail the cases after it.
  client_->AddScore(640, true, nullptr);
  for (const Case& c : cases) {
    // A finished request of the high-score window before the dialog opens.
    Answer("<hiscore><scores/></hiscore>");
    client_->RequestScores(0);
    StepUntil([this] {
      char message[512];
      return client_->Poll(message, sizeof message, nullptr) != kHiscorePollBusy;
    });
    // Replaced only after the earlier request has finished, so that request cannot pick up this
    // case's answer. The count below is likewise taken late enough to leave the earlier request
    // out.
    Answer(c.answer, c.outcome);
    const size_t before = transport_.Transfers().size();
    TModalWindow* dialog = OpenSubmit(false);
    Run(c.call);
    Finish();
    EXPECT_EQ(manager_->GetTopModal(), dialog) << c.why << ": the dialog stays";
    EXPECT_EQ(Eval("gReturnValue"), "nil") << c.why;
    EXPECT_EQ(Visibility(), "submiterror+ submitconnect- submiterrorok+ form- ") << c.why;
    // The refused message arrives as "<u>Bad</u>" once the XML is read, and the label must show
    // those tags as text instead of underlining the word.
    EXPECT_EQ(Label("submiterror"), EscapeMarkup(c.message).CStr()) << c.why;
    EXPECT_FALSE(AnnsScoreSubmitted()) << c.why;
    EXPECT_EQ(transport_.Transfers().size(), before + c.requests) << c.why;
    // The failure stays dismissed: it is not polled again.
    Run("SwitchModes(false); EnableWindow('submiterror', false)");
    // Ten poll intervals pass with the message hidden by hand. If the finished failure were still
    // polled, it would show again within them.
    for (int step = 0; step < 10; ++step) {
      time_.Advance(kHiscorePollIntervalMs);
      dialog->RunTasks(0);
    }
    EXPECT_FALSE(Shown("submiterror")) << c.why;
    // A failed dialog does not close itself, so it is popped and destroyed here. Otherwise the
    // next case would find this one's children by name and Finish would not see the root on top.
    manager_->DoPopModal(dialog->GetIdString());
    manager_->DestroyPendingWindows();
  }
}

TEST_F(ServerSubmitTest, TheSendButtonShowsWhileANameOrAccountIsTyped) {
  OpenSubmit(false);
  auto* name = static_cast<TTextEdit*>(Find("nameedit"));
  auto* account = static_cast<TTextEdit*>(Find("accountedit"));
  auto* password = static_cast<TTextEdit*>(Find("passedit"));
  EXPECT_FALSE(Shown("submittoserver")) << "both edits start empty";
  struct Step {
    TTextEdit* edit;
    const char* typed;  // "\b": a backspace
    bool shown;
  } steps[] = {
      {password, "x", false}, {name, "A", true}, {name, "\b", false}, {account, "b", true},
      {name, "c", true},      {account, "\b", true}, {name, "\b", false},
  };
  // The steps build on each other. After "b" and "c" both edits hold text, so deleting the account
  // leaves the button up because of the name, and deleting the name then hides it. The password
  // alone does not show it.
  for (const Step& step : steps) {
    manager_->SetFocus(step.edit);
    step.edit->OnText(step.typed);
    // The edit reports its change by a message, so the button follows only once the queue has been
    // worked through.
    manager_->ProcessMessages();
    EXPECT_EQ(Shown("submittoserver"), step.shown)
        << step.edit->GetName().CStr() << " " << step.typed << ": " << name->GetLabel().CStr() << "|"
        << account->GetLabel().CStr();
  }
}

}  // namespace
}  // namespace online_windows_test
