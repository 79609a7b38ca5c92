// The program's own part: its settings, written in their fixed order before
// the engine starts, and its main routine, which a close request ends through
// the quit script.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/prefs.h"
#include "engine/foundation/task.h"
#include "engine/online/hiscore_services.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/server_submit.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/platform/native_event.h"
#include "engine/platform/virtual_keys.h"
#include "engine/render/renderer.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/tests/sound_test_support.h"
#include "engine/startup/screen.h"
#include "engine/startup/tests/engine/engine_test_support.h"
#include "engine/windows/game_state.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/button_sound.h"
#include "entity/class_definition.h"
#include "entity/music_manager.h"
#include "game/base/app_services.h"
#include "game/base/auto_repeat_button.h"
#include "game/base/k_text_edit.h"
#include "game/base/kestrane_button.h"
#include "game/base/small_widgets.h"
#include "game/base/sound_bank.h"
#include "game/base/tooltip_window.h"
#include "game/menus/choose_player.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/options_window.h"
#include "game/menus/rollover_window.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "src/app_controller.h"
#include "src/configure_engine_settings.h"
#include "src/game_main.h"
#include "src/tests/close_and_confirm.h"

namespace engine_test {
namespace {

// The main routine runs many times in this process: the protocol-buffer
// library must outlive each run.
[[maybe_unused]] const bool kProtobufKept = (SetGameMainShutsDownProtobuf(false), true);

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
    PushCloseAndAnswer(native_);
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
  for (const char* line : {"window SetTitle Kestrane", "display SetDisplay 800x600 full screen"}) {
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
      PushCloseAndAnswer(*native_);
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

// Runs in the main routine's event pump: records which of the game's window
// types and script functions the window script knows, then closes.
class RegistrationProbe : public TTask {
 public:
  RegistrationProbe(TPlatform* platform, TFakeNativeLayer* native, std::string* seen)
      : platform_(platform), native_(native), seen_(seen) {}
  bool DoTask() override {
    TWindowScript* script = platform_->GetWindowManager()->GetScript();
    *seen_ = std::string(script->FindWindowType("HiscoreWindow") == THiscore::GetFactory() ? "HiscoreWindow " : "") +
             (script->FindWindowType("SubmitWindow") == TServerSubmit::GetFactory() ? "SubmitWindow " : "");
    script->DoLuaString("gSetup = type(GetLuaServerSubmitSetupVars)");
    *seen_ += script->GetGlobalString("gSetup").CStr();
    // The windows reach the controller's client through the services.
    HiscoreServices* services = GetHiscoreServices();
    AppController* app = AppController::Instance();
    if (services && services == app && GetServicesHiscores() == app->GetHiscores() && app->GetHiscores()) {
      *seen_ += " services";
    }
    PushCloseAndAnswer(*native_);
    return false;
  }

 private:
  TPlatform* platform_;
  TFakeNativeLayer* native_;
  std::string* seen_;
};

TEST_F(GameMainTest, RegistersTheHighScoreAndSubmissionWindows) {
  UseProjectAssets();
  std::string seen;
  Run({}, [&](TPlatform* platform, const TString& command_line) {
    platform->AddTask(new RegistrationProbe(platform, &native_, &seen));
    EXPECT_EQ(GameMain(platform, command_line), 0);
  });
  EXPECT_EQ(seen, "HiscoreWindow SubmitWindow function services");
  EXPECT_EQ(GetHiscoreServices(), nullptr) << "removed with the controller";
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
    PushCloseAndAnswer(*native_);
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

// The game-state board's writes as a plug-in sees them, "key=value".
class RecordingStateHandler : public TGameStateHandler {
 public:
  explicit RecordingStateHandler(std::vector<std::string>* writes) : writes_(writes) {}
  bool OnSetState(const char* key, const char* value) override {
    writes_->push_back(std::string(key) + "=" + value);
    return false;
  }

 private:
  std::vector<std::string>* writes_;
};

// Runs in the main routine's event pump: notes what the start-up left,
// then sends one event at a time (focus lost, focus back, Alt+Return) and
// notes each effect before the next, then closes and confirms.
class StartUpProbe : public TTask {
 public:
  struct Seen {
    std::vector<std::string> facts;
    std::vector<std::string> effects;
    std::string version;
  };
  StartUpProbe(TPlatform* platform, TFakeNativeLayer* native, Seen* seen)
      : platform_(platform), native_(native), seen_(seen) {}

  bool DoTask() override {
    AppController* app = AppController::Instance();
    if (!app || ++passes_ > kPassesBeforeGivingUp) {
      PushCloseAndAnswer(*native_);
      return false;
    }
    switch (stage_) {
      case 0: {
        NoteFacts();
        Activate(false);
        break;
      }
      case 1:
        if (!app->IsInactive()) return true;
        seen_->effects.push_back(std::string("inactive, pending ") + (app->IsPausePending() ? "yes" : "no"));
        app->SetPausePending(false);
        Activate(true);
        break;
      case 2: {
        if (app->IsInactive()) return true;
        seen_->effects.push_back(std::string("active, pending ") + (app->IsPausePending() ? "yes" : "no"));
        TNativeEvent key;
        key.kind = TNativeEventKind::kKeyDown;
        key.virtual_key = kVkReturn;
        key.modifiers = kNativeAlt;
        native_->events.Push(key);
        break;
      }
      case 3: {
        const int stored = app->GetPrefs()->GetInt("fullscreen", -1, -1);
        if (stored != 0) return true;
        seen_->effects.push_back("windowed stored");
        PushCloseAndAnswer(*native_);
        return false;
      }
    }
    ++stage_;
    return true;
  }

 private:
  static constexpr int kPassesBeforeGivingUp = 2000;

  void NoteFacts() {
    // Of the renderer's four options only this one reads back.
    TRenderer* renderer = TRenderer::Existing();
    seen_->facts.push_back(std::string("new_subtractive=") + (renderer ? renderer->GetOption("new_subtractive").CStr() : ""));
    seen_->version = GetConfig("version", "").CStr();
    TWindowManager* manager = platform_->GetWindowManager();
    TModalWindow* root = manager->GetRootWindow();
    const bool white = root && root->IsKindOf(&TScreen::ClassId) &&
                       static_cast<TScreen*>(root)->IsAlwaysClear() &&
                       static_cast<TScreen*>(root)->GetClearColour().x == 1.0f &&
                       static_cast<TScreen*>(root)->GetClearColour().w == 1.0f;
    seen_->facts.push_back(white ? "root clears white" : "root does not clear white");
    seen_->facts.push_back(AppServices::Instance() == AppController::Instance() ? "services installed"
                                                                                : "no services");
    seen_->facts.push_back(platform_->IsFullScreen() ? "full screen" : "windowed");
    TWindowScript* script = manager->GetScript();
    const std::pair<const char*, TWindowFactory> types[] = {
        {"OptionsWindow", TOptions::GetFactory()},
        {"HiscoreWindow", THiscore::GetFactory()},
        {"SubmitWindow", TServerSubmit::GetFactory()},
        {"ChoosePlayerWindow", TChoosePlayer::GetFactory()},
        {"RolloverWindow", TRolloverWindow::GetFactory()},
        {"TextEdit", TCustomTextEdit::GetFactory()},
        {"GameWindow", GameWindow::GetFactory()},
        {"Advisor", Advisor::GetFactory()},
        {"Tooltip", TooltipWindow::GetFactory()},
        {"KTextEdit", KTextEdit::GetFactory()},
        {"AutoRepeatButton", AutoRepeatButton::GetFactory()},
        {"KestraneButton", KestraneButton::GetFactory()},
        {"SliderEx", SliderEx::GetFactory()},
        {"PlayStartMenuSound", PlayStartMenuSound::GetFactory()},
        {"ModalBG", ModalBG::GetFactory()}};
    int registered = 0;
    for (const auto& [name, factory] : types) registered += script->FindWindowType(name) == factory ? 1 : 0;
    seen_->facts.push_back(std::to_string(registered) + " of " + std::to_string(std::size(types)) + " types");
  }
  void Activate(bool active) {
    TNativeEvent event;
    event.kind = TNativeEventKind::kActivateApp;
    event.active = active;
    native_->events.Push(event);
  }

  TPlatform* platform_;
  TFakeNativeLayer* native_;
  Seen* seen_;
  int stage_ = 0;
  int passes_ = 0;
};

// The start-up's steps and the session report's declarations, the events
// the loop treats itself, and the shut-down's order.
TEST_F(GameMainTest, StartsUpHandlesItsEventsAndShutsDownInOrder) {
  UseProjectAssets();
  std::vector<std::string> writes;
  TGameState::AddHandler(new RecordingStateHandler(&writes));
  std::vector<std::string> steps;
  SetGameMainShutdownObserver([&](const char* step) {
    steps.push_back(step);
    if (std::string(step) == "asset cache") {
      steps.push_back(AppController::Instance() ? "controller still there" : "controller gone");
    }
  });
  StartUpProbe::Seen seen;
  Run({}, [&](TPlatform* platform, const TString& command_line) {
    platform->AddTask(new StartUpProbe(platform, &native_, &seen));
    EXPECT_EQ(GameMain(platform, command_line), 0);
  });
  SetGameMainShutdownObserver(nullptr);

  const std::vector<std::string> facts = {"new_subtractive=1", "root clears white", "services installed",
                                          "full screen", "15 of 15 types"};
  EXPECT_EQ(seen.facts, facts);
  const std::vector<std::string> effects = {"inactive, pending yes", "active, pending yes", "windowed stored"};
  EXPECT_EQ(seen.effects, effects);
  const std::vector<std::string> order = {"game",        "layer windows", "controller", "asset cache",
                                          "controller gone", "money packs", "protobuf", "sound bank"};
  EXPECT_EQ(steps, order);
  EXPECT_EQ(AppController::Instance(), nullptr);
  EXPECT_EQ(AppServices::Instance(), nullptr);

  // The engine's own writes come first; the session report's follow.
  ASSERT_GE(writes.size(), 3u);
  EXPECT_EQ(writes[0].rfind("cmdline=", 0), 0u) << writes[0];
  EXPECT_EQ(writes[1].rfind("commondatadir=", 0), 0u) << writes[1];
  EXPECT_EQ(writes[2].rfind("userdatadir=", 0), 0u) << writes[2];
  const std::vector<std::string> session = {
      "SessionTime=1",
      "begin-session=SessionData",
      "add-value=" + seen.version,
      "add-timer=SessionTime",
      "add-state=LastGameHiScore",
      "end-session=SessionData",
      "begin-elapsed(15)=Progress-15", "add-state=PlayedSimpleGame", "end-elapsed(15)=Progress-15",
      "begin-elapsed(30)=Progress-30", "add-state=PlayedSimpleGame", "end-elapsed(30)=Progress-30",
      "begin-elapsed(45)=Progress-45", "add-state=PlayedSimpleGame", "end-elapsed(45)=Progress-45",
      "begin-elapsed(59)=Progress-59", "add-state=PlayedSimpleGame", "end-elapsed(59)=Progress-59",
  };
  ASSERT_GE(writes.size(), 3 + session.size());
  EXPECT_EQ(std::vector<std::string>(writes.begin() + 3, writes.begin() + 3 + static_cast<long>(session.size())),
            session);
}

TEST(ConfigureEngineSettings, MakesTheMusicPlaylistWithItsVolumeGroups) {
  ConfigureEngineSettings();
  ASSERT_NE(AUDIO::MusicManager::Instance(), nullptr);
  EXPECT_EQ(AUDIO::MusicManager::Instance()->GetEffectGroup(), 1000);
  EXPECT_EQ(AUDIO::MusicManager::Instance()->GetMusicGroup(), 1001);
}

}  // namespace
}  // namespace engine_test
