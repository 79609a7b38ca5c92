// TXSellWindow: the test layout filled from the test file, variants of the
// file, the centring of buttons and logos, the pages it opens, and its
// registration whenever a window manager gets its script.
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/online/tests/windows/online_window_test_support.h"
#include "engine/online/xsell_window.h"
#include "engine/platform/url_launcher.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace online_windows_test {
namespace {

// Gives each test a script that knows the window type, and helpers that either run the real test
// layout or build the same children by hand with chosen sizes.
class XSellWindowTest : public OnlineWindowTest {
 protected:
  void SetUp() override {
    OnlineWindowTest::SetUp();
    InstallXSellWindowType();
    // Made before the registrar existed: registered as a new script would be.
    manager_->RegisterWindowType("XSellWindow", TXSellWindow::GetFactory());
  }
  void TearDown() override {
    // The registrar is shared by the whole process, so it is cleared here; left set, it would act
    // on the window managers of later tests.
    SetEngineWindowTypesRegistrar(nullptr);
    OnlineWindowTest::TearDown();
  }

  // Runs the layout script and finds the window it made by name. The type check goes through the
  // factory, which serves as the class id.
  TXSellWindow* OpenLayout() {
    RunLayout("xsell.lua");
    TWindow* window = Find("xsell");
    EXPECT_TRUE(window && window->IsKindOf(TXSellWindow::GetFactory()));
    return static_cast<TXSellWindow*>(window);
  }

  // A window made from the style, with a description and a button child per
  // pair (the button at (300, 200), 100 by 40), the site button and logos,
  // as a layout would make them.
  TXSellWindow* Build(const std::string& style, TWindow* parent = nullptr) {
    // The constructor binds SetupXSell and LaunchGameLink to this window, so the script lines a
    // test runs next reach it.
    auto* window = new TXSellWindow();
    (parent ? parent : root_)->AddChild(window, true);
    TWindowStyle window_style(tables_.Make(style));
    // Init takes only the file and the switch from the style; the window gets its place from
    // PostInit, after the children exist.
    window->Init(&window_style);
    for (int n = 1; n <= kXSellPairs; ++n) {
      auto* description = new TText(true);
      description->SetName(TString::Format("descrip%d", n));
      window->AddChild(description, false);
      description->CreateLayout("", 400, 30, 0, "__DEFAULT", 16, TVec4{0, 0, 0, 1});
      Add(window, new TWindow(), TRect{300, 200, 400, 240})->SetName(TString::Format("xsellbutton%d", n));
    }
    // The odd size of 81 by 31 makes the halving in the centring code round, which the 100 by 40
    // buttons do not.
    for (const char* name : {"gamesite", "sitelogo", "quillmarklogo"}) {
      Add(window, new TWindow(), TRect{0, 0, 81, 31})->SetName(name);
    }
    window->PostInit(&window_style);
    return window;
  }
  // Written into the test's folder; answers its name as a real path for
  // the file layer.
  std::string WriteFile(const std::string& name, const std::string& text) {
    hiscore_test::WriteBytes(folder_path_ / name, text);
    return "::" + name;
  }
  // One group per pair, "d" for a visible description and "b" for a visible button, with "-" for a
  // hidden one and a space after each group. Three filled games give "db db db -- -- -- -- -- ".
  std::string Pairs() {
    std::string out;
    for (int n = 1; n <= kXSellPairs; ++n) {
      const std::string number = std::to_string(n);
      out += Shown("descrip" + number) ? "d" : "-";
      out += Shown("xsellbutton" + number) ? "b " : "- ";
    }
    return out;
  }
  // Hands over the addresses opened since the last call and empties the list, so each check sees
  // only its own launches.
  std::vector<std::string> Opened() {
    std::vector<std::string> opened;
    for (const TString& address : platform_.opened) opened.push_back(address.CStr());
    platform_.opened.clear();
    return opened;
  }

