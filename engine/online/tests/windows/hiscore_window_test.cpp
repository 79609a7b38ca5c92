// THiscore over the test layout and a client whose requests a fake
// transport answers: which rows, children and texts each view state shows,
// what each button does, and the script functions.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tests/hostile_files.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/tests/windows/online_window_test_support.h"
#include "engine/render/markup.h"
#include "engine/windows/image.h"

namespace online_windows_test {
namespace {

// Drives a high-score window the way a player would, by button presses and script calls, and reads
// back which children show and what their labels say. The usual path sets a canned answer, presses
// "view", lets Settle step the clock until neither waiting state holds, and then compares. The
// answer has to be in place before the press that starts a request, and reading results before
// Settle would catch a waiting state. The string helpers flatten many children into one line, so a
// single comparison covers them and a failure prints the whole picture. Tests that open several
// windows close each one first, because children are looked up by name from the root.
class HiscoreWindowTest : public OnlineWindowTest {
 protected:
  // The window in the online view of the answer's table.
  THiscore* OpenOnline(const std::string& answer) {
    THiscore* window = OpenHiscores();
    // One answer serves whatever requests the press leads to, so it has to hold the tables and the
    // scores together.
    Answer(answer);
    Press("view");
    Settle(window);
    // Settle returns quietly when its 20 seconds run out, so the state is checked here and the
    // window's error text is printed if it is wrong.
    EXPECT_EQ(window->GetViewState(), kHiscoreViewOnline) << window->GetErrorText().CStr();
    return window;
  }
  void Close(TWindow* window) {
    // The pending destruction is carried out at once rather than left for later, since loops open
    // the same layout again and find its window by name.
    manager_->DestroyWindow(window);
    manager_->DestroyPendingWindows();
  }
  // The names the ten slots show, "-" for a hidden slot.
  std::string SlotNames() {
    std::string names;
    // Slots count from 1. Two rows "bob" and "ann" give "bob ann - - - - - - - -", with no space
    // after the last slot.
    for (int n = 1; n <= kHiscoreRowSlots; ++n) {
      const std::string slot = std::to_string(n);
      names += Shown("name" + slot) ? Label("name" + slot) : "-";
      names += n < kHiscoreRowSlots ? " " : "";
    }
    return names;
  }
  std::string Ranks() {
    std::string ranks;
    // Rank children are named by the bare slot number and their labels carry the dot, so ranks 1,
    // 1 and 3 read "1.1.3.". The walk ends at the first hidden slot.
    for (int n = 1; n <= kHiscoreRowSlots && Shown(std::to_string(n)); ++n) ranks += Label(std::to_string(n));
    return ranks;
  }
  // Whether each child shows, as "name+" or "name-".
  std::string Visibility(const std::vector<std::string>& names) {
    std::string out;
    // Shown is false for a child that does not exist as well as for a hidden one, so a misspelt
    // name also gives "-". Each entry ends in a space, which the expected strings must keep.
    for (const std::string& name : names) out += name + (Shown(name) ? "+ " : "- ");
    return out;
  }
};

// The cases have a press down move ten rows, but no further than five before the end: 23 rows go
// 0, 10, 18 and 7 rows go 0, 2. A press up takes ten off again, 18 to 8, and stops at 0.
TEST_F(HiscoreWindowTest, OnlineTablesScrollByPagesAndKeepTheLastPageFull) {
  struct Case {
    int rows;
    std::vector<const char*> presses;
    // Counted from 0, so first row 10 puts "player11" in the first slot.
    int first_row;
    const char* names;
    bool up;
    bool down;
  } cases[] = {
      {7, {}, 0, "player1 player2 player3 player4 player5 player6 player7 - - -", false, false},
      {7, {"scrolldown"}, 2, "player3 player4 player5 player6 player7 - - - - -", true, false},
      {23, {"scrolldown"}, 10,
       "player11 player12 player13 player14 player15 player16 player17 player18 player19 player20", true, true},
      {23, {"scrolldown", "scrolldown"}, 18, "player19 player20 player21 player22 player23 - - - - -", true, false},
      {23, {"scrolldown", "scrolldown", "scrollup"}, 8,
       "player9 player10 player11 player12 player13 player14 player15 player16 player17 player18", true, true},
      {23, {"scrollup"}, 0, "player1 player2 player3 player4 player5 player6 player7 player8 player9 player10", false,
       true},
      {0, {"scrolldown"}, 0, "- - - - - - - - - -", false, false},
  };
  for (const Case& c : cases) {
    const std::string why = std::to_string(c.rows) + " rows, " + std::to_string(c.presses.size()) + " presses";
    THiscore* window = OpenOnline(ServiceAnswer({"All time"}, NumberedRows(c.rows)));
    // Press posts the message whether or not the button shows. The case of 7 rows relies on that:
    // its down arrow is hidden from the start, yet the press still moves the table to row 2.
    for (const char* press : c.presses) Press(press);
    EXPECT_EQ(window->GetFirstRow(), c.first_row) << why;
    EXPECT_EQ(SlotNames(), c.names) << why;
    EXPECT_EQ(Shown("scrollup"), c.up) << why;
    EXPECT_EQ(Shown("scrolldown"), c.down) << why;
    EXPECT_TRUE(Shown("global")) << why;
    EXPECT_FALSE(Shown("local")) << why;
    Close(window);
  }
}

// The rows of ann and bob have the same score and rank and differ, apart from the name, in the
// fourth value alone. Being true for bob, it takes his marker p1_2 away. p1_4 is hidden because
// there is no fourth row.
TEST_F(HiscoreWindowTest, RowsShowScoreRankAndTheAccountMarker) {
  THiscore* window = OpenOnline(ServiceAnswer(
      {"All time"}, {{"ann", 900, 1, false, false}, {"bob", 900, 1, true, false}, {"cy", 700, 3, false, false}}));
  (void)window;
  EXPECT_EQ(Label("score1") + "|" + Label("score2") + "|" + Label("score3"), "900|900|700");
  // The ranks come from the answer. Numbering the slots instead would give "1.2.3." and lose the
  // tie.
  EXPECT_EQ(Ranks(), "1.1.3.");
  EXPECT_EQ(Visibility({"p1_1", "p1_2", "p1_3", "p1_4"}), "p1_1+ p1_2- p1_3+ p1_4- ");
  EXPECT_EQ(Label("category"), "All time");
  EXPECT_EQ(Visibility({"rightpanel", "rightpanelsmall", "category", "yourrankglobalinfo", "yourrank", "rankvalue",
                        "info", "server", "error"}),
            "rightpanel- rightpanelsmall+ category+ yourrankglobalinfo+ yourrank- rankvalue- info- server- error- ");
  EXPECT_EQ(Visibility({"view", "viewlocal", "categoryleft", "gamemodeleft"}),
            "view- viewlocal+ categoryleft+ gamemodeleft+ ")
      << "the layout's UpdateButtons ran for the online view";
}

TEST_F(HiscoreWindowTest, TheLocalViewShowsTheUsersTableOfTheGameMode) {
  client_->AddScore(500, true, nullptr);
  // A score is filed under the client's current user name, so the name changes to bob for the 800
  // and back to ann afterwards. The eligible children below concern the current user's scores,
  // which is why ann has to be current when the window opens.
  client_->SetParameter(kHiscoreParameterUserName, "bob");
  client_->AddScore(800, true, nullptr);
  client_->SetParameter(kHiscoreParameterUserName, "ann");
  THiscore* window = OpenHiscores();
  EXPECT_EQ(window->GetViewState(), kHiscoreViewLocal);
  // The table is ordered by score, not by the order of adding: bob's 800 came second but stands
  // above ann's 500.
  EXPECT_EQ(SlotNames(), "bob ann - - - - - - - -");
  EXPECT_EQ(Ranks(), "1.2.");
  EXPECT_EQ(Visibility({"p1_1", "p1_2", "local", "topplayers", "global", "eligible", "eligibleasterisk", "info",
                        "rightpanel", "rightpanelsmall", "scrollup", "scrolldown"}),
            "p1_1- p1_2- local+ topplayers- global- eligible+ eligibleasterisk+ info+ rightpanel+ "
            "rightpanelsmall- scrollup- scrolldown- ");
  EXPECT_EQ(Visibility({"view", "submit", "viewlocal", "gamemodeleft"}), "view+ submit+ viewlocal- gamemodeleft+ ");
  EXPECT_EQ(Label("gamemode"), "");

  // The game-mode buttons walk 0 to 3 and round, each giving the client the
  // mode's score type; the modes 2 and 3 name the medal tables.
  const std::vector<std::pair<const char*, const char*>> modes = {
      {"", "bob ann - - - - - - - -"},
      {"", "- - - - - - - - - -"},
      {"Medals of the first game mode", "- - - - - - - - - -"},
      {"Medals of the second game mode", "- - - - - - - - - -"},
      {"", "bob ann - - - - - - - -"},
  };
  // Four presses from mode 0 give 1, 2, 3 and then 0 again through step % 4. Entry 0 of the list
  // stands for the start and is not read here; entry 4 repeats it for the return to mode 0.
  for (int step = 1; step <= 4; ++step) {
    Press("gamemoderight");
    EXPECT_EQ(services_.mode, step % 4);
    EXPECT_EQ(Label("gamemode"), modes[step].first) << step;
    EXPECT_EQ(SlotNames(), modes[step].second) << step;
  }
  // One step left from mode 0 wraps to 3 instead of going to -1, which would index outside the
  // score types.
  Press("gamemodeleft");
  EXPECT_EQ(services_.mode, 3);
  EXPECT_EQ(Shown("eligible"), false) << "no score of ann in that table";
  EXPECT_EQ(Shown("submit"), false);
}

// A table the user could not read was set aside when the client started:
// the local view says under which name it is kept.
TEST_F(HiscoreWindowTest, TheLocalViewSaysWhereAnUnreadableTableWasKept) {
  THiscore* window = OpenHiscores();
  // The fixture's own client set no table aside, so the notice must be absent before the
  // unreadable file comes into play.
  EXPECT_FALSE(Shown("setaside"));
  Close(window);
  fs::create_directories(folder_path_ / "user");
  // The folder has to be set before the client is made, because the client looks for hiscore.dat
  // while it is being constructed.
  SetDataFolders((folder_path_ / "user").c_str(), "", "");
  ASSERT_TRUE(MakeHostileFile((folder_path_ / "user/hiscore.dat").string(), HostileFile::kUnreadable, "scores"));
  std::unique_ptr<TQmHiscores> client;
  // A failed ASSERT_TRUE inside the lambda leaves the lambda alone and not the test, so the null
  // check further down is what stops the test then. Waiting on get() keeps the folders from being
  // reset while the client is still reading.
  std::async(std::launch::async, [&] {
    ASSERT_TRUE(ReadAsPlainUser());
    client = MakeClient(&transport_);
  }).get();
  SetDataFolders("", "", "");
  ASSERT_NE(client, nullptr);
  // The first window is already closed, so none is open over the client that this call releases.
  // The next window reaches the new client through the services.
  UseClient(std::move(client));
  OpenHiscores();
  EXPECT_TRUE(Shown("setaside"));
  EXPECT_EQ(Label("setaside"), "Kept as hiscore.dat.unreadable");
}

// Scores are written as the game writes them (money, for this game), in
// both views.
TEST_F(HiscoreWindowTest, ScoresShowInTheGamesFormat) {
  // The prefix is set before a window opens, so both the local and the online labels are built
  // with it.
  services_.score_prefix = "$";
  client_->AddScore(37700, true, nullptr);
  THiscore* window = OpenHiscores();
  EXPECT_EQ(Label("score1"), "$37700");
  Close(window);
  OpenOnline(ServiceAnswer({"All time"}, {{"ann", 900, 1, false, false}}));
  EXPECT_EQ(Label("score1"), "$900");
}

// Anonymous play takes away the account markers and nothing else checked here. The local-only
// setting also removes the children that lead online or speak of submitting, and shows
// "topplayers" in place of "local".
TEST_F(HiscoreWindowTest, LocalOnlyAndAnonymousSettingsHideTheirChildren) {
  struct Case {
    const char* local_only;
    const char* anonymous;
    const char* online;  // markers of the two account rows, "global"
    const char* local;   // after "viewlocal"
  } cases[] = {
      {"0", "0", "p1_1+ p1_2- p1_3+ global+ ",
       "info+ eligible+ eligibleasterisk+ local+ topplayers- rightpanel+ rightpanelsmall- view+ "},
      {"0", "1", "p1_1- p1_2- p1_3- global+ ",
       "info+ eligible+ eligibleasterisk+ local+ topplayers- rightpanel+ rightpanelsmall- view+ "},
      {"1", "0", "p1_1- p1_2- p1_3- global- ",
       "info- eligible- eligibleasterisk- local- topplayers+ rightpanel- rightpanelsmall- view- "},
  };
  // Ann has a score to submit in each case, so hidden eligible children can be put down to the
  // setting and not to an empty table.
  client_->AddScore(500, true, nullptr);
  for (const Case& c : cases) {
    // Both settings are written before the window opens, and on each round, so no case inherits a
    // value from the one before.
    SetConfig("hiscorelocal", c.local_only);
    SetConfig("hiscoreanon", c.anonymous);
    const std::string why = std::string("local only ") + c.local_only + ", anonymous " + c.anonymous;
    // With both settings off, bob's marker is still hidden because of his fourth value, while
    // ann's true fifth value leaves hers showing. In the local-only case "view" is hidden, but
    // Press delivers it all the same, so the online view can be checked there too.
    THiscore* window = OpenOnline(ServiceAnswer(
        {"All time"}, {{"cy", 950, 1, false, false}, {"bob", 900, 2, true, false}, {"ann", 800, 3, false, true}}));
    EXPECT_EQ(Visibility({"p1_1", "p1_2", "p1_3", "global"}), c.online) << why;
    EXPECT_FALSE(Shown("info")) << why;
    Press("viewlocal");
    EXPECT_EQ(window->GetViewState(), kHiscoreViewLocal);
    EXPECT_EQ(Visibility({"info", "eligible", "eligibleasterisk", "local", "topplayers", "rightpanel",
                          "rightpanelsmall", "view"}),
              c.local)
        << why;
    // The left panel moves right when only local scores are used.
    EXPECT_EQ(Find("leftpanel")->GetRect().left, c.local_only[0] == '1' ? 20 + kLocalOnlyPanelShift : 20) << why;
    Close(window);
  }
}

// The script argument decides between "congratulations" and "dnq", and the answer decides whether
// a rank shows. The cases cross the two, so neither can stand in for the other. They also pass 1
// and nil, which Lua takes as true and false.
TEST_F(HiscoreWindowTest, SubmissionResultsShowTheirTextAndTheOnlineRank) {
  const std::string unranked = ServiceAnswer({"All time"}, NumberedRows(6));
  std::vector<ServiceRow> rows = NumberedRows(6);
  rows[3].account = true;  // rank 4
  const std::string ranked = ServiceAnswer({"All time"}, rows);
  struct Case {
    const char* call;
    const std::string* answer;
    int result;
    const char* shown;
    // Empty where no row belongs to the account; "yourrank" is hidden then and its text is not
    // compared.
    const char* rank_text;
  } cases[] = {
      {"SubmissionDone(true)", &unranked, kSubmissionQualified,
       "congratulations+ dnq- yourrankglobalinfo- yourrank- ", ""},
      {"SubmissionDone(false)", &unranked, kSubmissionNotQualified,
       "congratulations- dnq+ yourrankglobalinfo- yourrank- ", ""},
      {"SubmissionDone(1)", &ranked, kSubmissionQualified, "congratulations+ dnq- yourrankglobalinfo- yourrank+ ",
       "Your rank: 4"},
      {"SubmissionDone(nil)", &ranked, kSubmissionNotQualified, "congratulations- dnq+ yourrankglobalinfo- yourrank+ ",
       "Your rank: 4"},
  };
  for (const Case& c : cases) {
    THiscore* window = OpenHiscores();
    Answer(*c.answer);
    // The transport keeps its transfers across the cases, so requests are addressed relative to
    // this count.
    const size_t before = transport_.Transfers().size();
    Run(c.call);
    // Checked before Settle: the call itself starts the request and shows "server", without a
    // press of "view".
    EXPECT_EQ(window->GetViewState(), kHiscoreViewWaitingForCategories) << c.call;
    EXPECT_TRUE(Shown("server")) << c.call;
    Settle(window);
    // The table list is asked for first and the scores second, which is the order of the two
    // waiting states.
    EXPECT_EQ(Field(before, "action"), "tables") << c.call;
    EXPECT_EQ(Field(before + 1, "action"), "get") << c.call;
    EXPECT_EQ(window->GetSubmissionResult(), c.result) << c.call;
    EXPECT_EQ(Visibility({"congratulations", "dnq", "yourrankglobalinfo", "yourrank"}), c.shown) << c.call;
    if (*c.rank_text) {
      EXPECT_EQ(Label("yourrank"), c.rank_text) << c.call;
    }
    // "view" forgets the result.
    Press("view");
    Settle(window);
    EXPECT_EQ(window->GetSubmissionResult(), kSubmissionNone) << c.call;
    EXPECT_FALSE(Shown("congratulations") || Shown("dnq")) << c.call;
    Close(window);
  }
}

TEST_F(HiscoreWindowTest, GameModeButtonsAnswerOnlyInTheLocalAndOnlineViews) {
  // The error view: not handled, nothing changes.
  THiscore* window = OpenHiscores();
  // A failed connection brings no text from the service, so the error label falls back to the
  // default message.
  Answer("", THttpOutcome::kConnectFailed);
  Press("view");
  Settle(window);
  ASSERT_EQ(window->GetViewState(), kHiscoreViewError);
  EXPECT_EQ(Label("error"), kHiscoreDefaultMessage);
  EXPECT_EQ(Visibility({"error", "server", "viewlocal", "categoryright", "gamemodeleft", "gamemoderight"}),
            "error+ server- viewlocal+ categoryright+ gamemodeleft- gamemoderight- ");
  for (const char* button : {"gamemodeleft", "gamemoderight"}) {
    // The message goes straight to OnMessage instead of through Press, because the return value,
    // which tells whether the window handled it, is part of what is tested.
    TMessage press(kButtonPress, button);
    EXPECT_FALSE(window->OnMessage(&press)) << button;
  }
  EXPECT_EQ(services_.mode, 0);
  EXPECT_EQ(window->GetViewState(), kHiscoreViewError);

  // The online view: the new mode's scores are asked for at once.
  Answer(ServiceAnswer({"All time"}, NumberedRows(3)));
  Press("view");
  Settle(window);
  ASSERT_EQ(window->GetViewState(), kHiscoreViewOnline);
  // Gives the window a submission result, so that the check after the mode change can show it
  // being cleared.
  Run("SubmissionDone(true)");
  Settle(window);
  ASSERT_EQ(window->GetSubmissionResult(), kSubmissionQualified);
  const size_t before = transport_.Transfers().size();
  TMessage left(kButtonPress, "gamemodeleft");
  EXPECT_TRUE(window->OnMessage(&left));
  EXPECT_EQ(services_.mode, 3);
  // The mode change goes directly to waiting for scores. The categories are not asked for again,
  // so exactly one "get" follows.
  EXPECT_EQ(window->GetViewState(), kHiscoreViewWaitingForScores);
  EXPECT_EQ(window->GetSubmissionResult(), kSubmissionNone);
  Settle(window);
  EXPECT_EQ(window->GetViewState(), kHiscoreViewOnline);
  ASSERT_EQ(transport_.Transfers().size(), before + 1);
  EXPECT_EQ(Field(before, "action"), "get");
  EXPECT_EQ(Field(before, "type"), "brambleton_medal2");

  // Unknown buttons and other messages are left to the script.
  TMessage other(kButtonPress, "privacy");
  EXPECT_FALSE(window->OnMessage(&other));
  // This carries the name of a button the window does handle, but another message type. Matching
  // on the name alone would move the mode away from 3.
  TMessage edit(kTextEditChanged, "gamemodeleft");
  EXPECT_FALSE(window->OnMessage(&edit));
  EXPECT_EQ(services_.mode, 3);
}

// With three categories, right goes 1, 2 and back to 0, and left goes from 0 to 2 and then 1. The
// index changes at the press, before the new scores arrive.
TEST_F(HiscoreWindowTest, CategoryArrowsWrapAndRequestTheirScores) {
  THiscore* window = OpenOnline(ServiceAnswer({"Weekly", "Monthly", "All time"}, NumberedRows(2)));
  struct Step {
    const char* button;
    int index;
    const char* name;
  } steps[] = {{"categoryright", 1, "Monthly"}, {"categoryright", 2, "All time"}, {"categoryright", 0, "Weekly"},
               {"categoryleft", 2, "All time"}, {"categoryleft", 1, "Monthly"}};
  for (const Step& step : steps) {
    const size_t before = transport_.Transfers().size();
    Press(step.button);
    EXPECT_EQ(window->GetCategoryIndex(), step.index) << step.button;
    EXPECT_EQ(window->GetViewState(), kHiscoreViewWaitingForScores);
    Settle(window);
    // The answer's tables are identified as "t0", "t1" and so on by position, so index 2 must ask
    // for "t2".
    EXPECT_EQ(Field(before, "table"), "t" + std::to_string(step.index)) << step.button;
    EXPECT_EQ(Label("category"), step.name);
  }
  Close(window);

  // With no categories the index stays 0 and the request names no table.
  window = OpenOnline(ServiceAnswer({}, NumberedRows(2)));
  for (const char* button : {"categoryright", "categoryleft"}) {
    const size_t before = transport_.Transfers().size();
    Press(button);
    EXPECT_EQ(window->GetCategoryIndex(), 0) << button;
    Settle(window);
    EXPECT_EQ(Field(before, "action"), "get") << button;
    // Field gives "(none)" when the request was made without that field and "(no request)" when
    // there was no request, so this also proves that one was sent.
    EXPECT_EQ(Field(before, "table"), "(none)") << button;
  }
}

TEST_F(HiscoreWindowTest, ServiceTextsShowAsWrittenAndNamesAreCutOnACharacterBoundary) {
  // 62 bytes, then "é" across the 63rd and 64th: the cut keeps 62.
  const std::string long_name = std::string(62, 'n') + "\xC3\xA9" + "tail";
  THiscore* window = OpenOnline(
      "<hiscore><tables><table table=\"t\" name=\"&lt;font size=90&gt;Week\\\"/></tables><scores>"
      "<score name=\"&lt;a id='view'&gt;click&lt;/a&gt;\" score=\"5\" rank=\"1\"/>"
      "<score name=\"" +
      long_name + "\" score=\"4\" rank=\"2\"/></scores></hiscore>");
  // Reading the XML turns the entities into a real tag, which has to be escaped again before it
  // becomes a label. Otherwise the text layout would take it as markup and make a link named after
  // the "view" button.
  EXPECT_EQ(Label("name1"), EscapeMarkup("<a id='view'>click</a>").CStr());
  EXPECT_EQ(Label("name2"), std::string(62, 'n'));
  EXPECT_EQ(Label("category"), EscapeMarkup("<font size=90>Week\\").CStr());
  EXPECT_TRUE(static_cast<TText*>(Find("name1"))->GetLayout()->GetLines().front().runs.front().link_id.IsEmpty())
      << "no link was made";

  Answer("<hiscore><message>&lt;font face=fonts/secret&gt;Down</message></hiscore>");
  Press("view");
  Settle(window);
  ASSERT_EQ(window->GetViewState(), kHiscoreViewError);
  // The window keeps the error text as the service wrote it and escapes it only for the label, so
  // the two are compared differently.
  EXPECT_EQ(window->GetErrorText().Find("<font"), 0) << window->GetErrorText().CStr();
  EXPECT_EQ(Label("error"), EscapeMarkup(window->GetErrorText()).CStr());
}

TEST_F(HiscoreWindowTest, LongNamesShrinkUntilTheyFitAndShortNamesGetTheSlotsSizeBack) {
  THiscore* window = OpenOnline(ServiceAnswer({"All time"}, {{std::string(60, 'W'), 9, 1},
                                                             {"Wide " + std::string(26, 'M'), 8, 2},
                                                             {"ann", 7, 3}}));
  auto* first = static_cast<TText*>(Find("name1"));
  auto* second = static_cast<TText*>(Find("name2"));
  auto* third = static_cast<TText*>(Find("name3"));
  // Each long name has the largest size at which it fits inside the slot
  // (wrapped lines included).
  const auto fits = [](const TText* text) {
    const TRect bounds = text->GetTextBounds();
    return bounds.right < text->GetWidth() && bounds.bottom <= text->GetHeight() && bounds.top >= 0;
  };
  for (TText* text : {first, second}) {
    const int32_t size = text->GetLayout()->GetFontSize();
    EXPECT_LT(size, 18);
    EXPECT_TRUE(fits(text)) << size;
    // One size larger must no longer fit, which proves the size is the largest possible and not
    // merely small enough. The found size is put back because the two names are compared by it
    // below.
    text->GetLayout()->SetFontSize(size + 1);
    EXPECT_FALSE(fits(text)) << size + 1;
    text->GetLayout()->SetFontSize(size);
  }
  EXPECT_LT(first->GetLayout()->GetFontSize(), second->GetLayout()->GetFontSize());
  EXPECT_EQ(third->GetLayout()->GetFontSize(), 18) << "a name that fits keeps the layout's size";

  // The same slots now take short names. A size left over from the long names would keep them
  // small, so both must return to 18.
  Answer(ServiceAnswer({"All time"}, {{"bo", 9, 1}, {"cy", 8, 2}}));
  Press("view");
  Settle(window);
  EXPECT_EQ(first->GetLayout()->GetFontSize(), 18);
  EXPECT_EQ(second->GetLayout()->GetFontSize(), 18);
}

TEST_F(HiscoreWindowTest, ScriptFunctionsAnswerForTheNewestWindowAndTheBoardAfterwards) {
  TGameState::Instance()->SetState("level", "7");
  EXPECT_EQ(Eval("GetState('level')"), "7") << "the board's own, before any window";
  // The function names exist only while a window provides them, so before the first one they are
  // nil.
  EXPECT_EQ(Eval("EligibleScoreAvailable"), "nil");

  THiscore* older = OpenHiscores();
  EXPECT_EQ(Eval("GetState('level')"), "0") << "the window's view state";
  EXPECT_EQ(Eval("EligibleScoreAvailable()") + Eval("ScoreAvailable()"), "falsefalse");
  client_->AddScore(300, true, nullptr);
  EXPECT_EQ(Eval("EligibleScoreAvailable()") + Eval("ScoreAvailable()"), "truetrue");
  // The score was added after the window had filled its slots, and UpdateText makes it read the
  // table again.
  Run("UpdateText()");
  EXPECT_EQ(SlotNames(), "ann - - - - - - - - -");
  Run("LaunchPrivacyPolicy()");
  EXPECT_TRUE(platform_.opened.empty()) << "no privacy page exists";

  // A newer window takes the names; the older one going leaves them be.
  Run("MakeDialog { HiscoreWindow { name = 'newer', x = 0, y = 0, w = 10, h = 10 } }");
  auto* newer = static_cast<THiscore*>(Find("newer"));
  Answer("", THttpOutcome::kConnectFailed);
  // The message is handed to the newer window directly, since it was made without the layout's
  // buttons and Press would find the older window's "view". Nothing steps the clock afterwards, so
  // the window stays in state 1, waiting.
  TMessage view(kButtonPress, "view");
  newer->OnMessage(&view);
  // The older window must not take away or restore names that now belong to the newer one; the
  // state 1 below shows that they still answer.
  Close(older);
  EXPECT_EQ(Eval("GetState('level')"), "1") << "the newer window's state";
  Close(newer);
  EXPECT_EQ(Eval("GetState('level')"), "7") << "the board answers again";
  for (const char* name : {"EligibleScoreAvailable", "ScoreAvailable", "UpdateText", "LaunchPrivacyPolicy",
                           "SubmissionDone"}) {
    EXPECT_EQ(Eval(name), "nil") << name;
  }
  EXPECT_FALSE(LogContains("error")) << LogText();
}

}  // namespace
}  // namespace online_windows_test
