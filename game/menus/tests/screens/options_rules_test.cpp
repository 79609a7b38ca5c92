// The options screen (levels stored and previewed, cancel, full screen,
// the advisor of the running game) and the rules screen (topics, scroll
// controls, scrolling), front-end and in-game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/prefs.h"
#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/windows/button.h"
#include "engine/windows/slider.h"
#include "game/menus/options_menu.h"
#include "game/menus/rules_menu.h"
#include "game/menus/tests/support/menu_screens_fixture.h"

namespace {

class OptionsRulesTest : public MenuScreensTest {
 protected:
  void SetUp() override {
    MenuScreensTest::SetUp();
    SetConfig(kCipherKeyConstantSetting, "Qz7");
    SetConfig("encryptionkey", "qzvkmrtwXJQN");
    // The store lies in the user folder ("user:prefsdb.dat").
    prefs_ = std::make_unique<TPrefs>(true);
    app_->prefs_ = prefs_.get();
  }
  void TearDown() override {
    DeleteManager();
    app_->prefs_ = nullptr;
    prefs_.reset();
    MenuScreensTest::TearDown();
  }
  float SliderValue(TWindow* root, const char* name) {
    TSlider* slider = Child<TSlider>(root, name);
    return slider ? slider->GetValue() : -1.0f;
  }
  void SetSlider(TWindow* root, const char* name, float value) {
    if (TSlider* slider = Child<TSlider>(root, name)) slider->SetValue(value, false);
  }

  std::unique_ptr<TPrefs> prefs_;
};

TEST_F(OptionsRulesTest, LevelsPreviewWhileShownAndAreStoredOnSave) {
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  Run("OnMainMenuButtonOptions()");
  MenuWindow* options = root->GetOptionsMenu();
  ASSERT_TRUE(options->IsShown());
  EXPECT_FLOAT_EQ(SliderValue(options, "mus.slider"), 0.75f) << "a user without stored levels";
  EXPECT_FLOAT_EQ(SliderValue(options, "sfx.slider"), 0.75f);

  SetSlider(options, "mus.slider", 0.3337f);
  SetSlider(options, "sfx.slider", 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(sounds_->GetGroupVolume(TOptionsMenu::kMusicGroup), 0.3337f);
  EXPECT_FLOAT_EQ(sounds_->GetGroupVolume(TOptionsMenu::kEffectsGroup), 0.5f);

  Run("OnSave()");
  EXPECT_EQ(prefs_->GetInt("musiclevel", 0, -1), 333);
  EXPECT_EQ(prefs_->GetInt("soundlevel", 0, -1), 500);
  EXPECT_TRUE(root->GetMainMenu()->IsShown()) << "back where it came from";
}

// Copies of the program share the store. Saving the options stores the
// levels the player moved since the screen read the store (or last saved
// it): a level another copy stored meanwhile stays, as does the display
// mode, which only the full-screen choice itself switches.
TEST_F(OptionsRulesTest, SavingStoresOnlyTheLevelsMovedSinceTheStoreWasRead) {
  TPrefs other_copy(true);
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  MenuWindow* front_end = root->GetOptionsMenu();
  const int toggles = app_->full_screen_toggles_;

  // The front-end screen lives from the menus' start.
  other_copy.SetInt("musiclevel", 200, -1, true);
  Run("OnMainMenuButtonOptions()");
  SetSlider(front_end, "sfx.slider", 0.5f);
  Run("OnSave()");
  EXPECT_EQ(other_copy.GetInt("musiclevel", 0, -1), 200);
  EXPECT_EQ(other_copy.GetInt("soundlevel", 0, -1), 500);

  // What this screen stored counts as read: saved again untouched, it
  // stores nothing over the other copy's later levels.
  Run("OnMainMenuButtonOptions()");
  SetSlider(front_end, "mus.slider", 0.3f);
  Run("OnSave()");
  other_copy.SetInt("musiclevel", 100, -1, true);
  other_copy.SetInt("soundlevel", 900, -1, true);
  Run("OnMainMenuButtonOptions()");
  Run("OnSave()");
  EXPECT_EQ(other_copy.GetInt("musiclevel", 0, -1), 100);
  EXPECT_EQ(other_copy.GetInt("soundlevel", 0, -1), 900);

  // The in-game screen reads the store when it opens.
  TWindow* dialog = OpenLayout("scripts/options_ingame.lua", "OptionsDlg");
  TWindow* in_game = dialog->FindChild("optionsmenu", -1);
  other_copy.SetInt("soundlevel", 400, -1, true);
  SetSlider(in_game, "mus.slider", 0.6f);
  Run("OnSave()");
  EXPECT_EQ(other_copy.GetInt("musiclevel", 0, -1), 600);
  EXPECT_EQ(other_copy.GetInt("soundlevel", 0, -1), 400);
  EXPECT_EQ(app_->full_screen_toggles_, toggles);
}

TEST_F(OptionsRulesTest, CancelRestoresTheControlsButKeepsTheLastPreview) {
  prefs_->SetInt("musiclevel", 600, -1, true);
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  Run("OnMainMenuButtonOptions()");
  MenuWindow* options = root->GetOptionsMenu();
  EXPECT_FLOAT_EQ(SliderValue(options, "mus.slider"), 0.6f);
  SetSlider(options, "mus.slider", 0.2f);
  Frame();
  Run("OnOptionsCancel()");
  EXPECT_EQ(prefs_->GetInt("musiclevel", 0, -1), 600);
  EXPECT_FLOAT_EQ(SliderValue(options, "mus.slider"), 0.6f);
  EXPECT_FALSE(options->IsShown());
  Frame();
  EXPECT_FLOAT_EQ(sounds_->GetGroupVolume(TOptionsMenu::kMusicGroup), 0.2f) << "until next set";
}

TEST_F(OptionsRulesTest, FullScreenSwitchesOnlyWhenTheStateDiffers) {
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  const int toggles = app_->full_screen_toggles_;
  EXPECT_TRUE(Child<TButton>(root, "fullscreen.no")->IsToggledOn());
  Run("OnFullScreen(false)");
  EXPECT_EQ(app_->full_screen_toggles_, toggles) << "already in force: the sound only";
  Run("OnFullScreen(true)");
  EXPECT_EQ(app_->full_screen_toggles_, toggles + 1);
  EXPECT_TRUE(app_->IsFullScreen());
}

TEST_F(OptionsRulesTest, TheInGameOptionsSetTheAdvisorOfTheRunningGame) {
  auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  model->GetData()->set_use_advisor(true);
  GameModel* game = model.get();
  KestraneGame::Instance()->GetController()->SetModel(std::move(model), false);
  TWindow* dialog = OpenLayout("scripts/options_ingame.lua", "OptionsDlg");
  TWindow* options = dialog->FindChild("optionsmenu", -1);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->IsShown());
  EXPECT_TRUE(Child<TButton>(options, "advice.yes")->IsToggledOn());
  Child<TButton>(options, "advice.no")->Press();
  Run("OnSave()");
  EXPECT_FALSE(game->GetData()->use_advisor());
  manager_->DestroyPendingWindows();
  EXPECT_NE(manager_->GetTopModal(), dialog) << "the dialog closed";

  // Without a game the advice pair is left alone.
  KestraneGame::Instance()->GetController()->Quit();
  TWindow* again = OpenLayout("scripts/options_ingame.lua", "OptionsDlg");
  Run("OnSave()");
  EXPECT_NE(again, nullptr);
}

TEST_F(OptionsRulesTest, RulesOpenOnTheFirstTopicAndScrollOnlyAPageThatOverflows) {
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  Run("OnMainMenuButtonRules()");
  MenuWindow* rules = root->GetRulesMenu();
  ASSERT_TRUE(rules->IsShown());
  EXPECT_EQ(Label(rules, "rules.text"), Text("rules.page1"));
  TSlider* slider = Child<TSlider>(rules, "rules.slider");
  TText* page = Child<TText>(rules, "rules.text");
  ASSERT_TRUE(slider && page);

  // A page that fits hides the controls; a long one shows them at the top.
  Run("SetLabel('rules.text', 'Short.') OnRulesTopicBtn()");
  EXPECT_FALSE(slider->IsShown());
  EXPECT_FALSE(Shown(rules, "btn_arrowup"));
  EXPECT_FALSE(Shown(rules, "btn_arrowdown"));
  std::string long_text;
  for (int i = 0; i < 60; ++i) long_text += "Line of the rules page.\\n";
  slider->SetValue(0.5f, true);
  Run("SetLabel('rules.text', '" + long_text + "') OnRulesTopicBtn()");
  EXPECT_TRUE(slider->IsShown());
  EXPECT_TRUE(Shown(rules, "btn_arrowup"));
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);

