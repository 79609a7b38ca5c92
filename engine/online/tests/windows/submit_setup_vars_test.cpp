// The submission dialog's setup text: every byte of a name, account or
// password reads back from the script as it was, and nothing inside one
// runs as script text.
#include <climits>
#include <string>

#include "engine/online/submit_setup_vars.h"
#include "engine/online/tests/windows/online_window_test_support.h"

namespace online_windows_test {
namespace {

// Builds setup text, runs it in the window script and reads the globals back, so a test judges
// what Lua makes of the text and not only its spelling.
class SubmitSetupVarsTest : public OnlineWindowTest {
 protected:
  // Runs the text in the window script; the globals it set, as one line.
  std::string RunSetup(const TString& text) {
    // Lua gives nil to every name left of the single value. Without this a global that the text
    // fails to set would still show the previous case's value.
    Run("gNameEdit, gAccountEdit, gPassEdit, gRemember, gMedalsMode, gEligibleScore, gInjected = nil");
    // The log is compared as well as the result, so a script that runs but leaves a trace also
    // fails.
    const std::string log_before = LogText();
    EXPECT_TRUE(script_->DoLuaString(text.CStr())) << text.CStr();
    EXPECT_EQ(LogText(), log_before) << "no trace: " << text.CStr();
    // gInjected stays nil unless part of a name, account or password ran as script. A score left
    // out of the text also reads as nil.
    return Eval("gRemember") + " " + Eval("gMedalsMode") + " " + Eval("gEligibleScore") + " " + Eval("gInjected");
  }
};

TEST_F(SubmitSetupVarsTest, EveryTextReadsBackByteForByte) {
  // The digit rows need escapes of full width: Lua reads up to three decimal digits, so byte 1
  // before "23" must be written \00123, as \123 would be one other byte. Their C++ literals are
  // split because a hex escape would swallow the digits that follow.
  struct Case {
    const char* why;
    std::string name;
    std::string account;
    std::string password;
  } cases[] = {
      {"plain", "Ann", "ann.lee", "secret"},
      {"quotes", "O'Brien", "it's", "'"},
      {"backslashes before the quote", "x\\", "\\'", "\\\\'\\"},
      {"long brackets", "]]", "[[a]]", "]]--[["},
      {"line ends", "a\nb", "c\r\nd", "\n"},
      {"UTF-8", "Zo\xC3\xAB \xC3\xA9t\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB2"},
      {"control and high bytes", "\x01\x1F\x7F", "\t\x1B", "\x80\xFE\xFF"},
      {"digits after escaped bytes", "\x01" "23", "\x0A" "9", "\xFF" "255"},
      {"script text", "'; gInjected = 1; x = '", "]] gInjected = 2 --", "\\'; gInjected = 3 --"},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    // Account and password are filled in both rounds, so the round without an account shows that
    // they are left out and not merely empty.
    for (bool has_account : {true, false}) {
      SubmitSetupValues values;
      values.anonymous_name = c.name.c_str();
      values.has_account = has_account;
      values.account_name = c.account.c_str();
      values.password = c.password.c_str();
      const TString text = BuildSubmitSetupVars(values);
      // A raw line end would break a quoted Lua string, so control bytes and those from 0x7F up
      // must arrive as escapes.
      for (unsigned char byte : std::string(text.CStr())) {
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << c.why << ": plain ASCII on one line: " << text.CStr();
      }
      EXPECT_EQ(RunSetup(text), has_account ? "true false 0 nil" : "false false 0 nil") << c.why;
      EXPECT_EQ(Global("gNameEdit"), c.name) << c.why;
      EXPECT_EQ(Global("gAccountEdit"), has_account ? c.account : "") << c.why;
      EXPECT_EQ(Global("gPassEdit"), has_account ? c.password : "") << c.why;
    }
  }
}

TEST_F(SubmitSetupVarsTest, TheTextKeepsItsPiecesInOrder) {
  // With medals mode on, the score piece is missing altogether: the second case passes 99, yet
  // gEligibleScore reads nil.
  struct Case {
    SubmitSetupValues values;
    const char* text;
    const char* globals;
  } cases[] = {
      {{"Ann", false, "", "", false, 1250}, "gNameEdit='Ann'; gAccountEdit=''; gPassEdit=''; gRemember=false; "
                                            "gMedalsMode=false;gEligibleScore=1250",
       "false false 1250 nil"},
      {{"", true, "ann", "p'w", true, 99}, "gNameEdit=''; gAccountEdit='ann'; gPassEdit='p\\'w'; gRemember=true; "
                                           "gMedalsMode=true;",
       "true true nil nil"},
      {{"A", false, "", "", false, INT_MIN}, "gNameEdit='A'; gAccountEdit=''; gPassEdit=''; gRemember=false; "
                                             "gMedalsMode=false;gEligibleScore=-2147483648",
       "false false -2147483648 nil"},
      {{"\xC3\xA9", false, "", "", true, 0}, "gNameEdit='\\195\\169'; gAccountEdit=''; gPassEdit=''; "
                                             "gRemember=false; gMedalsMode=true;",
       "false true nil nil"},
  };
  for (const Case& c : cases) {
    const TString text = BuildSubmitSetupVars(c.values);
    EXPECT_STREQ(text.CStr(), c.text);
    EXPECT_EQ(RunSetup(text), c.globals) << c.text;
  }
}

// The script global reads the user's name preference, remembered account
// and first local score through the services.
TEST_F(SubmitSetupVarsTest, TheScriptGlobalFillsFromTheUsersDataAndTheDialogRunsIt) {
  // With no preference, account or score stored, the texts are empty and the score is 0. The
  // argument becomes gMedalsMode.
  Run("gSetup = GetLuaServerSubmitSetupVars(false)");
  EXPECT_EQ(Global("gSetup"), "gNameEdit=''; gAccountEdit=''; gPassEdit=''; gRemember=false; "
                              "gMedalsMode=false;gEligibleScore=0");
  services_.preferences["_anonusername"] = "Zo\xC3\xAB'";
  client_->AddScore(700, true, nullptr);
  client_->AddScore(900, true, nullptr);
  Answer("<hiscore/>");
  // The password holds a quote, a backslash, brackets and a line end. In the text the first two
  // gain a backslash, the brackets stay as they are and the line end becomes \010.
  ASSERT_TRUE(client_->Submit("ann.lee", "p'w\\]]\n", true, kSubmitScore));
  ASSERT_TRUE(client_->GetAccount(nullptr, nullptr));
  Run("gSetup = GetLuaServerSubmitSetupVars(false)");
  EXPECT_EQ(Global("gSetup"), "gNameEdit='Zo\\195\\171\\''; gAccountEdit='ann.lee'; gPassEdit='p\\'w\\\\]]\\010'; "
                              "gRemember=true; gMedalsMode=false;gEligibleScore=900");
  // Only the medals flag changes, and the 900 disappears from the text with it.
  Run("gSetup = GetLuaServerSubmitSetupVars(true)");
  EXPECT_EQ(Global("gSetup"), "gNameEdit='Zo\\195\\171\\''; gAccountEdit='ann.lee'; gPassEdit='p\\'w\\\\]]\\010'; "
                              "gRemember=true; gMedalsMode=true;");

  // The test layout runs it and fills its edits.
  Run("gMedalsMode = false");
  // gSetup now holds the medals text, which sets no score, so the 900 checked at the end cannot
  // come from running that text.
  RunLayout("submit.lua");
  EXPECT_EQ(Label("nameedit"), "Zo\xC3\xAB'");
  EXPECT_EQ(Label("accountedit"), "ann.lee");
  EXPECT_EQ(Label("passedit"), "p'w\\]]\n");
  EXPECT_EQ(Eval("GetButtonToggleState('remember')"), "true");
  EXPECT_EQ(Global("gEligibleScore"), "900");
}

}  // namespace
}  // namespace online_windows_test
