// The game screen through the window system, frame by frame: entering and
// leaving, the modal window it pops, the next script, the per-frame step of
// the entity layer, input, freezing, pausing with the shipped pause layout
// (the sprites' playback stands through it), and two screens in a row.
#include "engine/foundation/clock.h"
#include "engine/render/animated_sprite.h"
#include "engine/windows/button.h"
#include "entity/entity_registry.h"
#include "game/presentation/tests/support/screen_test_support.h"

namespace {

using Log = std::vector<std::string>;

class ScreenLifeTest : public ScreenTest {
 protected:
  Log Take() { return TakeGameLog(); }
  // A screen in play on the shipped layouts, its script waiting.
  ProbeGame* PlayingOnShippedAssets() {
    UseShippedAssets();
    ProbeGame* screen = BuildScreen();
    Start("while true do WaitForMessage() end");
    screen->StartPlayMode();
    return screen;
  }
  // Escape as from the keyboard: the press, then its character.
  void PressEscape() {
    manager_->HandleEvent(Event(kEventKeyDown, 0, 0, kKeyEscape));
    manager_->HandleEvent(Event(kEventChar, 0, 0, kKeyEscape));
  }
};

TEST_F(ScreenLifeTest, InitTakesTheFocusRegistersAndKeepsThePath) {
  ProbeGame* screen = BuildScreen();
  EXPECT_EQ(screen->GetLayoutPath(), TString("scripts/kestrane_game.lua"));
  EXPECT_EQ(manager_->GetFocus(), screen);
  EXPECT_EQ(screen->GetModalParent()->GetFocusChild(), screen);
  EXPECT_EQ(core::WindowManager::Instance()->GetTopWindow(), screen);
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseEntering);
  // The layer's window list reaches it.
  core::WindowManager::Instance()->NotifyAll();
  Run("SendCustomGameMessage('OnBuyPopupButtonBuy')");
  Run("SendCustomGameMessage(12)");
  EXPECT_EQ(Take(), (Log{"quit", "message:OnBuyPopupButtonBuy", "message:12"}));
}

TEST_F(ScreenLifeTest, EnteringAndLeavingTakeTenFramesEach) {
  ProbeGame* screen = BuildScreen();
  TModalWindow* modal = screen->GetModalParent();
  Frame(9);
  EXPECT_EQ(Take(), Log{});
  Frame();
  EXPECT_EQ(Take(), Log{"entered"});
  EXPECT_EQ(screen->GetMode(), CustomGame::kModeStart);
  screen->StartPlayMode();
  Frame();
  EXPECT_EQ(Take(), Log{"mode6 after 16ms"}) << "the handler reads the previous frame's time";

  Run("GoMainMenu()");
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseLeaving);
  EXPECT_EQ(screen->GetMode(), CustomGame::kModeNone);
  Frame(9);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(Opened(), "");
  Frame();
  EXPECT_EQ(Take(), (Log{"release", "left"})) << "both on the tenth frame, release first";
  EXPECT_EQ(Opened(), "[scripts/menus.lua]");
  EXPECT_NE(manager_->GetTopModal(), modal) << "its modal window was popped";
  EXPECT_EQ(manager_->GetTopModal(), root_);
  Frame(3);
  EXPECT_EQ(Opened(), "[scripts/menus.lua]") << "once";
}

// The next script reaches DoModal as a value, whatever characters it holds.
TEST_F(ScreenLifeTest, TheNextScriptIsPassedAsAValue) {
  ProbeGame* screen = BuildScreen();
  screen->LeaveTo("scripts/a'); gInjected = ('1.lua");
  Frame(10);
  EXPECT_EQ(Opened(), "[scripts/a'); gInjected = ('1.lua]");
  EXPECT_EQ(Global("gInjected"), "");
}

TEST_F(ScreenLifeTest, OnLeftPopsAnUnnamedModalByItsIdAndNothingWithoutAParent) {
  // Unnamed modal windows below and above the screen's unnamed one: an
  // empty name would match the one above and leave the screen's in place.
  auto* below = new TModalWindow();
  manager_->PushModal(below);
  ProbeGame* screen = BuildScreen("");
  manager_->PushModal(new TModalWindow());
  screen->LeaveTo("scripts/next.lua");
  screen->OnLeft();
  EXPECT_EQ(manager_->GetTopModal(), below);
  EXPECT_EQ(Opened(), "[scripts/next.lua]");

  Run("gOpened = ''");
  std::unique_ptr<ProbeGame> orphan(new ProbeGame());
  orphan->GoMainMenu();
  const int depth = manager_->GetModalDepth();
  for (int i = 0; i < 10; ++i) orphan->Update();
  EXPECT_EQ(orphan->GetPhase(), CustomWindow::kPhaseNone);
  EXPECT_EQ(manager_->GetModalDepth(), depth);
  EXPECT_EQ(Opened(), "");
}