  struct Step {
    float from;
    const char* call;
    float to;
  };
  const Step steps[] = {{0.05f, "ScrollUp()", 0.0f}, {0.95f, "ScrollDown()", 1.0f}, {0.5f, "ScrollDown()", 0.6f}};
  for (const Step& step : steps) {
    slider->SetValue(step.from, true);
    Run(step.call);
    EXPECT_NEAR(slider->GetValue(), step.to, 1e-6) << step.call << " from " << step.from;
  }
  rules->Draw();
  EXPECT_GT(page->GetLayout()->GetFirstLine(), 0.0f) << "the page follows the slider";

  Run("Return()");
  EXPECT_TRUE(root->GetMainMenu()->IsShown());
}

TEST_F(OptionsRulesTest, TheInGameRulesShowAtOnceAndCloseTheirDialog) {
  TWindow* dialog = OpenLayout("scripts/rules_ingame.lua", "RulesDlg");
  TWindow* rules = dialog->FindChild("rulesmenu", -1);
  ASSERT_NE(rules, nullptr);
  EXPECT_TRUE(rules->IsShown());
  EXPECT_EQ(Label(rules, "rules.text"), Text("rules.page1"));
  Run("Return()");
  manager_->DestroyPendingWindows();
  EXPECT_NE(manager_->GetTopModal(), dialog);
}

// The dialogs the pause menu opens cover it whole with an opaque picture
// of their own: drawn over it, the pause panel would show through them.
TEST_F(OptionsRulesTest, TheDialogsOfThePauseMenuHideIt) {
  const std::pair<const char*, const char*> dialogs[] = {
      {"scripts/options_ingame.lua", "OptionsDlg"},
      {"scripts/rules_ingame.lua", "RulesDlg"},
      {"scripts/savegame.lua", "SaveGameDlg"},
  };
  for (const auto& [script, modal_name] : dialogs) {
    EXPECT_TRUE(OpenLayout(script, modal_name)->IsCovered()) << script;
  }
}

}  // namespace
