// The user chooser hands the users to its layout's script as values, and
// reads the chosen one back from its buttons; the options window shows and
// stores the current user's volumes.
#include <string>
#include <vector>

#include "engine/windows/button.h"
#include "engine/windows/message.h"
#include "engine/windows/slider.h"
#include "game/menus/choose_player.h"
#include "game/menus/options_window.h"
#include "game/menus/tests/support/menu_fixture.h"

namespace {

// The layout's script side is a stub here: SetUp defines the function that the window calls, and
// it notes its arguments in Lua globals. A test reads those back with Global(), and calls the
// window's own script functions through Eval() and Run().
class ChoosePlayerTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The layout's function notes what it was given.
    Run("gCalls = 0 "
        "function UpdatePlayerChoices(current, count, names) "
        "  gCalls = gCalls + 1 gCurrent = current gCount = count gNames = '' "
        "  local i = 1 while names[i] do gNames = gNames .. '[' .. names[i] .. ']' i = i + 1 end "
        "end");
  }
  // Builds the window in the order its start needs: the buttons are in place before Init and
  // PostInit. By the time it returns, the layout's function has been called once. The chooser
  // stays a child of root_, so a test that deletes it must first take it out.
  TChoosePlayer* MakeChooser() {
    auto* chooser = new TChoosePlayer();
    root_->AddChild(chooser, false);
    // The number in a button's name is the index of its user: "button3" stands for the fourth
    // user.
    for (int i = 0; i < 10; ++i) {
      auto* button = Build(new TButton(), "{ w = 10, h = 10, type = 2 }", chooser);
      button->SetName(("button" + std::to_string(i)).c_str());
    }
    TWindowStyle style(tables_.Make("{ w = 200, h = 200 }"));
    chooser->Init(&style);
    chooser->PostInit(&style);
    return chooser;
  }
};

TEST_F(ChoosePlayerTest, TheLayoutReceivesTheUsersWhenTheWindowIsComplete) {
  struct Case {
    std::vector<std::string> users;
    int current;
    std::string names;
  };
  // One user more than there are buttons: the script gets ten names, U0 to U9, but the count 11
  // and the current index 10.
  std::string eleven_names;
  std::vector<std::string> eleven;
  for (int i = 0; i < 11; ++i) {
    eleven.push_back("U" + std::to_string(i));
    if (i < 10) eleven_names += "[U" + std::to_string(i) + "]";
  }
  // No users at all goes with a current index of -1. The names with a quote, closing brackets and
  // a piece of Lua must arrive letter for letter, which they would not if they were pasted into
  // script text.
  const Case cases[] = {
      {{}, -1, ""},
      {{"Ann", "Bob"}, 1, "[Ann][Bob]"},
      {{"O'Neil", "]]", "a'); os.exit() --"}, 0, "[O'Neil][]]][a'); os.exit() --]"},
      {eleven, 10, eleven_names},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    services_.store = std::make_unique<TPrefs>(true);
    // Removes from the highest index down, so that no removal can shift a user still to come: two
    // users go as 1, then 0, and an empty store skips the loop.
    for (int user = services_.store->GetUserCount(); user-- > 0;) services_.store->RemoveUser(user);
    SetUsers(c.users, c.current);
    // The chooser of the case before has already raised the count, so it starts from 0 again here.
    Run("gCalls = 0");
    MakeChooser();
    EXPECT_EQ(Global("gCalls"), "1");
    EXPECT_EQ(Global("gCurrent"), std::to_string(c.current));
    EXPECT_EQ(Global("gCount"), std::to_string(c.users.size()));
    EXPECT_EQ(Global("gNames"), c.names);
  }
}

TEST_F(ChoosePlayerTest, TheChosenUserIsTheFirstButtonSwitchedOn) {
  SetUsers({"Ann", "Bob", "Cy", "Dee"}, 0);
  TChoosePlayer* chooser = MakeChooser();
  // No button on gives the same answer as the first button on, so 0 alone does not tell that a
  // user was picked.
  EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "0") << "none on";
  TButton::Cast(chooser->FindChild("button3", 1))->SetToggleState(true);
  EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "3");
  EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Dee");
  Run("SetPlayerChoices()");
  EXPECT_EQ(Global("gCalls"), "2") << "once when complete, once when asked";
}

TEST_F(ChoosePlayerTest, ItsFunctionsGoWithTheWindow) {
  TChoosePlayer* chooser = MakeChooser();
  root_->RemoveChild(chooser);
  delete chooser;
  for (const char* function : {"SetPlayerChoices", "GetCurrentSelectedUser", "GetSelectedPlayerName"}) {
    // Only the bare name is evaluated: a global that is gone reads as nil in Lua, while calling it
    // would be an error.
    EXPECT_EQ(Eval(function), "nil") << function;
  }
}

TEST_F(ChoosePlayerTest, TheOptionsWindowShowsAndStoresTheCurrentUsersVolumes) {
  SetUsers({"Ann", "Bob"}, 1);
  // Volumes are stored in thousandths for each user: 250 for user 1 must show as 0.25 on the
  // slider.
  services_.store->SetInt("soundlevel", 250, 1, false);
  services_.store->SetInt("musiclevel", 5000, 1, false);  // out of range: the slider holds it to 1
  // The mute box shows this copy's switch, whatever another copy stored.
  services_.store->SetInt("soundoff", 0, 1, true);
  services_.sound_off_ = true;
  services_.full_screen_ = true;
  auto* options = new TOptions();
  root_->AddChild(options, false);
  const char* kSlider = "{ w = 200, h = 20 }";
  auto* effects = Build(new TSlider(), kSlider, options);
  effects->SetName("sfxlevelslider");
  auto* music = Build(new TSlider(), kSlider, options);
  music->SetName("musiclevelslider");
  auto* full_screen = Build(new TButton(), "{ w = 10, h = 10, type = 1 }", options);
  full_screen->SetName("fullscreen");
  auto* mute = Build(new TButton(), "{ w = 10, h = 10, type = 1 }", options);
  mute->SetName("mutebox");
  TWindowStyle style(tables_.Make("{ w = 300, h = 300 }"));
  options->Init(&style);
  options->PostInit(&style);

  EXPECT_FLOAT_EQ(effects->GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(music->GetValue(), 1.0f);
  EXPECT_TRUE(full_screen->IsToggledOn());
  EXPECT_TRUE(mute->IsToggledOn());

  effects->SetValue(0.5f, false);
  // The slider's move reaches the sounds by way of a message, so the queue is worked off before
  // the group volumes are read.
  manager_->ProcessMessages();
  // The one effects slider sets two sound groups, 1000 and 0.
  EXPECT_FLOAT_EQ(sounds_->GetGroupVolume(1000), 0.5f);
  EXPECT_FLOAT_EQ(sounds_->GetGroupVolume(0), 0.5f);
  EXPECT_EQ(services_.store->GetInt("soundlevel", 750, 1), 250) << "stored only when asked";
  Run("SaveVolumes()");
  EXPECT_EQ(services_.store->GetInt("soundlevel", 750, 1), 500);
  // The slider shows 1.0 for the 5000, so storing it regardless would have written 1000.
  EXPECT_EQ(services_.store->GetInt("musiclevel", 750, 1), 5000) << "not moved: not stored";
  // Nothing was stored for user 0, so the default passed in, 750, comes back.
  EXPECT_EQ(services_.store->GetInt("soundlevel", 750, 0), 750) << "the other user's stays";
}

}  // namespace