TEST_F(ScreenLifeTest, EachFrameTicksTheClockAndWalksTheScene) {
  ProbeGame* screen = BuildScreen();
  auto walker = TestEntity::Create("walker");
  KVCollisionContext::Instance()->AddDynamicEntity(walker);
  KVTimeContext::Instance()->Register(walker);
  Frame();
  EXPECT_EQ(KVTimeContext::Instance()->GetLastElapsed(), 0) << "a fresh clock's first tick";
  Frame(2);
  EXPECT_EQ(KVTimeContext::Instance()->GetLastElapsed(), 16);
  EXPECT_EQ(KVTimeContext::Instance()->GetTotal(), 32);
  EXPECT_EQ(walker->updates, (std::vector<int32_t>{0, 16, 16}));
  ASSERT_FALSE(manager_->IsRedrawRequested()) << "the frame was drawn";
  screen->Update();
  EXPECT_TRUE(manager_->IsRedrawRequested());
}

TEST_F(ScreenLifeTest, MouseEventsReachTheEntityLayer) {
  ProbeGame* screen = BuildScreen();
  auto listener = TestEntity::Create("listener");
  listener->mouse_answer = true;
  KVMouseContext::Instance()->SetListener(listener, true);
  manager_->HandleEvent(Event(kEventMouseMove, 30, 40));
  manager_->HandleEvent(Event(kEventLeftButtonDown, 31, 41));
  manager_->HandleEvent(Event(kEventLeftButtonUp, 32, 42));
  EXPECT_EQ(listener->hooks, (Log{"move 30,40", "down 31,41", "up 32,42"}));
  EXPECT_EQ(screen->GetLastMousePosition(), (TPoint{30, 40}));
}

TEST_F(ScreenLifeTest, EscapeOpensThePauseLayout) {
  ProbeGame* screen = BuildScreen();
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, 'a'));
  EXPECT_EQ(Opened(), "");
  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, kKeyEscape));
  EXPECT_EQ(Opened(), "[scripts/pause.lua]");
  EXPECT_TRUE(screen->OnKeyDown(kKeyEscape, 0));
  EXPECT_FALSE(screen->OnKeyDown(kKeyArrowDown, 0));
}

// The shipped layout, opened by Escape as the game does and by the screen's
// own pause: its resume button closes it, and in the second case unpauses.
TEST_F(ScreenLifeTest, ThePauseLayoutResumes) {
  ProbeGame* screen = PlayingOnShippedAssets();
  TModalWindow* game_modal = screen->GetModalParent();
  // The press's character follows: the pause stays.
  PressEscape();
  ASSERT_NE(manager_->GetTopModal(), game_modal) << LogText();
  auto* resume = TButton::Cast(manager_->GetTopModal()->FindChild("pause_resume", -1));
  ASSERT_NE(resume, nullptr) << LogText();
  resume->DoCommand();
  Frame(2);
  EXPECT_EQ(manager_->GetTopModal(), game_modal);
  EXPECT_EQ(screen->GetMode(), CustomGame::kModePlay) << "the game was not paused: resume changes nothing";

  screen->Pause();
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhasePaused);
  TModalWindow* pause = manager_->GetTopModal();
  ASSERT_NE(pause, game_modal);
  resume = TButton::Cast(pause->FindChild("pause_resume", -1));
  ASSERT_NE(resume, nullptr) << LogText();
  EXPECT_EQ(resume->GetScreenRect().left, 320) << "placed on the screen though its modal had no size yet";
  Take();
  resume->DoCommand();
  Frame(2);
  EXPECT_EQ(manager_->GetTopModal(), game_modal);
  EXPECT_EQ(screen->GetMode(), CustomGame::kModePlay);
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseNone);
  EXPECT_FALSE(LogContains("Lua error")) << LogText();
}

// The picture stands through a pause: a sprite that played on would show
// its whole pause's worth of frames at the first redraw.
TEST_F(ScreenLifeTest, TheSpritesPlaybackStandsWhileThePauseLayoutIsOpen) {
  ProbeGame* screen = PlayingOnShippedAssets();
  TModalWindow* game_modal = screen->GetModalParent();
  const TClock* playback = TAnimatedSprite::PlaybackClock();
  Frame();
  const uint32_t at_pause = playback->GetTime();
  PressEscape();
  ASSERT_NE(manager_->GetTopModal(), game_modal) << LogText();
  Frame(900);  // 15 s
  EXPECT_EQ(playback->GetTime(), at_pause);
  auto* resume = TButton::Cast(manager_->GetTopModal()->FindChild("pause_resume", -1));
  ASSERT_NE(resume, nullptr) << LogText();
  resume->DoCommand();
  Frame(2);
  ASSERT_EQ(manager_->GetTopModal(), game_modal);
  const uint32_t resumed = playback->GetTime();
  EXPECT_LE(resumed, at_pause + 2 * CustomWindow::kFrameIntervalMs) << "on from where it stood";
  Frame();
  EXPECT_EQ(playback->GetTime(), resumed + CustomWindow::kFrameIntervalMs);
}

