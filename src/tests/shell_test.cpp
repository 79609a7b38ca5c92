// The program's own part: its settings, written in their fixed order before
// the engine starts, and its main routine, which a close request ends through
// the quit script.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/task.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/tests/sound_test_support.h"
#include "engine/startup/tests/engine/engine_test_support.h"
#include "engine/windows/window_manager.h"
#include "entity/button_sound.h"
#include "entity/class_definition.h"
#include "entity/music_manager.h"
#include "game/presentation/base/sound_bank.h"
#include "src/configure_engine_settings.h"
#include "src/game_main.h"

namespace engine_test {
namespace {

TEST(ConfigureEngineSettings, WritesTheTableInItsOrder) {
  std::vector<std::pair<std::string, std::string>> writes;
  SetSettingChangedHandler(
      [&](const TString& key, const TString& value) { writes.emplace_back(key.CStr(), value.CStr()); });
  ConfigureEngineSettings();
  SetSettingChangedHandler(nullptr);
  ClearConfig();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"largevramusage", "1"},
      {"mac_fix_common_and_user_dirs", "1"},
      {"gamename", "Kestrane"},
      {"publisher", "Lurka"},
      {"fixbuttonmask", "1"},
      {"utf8mode", "1"},
      {"automergemask", "1"},
      {"hittestchildren", "1"},
      {"animatedparticles", "1"},
      {"encryptionkey", "qzvkmrtwXJQN"},
      {"encryptionkeysuffix", "Qz7"},
      {"qmgamehandle", "Kestrane City"},
      {"qmgamemodename1", "brambleton_gamemode1"},
      {"qmgamemodename2", "brambleton_gamemode2"},
      {"qmgamemedalname1", "brambleton_medal1"},
      {"qmgamemedalname2", "brambleton_medal2"},
  };
  EXPECT_EQ(writes, expected);
}

class GameMainTest : public EngineTest {
 protected:
  // Runs the main routine over the project's assets (or the ones the test
  // wrote) until a close request (queued after the events already pushed)
  // ends it.
  int RunUntilClose(bool project_assets = true) {
    if (project_assets) UseProjectAssets();
    TNativeEvent close;
    close.kind = TNativeEventKind::kClose;
    native_.events.Push(close);
    const std::string program = native_.program_path;
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    return EngineMain(1, argv.data(), &GameMain, false, native_, subsystems_);
  }
};

// A close request runs the quit script, whose quit message ends the loop;
// events before it reach the window manager.
TEST_F(GameMainTest, ACloseRequestEndsTheProgramThroughTheQuitScript) {
  TNativeEvent move;
  move.kind = TNativeEventKind::kMouseMove;
  move.x = 10;
  move.y = 20;
  native_.events.Push(move);
  EXPECT_EQ(RunUntilClose(), 0);
  for (const char* line : {"window SetTitle Kestrane", "display SetDisplay 800x600 windowed"}) {
    EXPECT_NE(std::find(Trace().begin(), Trace().end(), line), Trace().end()) << line;
  }
  EXPECT_EQ(Trace().back(), "ReleaseJp2Format") << "the run ended by itself";
}

// Plays the part of a game script and of the player: on its first pass a
// script pops the root screen, then the player closes the window. Gives up
// (and ends the run itself) when the close has not ended it in time.
class PopRootThenClose : public TTask {
 public:
  PopRootThenClose(TPlatform* platform, TFakeNativeLayer* native, bool* gave_up)
      : platform_(platform), native_(native), gave_up_(gave_up) {}
  bool DoTask() override {
    if (++passes_ == 1) {
      TWindowManager* manager = platform_->GetWindowManager();
      EXPECT_TRUE(manager->RunScriptString(manager->GetTopModal(), "PopModal('_screen_')"));
      TNativeEvent close;
      close.kind = TNativeEventKind::kClose;
      native_->events.Push(close);
    } else if (passes_ > kPassesBeforeGivingUp) {
      *gave_up_ = true;
      platform_->PostQuitMessage(1);
      return false;
    }
    return true;
  }

 private:
  static constexpr int kPassesBeforeGivingUp = 500;
  TPlatform* platform_;
  TFakeNativeLayer* native_;
  bool* gave_up_;
  int passes_ = 0;
};