  TableMaker tables_;
};

// Gives numbered game elements without a root, so a case can wrap them in "xsell" or in another
// element. Number 2 reads "Game 2", "Go 2" and an address ending in /2.
std::string GameInfos(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    text += "<gameinfo description=\"Game " + number + "\" linktext=\"Go " + number +
            "\" link=\"https://games.test/" + number + "\"/>";
  }
  return text;
}

TEST_F(XSellWindowTest, TheLayoutFillsFromTheFileAndCentresItsButtons) {
  // The test makes no SetupXSell call of its own, so the filled labels below show that running the
  // layout did it.
  TXSellWindow* window = OpenLayout();
  EXPECT_STREQ(window->GetFile().CStr(), kXSellDefaultFile);
  EXPECT_EQ(Label("descrip1"), "Harbour Lights: build a port town. <u><font color=\"003cff\">"
                               "<a id='xsellbutton1'>Visit</a></font></u>");
  EXPECT_EQ(Label("descrip2"), "Orchard Rows: a quiet farming puzzle.") << "no link text, no link";
  EXPECT_EQ(Label("descrip3"), "Sky Rails: trains above the clouds. <u><font color=\"003cff\">"
                               "<a id='xsellbutton3'>Play now</a></font></u>");
  EXPECT_EQ(Pairs(), "db db db -- -- -- -- -- ");
  EXPECT_EQ(Label("centertext1"), "More games from the makers of Kestrane");
  EXPECT_EQ(Label("centertext2"), "Click a title to find out more");
  EXPECT_TRUE(Shown("gamesite"));

  // Laid out at their top-left corners, centred on them now: the buttons
  // are 120 by 32, the logos 100 by 40.
  EXPECT_EQ(Find("xsellbutton1")->GetRect(), (TRect{640, 120, 760, 152}));
  // Button 1 was laid out at top 136 and moved up by half its height, 16, to 120. Button 8 still
  // stands at 136 + 7 * 52 = 500, because the centring loop ends at the seventh game link.
  EXPECT_EQ(Find("xsellbutton8")->GetRect().top, 120 + 7 * 52 + 16) << "hidden pairs do not move";
  EXPECT_EQ(Find("xsellbutton7")->GetRect().left, 640) << "but the buttons 1 to 7 do";
  // From the corner (110, 560) a logo of 100 by 40 moves by 50 and 20, which gives (60, 540).
  EXPECT_EQ(Find("sitelogo")->GetRect(), (TRect{60, 540, 160, 580}));
  EXPECT_EQ(Find("quillmarklogo")->GetRect(), (TRect{640, 540, 740, 580}));
  EXPECT_EQ(Find("gamesite")->GetRect(), (TRect{340, 544, 460, 576}));

  // The link in a description presses its button, whose command opens the
  // game's page.
  auto* description = static_cast<TText*>(Find("descrip1"));
  bool linked = false;
  // Looks for the link id in the laid-out runs, which proves that the markup in the label was
  // parsed as a link and not shown as plain text.
  for (const TTextLine& line : description->GetLayout()->GetLines()) {
    for (const TTextRun& run : line.runs) linked = linked || run.link_id == TString("xsellbutton1");
  }
  EXPECT_TRUE(linked);
  // Number 1 opens the first game's page and 0 the site link, in the order called.
  Run("LaunchGameLink(1); LaunchGameLink(0)");
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://games.test/harbour", "https://games.test/"}));
}