TEST_F(ScreenLifeTest, AFreezeParksTheSceneUntilTheScreenUnfreezes) {
  ProbeGame* screen = BuildScreen();
  auto parked = TestEntity::Create("parked");
  KVCollisionContext::Instance()->AddSortedEntity(parked);
  screen->Freeze();
  Frame();
  EXPECT_TRUE(KVCollisionContext::Instance()->GetDepthList().empty()) << "the next screen starts on an empty scene";
  EXPECT_EQ(Labels(screen->GetEntitySnapshot().depth), Log{"parked"});
  auto other = TestEntity::Create("other");
  KVCollisionContext::Instance()->AddSortedEntity(other);
  screen->Unfreeze();
  EXPECT_EQ(Labels(KVCollisionContext::Instance()->GetDepthList()), Log{"parked"});

  // Unfrozen before the freeze was carried out: nothing was parked, and the
  // scene stays as it is.
  screen->Freeze();
  screen->Unfreeze();
  EXPECT_EQ(Labels(KVCollisionContext::Instance()->GetDepthList()), Log{"parked"});
  EXPECT_FALSE(screen->IsFreezePending());
}

TEST_F(ScreenLifeTest, PauseEntitiesReachesTheRegisteredEntities) {
  ProbeGame* screen = BuildScreen();
  Log draws;
  auto entity = TestEntity::Create("named");
  entity->draw_log = &draws;
  screen->PauseEntities(true);  // no registry yet: nothing
  ASSERT_TRUE(KVEntityRegistry::Register(entity));
  screen->PauseEntities(true);
  screen->PauseEntities(false);
  EXPECT_EQ(draws, (Log{"named paused", "named running"}));
}

// A screen built while the previous one still exists (the next screen's
// script runs before the old one is destroyed): the new one starts with a
// fresh mouse and clock but the old scene, answers the script functions,
// and keeps them when the old one goes.
TEST_F(ScreenLifeTest, TwoScreensInARow) {
  ProbeGame* first = BuildScreen();
  auto listener = TestEntity::Create("listener");
  KVMouseContext::Instance()->SetListener(listener, true);
  KVMouseContext::Instance()->SetCapturedEntity(listener);
  auto scenery = TestEntity::Create("scenery");
  KVCollisionContext::Instance()->AddSortedEntity(scenery);
  Frame(3);
  ASSERT_GT(KVTimeContext::Instance()->GetTotal(), 0);
  first->GoMainMenu();
  Frame(10);  // the first screen's modal window is popped, not yet destroyed

  ProbeGame* second = BuildScreen();
  EXPECT_TRUE(KVMouseContext::Instance()->GetListeners().empty());
  EXPECT_EQ(KVMouseContext::Instance()->GetCapturedEntity(), nullptr);
  Frame();
  EXPECT_EQ(KVTimeContext::Instance()->GetTotal(), 0) << "the first tick of a fresh clock measures 0 ms";
  EXPECT_EQ(Labels(KVCollisionContext::Instance()->GetDepthList()), Log{"scenery"});

  manager_->DestroyPendingWindows();  // the first screen goes now
  EXPECT_EQ(core::WindowManager::Instance()->GetWindows(), (std::vector<core::ManagedWindow*>{second}));
  Take();
  Run("SendCustomGameMessage('still here')");
  EXPECT_EQ(Take(), Log{"message:still here"});
  second->Pause();
  Run("DoUnPause()");
  EXPECT_EQ(second->GetPhase(), CustomWindow::kPhaseEntering);
  Run("GoMainMenu()");
  EXPECT_EQ(second->GetPhase(), CustomWindow::kPhaseLeaving);

  manager_->PopModal();  // the pause modal
  manager_->PopModal();  // the second screen's
  manager_->DestroyPendingWindows();
  EXPECT_EQ(Eval("GoMainMenu"), "nil");
  EXPECT_EQ(Eval("SendCustomGameMessage"), "nil");
  EXPECT_EQ(Eval("DoUnPause"), "nil");
  EXPECT_TRUE(core::WindowManager::Instance()->GetWindows().empty());
}

}  // namespace