// With the root screen popped by a script nothing is on the modal stack,
// and the window's close button still ends the program.
TEST_F(GameMainTest, TheCloseButtonEndsTheProgramAfterAScriptPopsTheRootScreen) {
  UseProjectAssets();
  bool gave_up = false;
  const int status = Run({}, [&](TPlatform* platform, const TString& command_line) {
    platform->AddTask(new PopRootThenClose(platform, &native_, &gave_up));
    GameMain(platform, command_line);
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(gave_up) << "the close request ended nothing";
}

// The main routine starts the entity layer: its class table is read from the
// project's class-definition script.
TEST_F(GameMainTest, StartsTheEntityLayerWithItsClassTable) {
  EXPECT_EQ(RunUntilClose(), 0);
  const core::ClassDefinition* classes = core::ClassDefinition::Instance();
  ASSERT_NE(classes, nullptr);
  EXPECT_FALSE(classes->GetEntries().empty());
}

// Runs in the main routine's event pump: a button click played through the
// hook on a sound manager over a fake device, then the close request.
class ButtonSoundProbe : public TTask {
 public:
  struct Seen {
    bool bank = false;
    size_t streams = 0;
  };
  ButtonSoundProbe(TFakeNativeLayer* native, Seen* seen) : native_(native), seen_(seen) {}
  bool DoTask() override {
    seen_->bank = SoundBank::Instance() && SoundBank::Instance()->Get(kButtonClickSound);
    TSoundManager sound([](std::string*) -> std::unique_ptr<TAudioDevice> {
      return std::make_unique<TFakeAudioDevice>();
    });
    sound.Start();
    PlayButtonSound(kButtonClickSound);
    seen_->streams = sound.GetLiveStreams().size();
    TNativeEvent close;
    close.kind = TNativeEventKind::kClose;
    native_->events.Push(close);
    return false;
  }

 private:
  TFakeNativeLayer* native_;
  Seen* seen_;
};

// While the main routine runs, the entity layer's buttons play through the
// loaded sound bank; when it returns, the bank is gone and the hook empty.
TEST_F(GameMainTest, ButtonsPlayThroughTheSoundBankWhileItRuns) {
  int test_player_calls = 0;
  SetButtonSoundPlayer([&](int32_t) { ++test_player_calls; });
  ButtonSoundProbe::Seen seen;
  UseProjectAssets();
  RegisterOggBuilder();  // the stand-in subsystems only record it
  Run({}, [&](TPlatform* platform, const TString& command_line) {
    platform->AddTask(new ButtonSoundProbe(&native_, &seen));
    EXPECT_EQ(GameMain(platform, command_line), 0);
  });
  EXPECT_TRUE(seen.bank);
  EXPECT_EQ(seen.streams, 1u);
  EXPECT_EQ(test_player_calls, 0) << "the routine installs its own player";
  EXPECT_EQ(SoundBank::Instance(), nullptr);

  // A bank made afterwards hears no button: the hook was emptied.
  RegisterFolder(std::string(KESTRANE_BUILD_ASSETS_DIR) + "/audio", "audio/");
  TSoundManager sound(
      [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
  sound.Start();
  SoundBank bank;
  ASSERT_NE(bank.Get(kButtonClickSound), nullptr);
  PlayButtonSound(kButtonClickSound);
  bank.Play(kButtonClickSound);
  EXPECT_EQ(sound.GetLiveStreams().size(), 1u) << "only the bank's own play";
  EXPECT_EQ(test_player_calls, 0);
}

// The game's window types are registered before the first script runs: the
// quit script builds an advisor panel, which binds its arrows' functions.
TEST_F(GameMainTest, RegistersTheAdvisorPanel) {
  WriteAsset("scripts/quitverify.lua",
             "PostMessage(CreateNamedMessage(kQuitNow, 'quitverify'))\n"
             "_ALERT('advisor type ' .. type(Advisor))\n"
             "MakeDialog { Advisor { name = 'probe', w = 250, h = 150 } }\n"
             "_ALERT('advisor bound ' .. type(OnAdvisorButtonLeft))\n");
  EXPECT_EQ(RunUntilClose(false), 0);
  const std::string log = ReadFile(UserFolder() + "/logfile.txt");
  EXPECT_NE(log.find("advisor type function"), std::string::npos) << log;
  EXPECT_NE(log.find("advisor bound function"), std::string::npos) << log;
}

TEST(ConfigureEngineSettings, MakesTheMusicPlaylistWithItsVolumeGroups) {
  ConfigureEngineSettings();
  ASSERT_NE(AUDIO::MusicManager::Instance(), nullptr);
  EXPECT_EQ(AUDIO::MusicManager::Instance()->GetEffectGroup(), 1000);
  EXPECT_EQ(AUDIO::MusicManager::Instance()->GetMusicGroup(), 1001);
}

}  // namespace
}  // namespace engine_test