TEST_F(XSellWindowTest, FileVariantsFillWhatTheyHoldAndHideTheRest) {
  // Without an "xsell" root nothing is filled and all eight pairs are hidden, but the site button
  // stays, since it is hidden only when a root exists and lacks a "sitelink". An empty game
  // element still counts as a game: its pair stays visible with an empty description.
  struct Case {
    const char* why;
    std::string file;  // empty: no file at all
    const char* pairs;
    const char* description1;  // "before" when it kept its text
    bool site_button;
    std::vector<std::string> opened;  // LaunchGameLink 0 to 8
  } cases[] = {
      {"no file", "", "-- -- -- -- -- -- -- -- ", "before", true, {"", "", "", "", "", "", "", ""}},
      {"another root", "<promotion>" + GameInfos(2) + "</promotion>", "-- -- -- -- -- -- -- -- ", "before", true,
       {"", "", "", "", "", "", "", ""}},
      {"three games, no site link", "<xsell>" + GameInfos(3) + "</xsell>", "db db db -- -- -- -- -- ",
       "Game 1 <u><font color=\"003cff\"><a id='xsellbutton1'>Go 1</a></font></u>", false,
       {"", "https://games.test/1", "https://games.test/2", "https://games.test/3", "", "", "", ""}},
      {"nine games: the eighth and ninth change nothing",
       "<xsell><sitelink link=\"https://site.test/\"/>" + GameInfos(9) + "</xsell>", "db db db db db db db -- ",
       "Game 1 <u><font color=\"003cff\"><a id='xsellbutton1'>Go 1</a></font></u>", true,
       {"https://site.test/", "https://games.test/1", "https://games.test/2", "https://games.test/3",
        "https://games.test/4", "https://games.test/5", "https://games.test/6", "https://games.test/7"}},
      {"missing attributes read as empty", "<xsell><gameinfo/><sitelink/><centertext/></xsell>",
       "db -- -- -- -- -- -- -- ", "", true, {"", "", "", "", "", "", "", ""}},
  };
  int made = 0;
  for (const Case& c : cases) {
    // The counter gives each case a file of its own. The name used for the first case is never
    // written, so the read finds nothing.
    const std::string file = c.file.empty() ? "::missing.xml" : WriteFile("x" + std::to_string(made++) + ".xml", c.file);
    TXSellWindow* window = Build("{ config = '" + file + "' }");
    EXPECT_STREQ(window->GetFile().CStr(), file.c_str());
    // A known text put in before the setup tells a description that was left alone from one that
    // was set to an empty text.
    static_cast<TText*>(Find("descrip1"))->SetLabel("before");
    Run("SetupXSell()");
    EXPECT_EQ(Pairs(), c.pairs) << c.why;
    EXPECT_EQ(Label("descrip1"), c.description1) << c.why;
    EXPECT_EQ(Shown("gamesite"), c.site_button) << c.why;
    // The numbers 8, 9 and -1 open nothing and add no entry. That leaves eight addresses for 0 to
    // 7, empty ones included, and one more for 2.5.
    Run("for n = 0, 9 do LaunchGameLink(n) end; LaunchGameLink(-1); LaunchGameLink(2.5)");
    std::vector<std::string> expected = c.opened;
    expected.push_back(c.opened[2]);  // 2.5 is taken as 2
    EXPECT_EQ(Opened(), expected) << c.why;
    manager_->DestroyWindow(window);
    // The window must be gone before the next round, which builds children with the same names and
    // looks them up by name.
    manager_->DestroyPendingWindows();
  }
}

TEST_F(XSellWindowTest, ButtonsAreCentredOnTheirCornerInTheirParentsCoordinates) {
  // At the origin, screen and parent coordinates agree.
  const std::string three = WriteFile("three.xml", "<xsell>" + GameInfos(3) + "</xsell>");
  TXSellWindow* at_origin = Build("{ config = '" + three + "' }");
  Run("SetupXSell()");
  // Half of 100 by 40 is 50 and 20, so the corner (300, 200) becomes (250, 180) and the size
  // stays.
  EXPECT_EQ(Find("xsellbutton1")->GetRect(), (TRect{250, 180, 350, 220})) << "100 by 40 at (300, 200)";
  // 81 / 2 is 40 and 31 / 2 is 15, so the logo starts at (-40, -15) and, with its size kept, ends
  // at (41, 16).
  EXPECT_EQ(Find("sitelogo")->GetRect(), (TRect{-40, -15, 41, 16})) << "halves of 81 by 31 truncated";
  manager_->DestroyWindow(at_origin);
  manager_->DestroyPendingWindows();

  // Inside a placed parent, centring on the anchor keeps the layout's place.
  auto* holder = Add(root_, new TWindow(), TRect{50, 60, 750, 560});
  TXSellWindow* window =
      Build("{ config = '" + three + "', autoexpand = true, x = 0, y = 0, w = 700, h = 500 }", holder);
  EXPECT_TRUE(window->CentresOnAnchor());
  Run("SetupXSell()");
  EXPECT_EQ(Find("xsellbutton2")->GetRect(), (TRect{250, 180, 350, 220}));
}

TEST_F(XSellWindowTest, InitTakesOnlyItsFileAndSwitch) {
  TXSellWindow* window = Build("{ name = 'promo', x = 40, y = 30, w = 300, h = 200 }");
  // The style does hold a name, but Init never reads it.
  EXPECT_STREQ(window->GetName().CStr(), "") << "no name from the style";
  EXPECT_STREQ(window->GetFile().CStr(), kXSellDefaultFile);
  EXPECT_FALSE(window->CentresOnAnchor());
  EXPECT_EQ(window->GetRect(), (TRect{40, 30, 340, 230})) << "placed by PostInit";
  // Before SetupXSell every link is empty.
  Run("LaunchGameLink(0); LaunchGameLink(7)");
  // A number in range is passed on even while its link is empty, so two empty addresses arrive,
  // not none.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"", ""}));
}

TEST_F(XSellWindowTest, EveryNewScriptLearnsTheWindowType) {
  auto* script = new TWindowScript();
  // A script does not know the type by itself; it learns it when the manager takes the script and
  // the registrar runs.
  EXPECT_EQ(script->FindWindowType("XSellWindow"), nullptr);
  manager_->SetScript(script);
  // The fixture's pointer follows the manager's current script, so that later helpers do not use
  // the replaced one.
  script_ = script;
  EXPECT_EQ(script->FindWindowType("XSellWindow"), TXSellWindow::GetFactory());
  // With the registrar cleared, the next script is set without learning the type, which shows that
  // the registrar is what supplies it.
  SetEngineWindowTypesRegistrar(nullptr);
  auto* plain = new TWindowScript();
  manager_->SetScript(plain);
  script_ = plain;
  EXPECT_EQ(plain->FindWindowType("XSellWindow"), nullptr);
}

// What the window hands the platform goes to the desktop's opener only when
// it is a web address: the refused links spawn nothing.
TEST_F(XSellWindowTest, OnlyWebAddressesReachTheOpener) {
  const std::string record = (folder_path_ / "opened.txt").string();
  const std::string opener = (folder_path_ / "opener.sh").string();
  // This small shell script acts as the desktop's opener: it appends its first argument and a line
  // end to the record file.
  WriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n");
  // The owner needs the execute right, or the launcher could not start the script.
  chmod(opener.c_str(), 0700);
  const std::string links = WriteFile("links.xml",
            "<xsell><gameinfo description=\"a\" link=\"javascript:x\"/><gameinfo description=\"b\" link=\"\"/>"
            "<gameinfo description=\"c\" link=\"https://games.test/c\"/><sitelink link=\"file:///etc/passwd\"/>"
            "</xsell>");
  Build("{ config = '" + links + "' }");
  // The web address goes last, so by the time it shows up in the record the refused links have
  // already been through the launcher.
  Run("SetupXSell(); LaunchGameLink(1); LaunchGameLink(2); LaunchGameLink(0); LaunchGameLink(3)");
  const std::vector<std::string> opened = Opened();
  // The window itself passes every link on unchanged; the choice between them is made in the
  // launcher.
  EXPECT_EQ(opened, (std::vector<std::string>{"javascript:x", "", "file:///etc/passwd", "https://games.test/c"}));
  TSpawnUrlLauncher launcher(opener);
  for (const std::string& address : opened) {
    // rfind with position 0 matches only at the start, so the result is true just for the address
    // beginning with "https:".
    EXPECT_EQ(launcher.Open(address), address.rfind("https:", 0) == 0) << address;
  }
  // The opener runs as a process of its own, so the record is polled, for at most ten seconds,
  // instead of being read once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (hiscore_test::ReadBytes(record).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A short extra wait gives an opener wrongly started for a refused link time to write its line,
  // which the exact comparison below would then catch.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(hiscore_test::ReadBytes(record), "https://games.test/c\n");
}

}  // namespace
}  // namespace online_windows_test
