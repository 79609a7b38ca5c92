// A frame of play and the screen's operations for the presenters: the
// application in the background, the last second of a timed game, the
// fades, achievements, the board and its HUD, the cancel button of a
// choice, the confirmation of spending and the player's turn banner as the
// turn passes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/trace_log.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/kestrane_button.h"
#include "game/base/shown_name.h"
#include "game/presentation/achievement_manager.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/presentation/tests/screen/screen_fakes.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/windows/achievement_popup.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class GameScreenPlay : public GameScreenTest {
 protected:
  void TearDown() override {
    GameScreenTest::TearDown();
    RecordingBoard::log = nullptr;
    RecordingHUD::log = nullptr;
  }
  // A screen in play over a game of two human seats (whose first question
  // waits), or of the seats given.
  GameWindow* PlayingScreen(std::vector<SeatKind> seats = {SeatKind::kRandom, SeatKind::kRandom}) {
    SetGame(SimulatorGame(std::move(seats)));
    GameWindow* screen = OpenScreen();
    EXPECT_TRUE(screen && EnterPlay(screen));
    return screen;
  }
  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  uint32_t GameTime() { return Model()->GetData()->game_timer(); }

  CallLog calls_;
};

// In the background with a pause pending, the game does not advance: the
// paused text shows and the over-fade fades in to 0.5; back in front, once
// it is fully in, it fades out and the pending pause is cleared.
TEST_F(GameScreenPlay, InTheBackgroundTheGameStandsAndThePauseFadesInAndOut) {
  GameWindow* screen = PlayingScreen();
  FakeAppServices& app = *app_;
  app.SetInactive(true);
  EXPECT_TRUE(app.IsPausePending());
  EXPECT_TRUE(manager_->IsInactive()) << "the window manager drops clicks meanwhile";
  const uint32_t time = GameTime();
  const std::vector<float> fading_in = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f};
  for (float alpha : fading_in) {
    Frame();
    EXPECT_NEAR(screen->GetOverFadeImage()->GetAlpha(), alpha, 1e-5);
  }
  EXPECT_EQ(screen->GetOverFadeState(), GameWindow::kFadeShown);
  EXPECT_TRUE(screen->GetPausedText()->IsShown());
  EXPECT_EQ(GameTime(), time);

  app.SetInactive(false);
  Frame();
  EXPECT_EQ(screen->GetOverFadeState(), GameWindow::kFadingOut);
  EXPECT_FALSE(app.IsPausePending());
  EXPECT_FALSE(screen->GetPausedText()->IsShown());
  EXPECT_GT(GameTime(), time);
  Frame(5);
  EXPECT_EQ(screen->GetOverFadeState(), GameWindow::kFadeOff);
  EXPECT_EQ(screen->GetOverFadeImage()->GetAlpha(), 0.0f);
}

// In the background without a pause pending nothing fades; the game stands.
TEST_F(GameScreenPlay, InTheBackgroundWithoutAPendingPauseNothingFades) {
  GameWindow* screen = PlayingScreen();
  app_->SetInactive(true);
  app_->SetPausePending(false);
  const uint32_t time = GameTime();
  Frame(3);
  EXPECT_EQ(screen->GetOverFadeState(), GameWindow::kFadeOff);
  EXPECT_EQ(GameTime(), time);
}

// The last second of a timed game: sound 45 every frame with 1 to 1000 ms
// left, sound 47 with none left, neither above a second.
TEST_F(GameScreenPlay, TheLastSecondOfATimedGameSounds) {
  GameWindow* screen = PlayingScreen();
  Model()->SetGameMode(GameModelData::GAMEMODE_TIMED);
  const int32_t frame_ms = KVTimeContext::Instance()->GetLastElapsed();
  ASSERT_EQ(frame_ms, 16);
  struct Case {
    uint32_t left;  // after the frame
    int last_second;
    int time_out;
  };
  const Case cases[] = {{1001, 0, 0}, {1000, 1, 0}, {1, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    Model()->SetTimedModeTimer(c.left + static_cast<uint32_t>(frame_ms));
    const int last_second = Played(GameWindow::kLastSecondSound);
    const int time_out = Played(GameWindow::kTimeOutSound);
    screen->RunController();
    EXPECT_EQ(Model()->GetTimedModeTimer(), c.left);
    EXPECT_EQ(Played(GameWindow::kLastSecondSound) - last_second, c.last_second);
    EXPECT_EQ(Played(GameWindow::kTimeOutSound) - time_out, c.time_out);
  }
}

// Each fade moves 0.1 a frame to 0.5 and back to 0; the two are apart.
TEST_F(GameScreenPlay, FadesMoveATenthAFrame) {
  GameWindow* screen = PlayingScreen();
  screen->SetFade(true, false);
  for (float alpha : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}) {
    Frame();
    EXPECT_NEAR(screen->GetFadeImage()->GetAlpha(), alpha, 1e-5);
  }
  EXPECT_EQ(screen->GetFadeState(), GameWindow::kFadeShown);
  EXPECT_EQ(screen->GetOverFadeState(), GameWindow::kFadeOff);
  EXPECT_EQ(screen->GetOverFadeImage()->GetAlpha(), 0.0f);
  screen->SetFade(false, false);
  // Five tenths taken from a half in floats leave a trace above 0: a sixth
  // frame ends the fade.
  Frame(6);
  EXPECT_EQ(screen->GetFadeState(), GameWindow::kFadeOff);
  EXPECT_EQ(screen->GetFadeImage()->GetAlpha(), 0.0f);
}

// An achievement of a human player sounds (49) as its pop-up shows it; the
// next one waits until the pop-up has closed by itself at the end of its
// medal animation.
TEST_F(GameScreenPlay, AchievementsShowOneAtATime) {
  GameWindow* screen = PlayingScreen();
  auto* popup = dynamic_cast<AchievementPopup*>(screen->GetBoundWindow("achievement_popup"));
  ASSERT_NE(popup, nullptr);
  AchievementManager& achievements = KestraneGame::Instance()->GetAchievementManager();
  achievements.Unlock(Model()->GetPlayer(0), 3);
  achievements.Unlock(Model()->GetPlayer(1), 4);
  const int played = Played(GameWindow::kAchievementSound);
  Frame();
  EXPECT_EQ(Played(GameWindow::kAchievementSound), played + 1);
  EXPECT_TRUE(popup->IsShown());
  Frame(10);
  EXPECT_EQ(Played(GameWindow::kAchievementSound), played + 1) << "the second waits";
  EXPECT_EQ(achievements.GetQueue().size(), 2u);
  // The first closes at the end of its medal; the second shows at once.
  int frames = 0;
  while (achievements.GetQueue().size() == 2u && frames < 400) {
    Frame();
    platform_.tasks.Run(0);  // the medal's frames
    ++frames;
  }
  EXPECT_GT(frames, 100);
  EXPECT_EQ(achievements.GetQueue().size(), 1u);
  EXPECT_EQ(Played(GameWindow::kAchievementSound), played + 2);
  EXPECT_TRUE(popup->IsShown());
  platform_.tasks.Run(0);
}

// Leaving for the menus while a pop-up shows ends its notification with the
// screen: the next game's pop-ups are not held back.
TEST_F(GameScreenPlay, LeavingWhileAPopupShowsHoldsNoLaterOneBack) {
  GameWindow* screen = PlayingScreen();
  AchievementManager& achievements = KestraneGame::Instance()->GetAchievementManager();
  achievements.Unlock(Model()->GetPlayer(0), 3);
  Frame();
  ASSERT_NE(achievements.GetCurrent(), nullptr);
  screen->GoMainMenu();
  Frame(CustomWindow::kTransitionFrames);
  manager_->DestroyPendingWindows();
  EXPECT_EQ(achievements.GetCurrent(), nullptr);
  EXPECT_TRUE(achievements.GetQueue().empty());

  GameWindow* next = PlayingScreen();
  auto* popup = dynamic_cast<AchievementPopup*>(next->GetBoundWindow("achievement_popup"));
  ASSERT_NE(popup, nullptr);
  achievements.Unlock(Model()->GetPlayer(0), 4);
  Frame();
  EXPECT_TRUE(popup->IsShown());
  platform_.tasks.Run(0);
}

// With the board's library installed the screen makes the board over the
// game, sets its camera, places the active players' movers and marks the
// owned and mortgaged districts; the board's picking hears the input; the
// HUD attaches to both and detaches again; the board goes when the game
// closes.
TEST_F(GameScreenPlay, TheBoardAndItsHUD) {
  RecordingBoard::log = &calls_;
  RecordingHUD::log = &calls_;
  BoardViewInterface::SetFactory(&RecordingBoard::Make);
  BoardHUDControllerInterface::SetFactory(&RecordingHUD::Make);
  auto model = SimulatorGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kRandom});
  model->GetPlayer(0)->GetData()->set_board_position(7);
  model->GetPlayer(1)->GetData()->set_active(false);
  model->GetPlayer(2)->AddDistrict(model->GetDistrictById(4));
  model->GetDistrictById(4)->SetOwner(model->GetPlayer(2));
  model->GetDistrictById(4)->GetData()->set_mortgage_value(300);
  const int mover = model->GetPlayer(0)->GetData()->mover_type();
  SetGame(std::move(model));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  ASSERT_NE(RecordingBoard::last, nullptr);
  EXPECT_EQ(screen->GetBoard(), RecordingBoard::last);
  EXPECT_EQ(screen->GetBoardZoom().GetBoardView(), RecordingBoard::last);
  EXPECT_EQ(RecordingHUD::made_for, screen);
  // The HUD reaches the screen as its host: the game's districts by id.
  auto* host = dynamic_cast<BoardHUDHost*>(RecordingHUD::made_for);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->FindDistrict(4), Model()->GetDistrictById(4));
  EXPECT_EQ(host->FindDistrict(22), nullptr);
  host->ClearAdvisorMessages();
  const std::string m = std::to_string(mover);
  CallLog set_up(calls_.begin(), std::find(calls_.begin(), calls_.end(), "hud place card"));
  // Drawn once, unseen, as the loading ends (what its first drawing makes
  // is made under the loading screen), then in the two frames before play.
  EXPECT_EQ(std::count(set_up.begin(), set_up.end(), "board draw"), 3);
  std::erase(set_up, "board draw");
  const CallLog expected = {
      "board init with the layout",
      "board world 0,-400,3768,2426",
      "board zoom range 0.212314 1.000000 8",
      "board zoom out (1884, 1213) x0.212314",
      "board centre",
      "board pan (0, -84.926)",
      "board mover 0 type " + m,
      "board place 0 at 7",
      "board animate 0 at 7 kind 1",
      "board mover 2 type " + std::to_string(Model()->GetPlayer(2)->GetData()->mover_type()),
      "board place 2 at 0",
      "board animate 2 at 0 kind 1",
      "board owner 4 2",
      "board mortgaged 4 yes",
  };
  EXPECT_EQ(set_up, expected);
  ASSERT_GE(screen->GetInputListeners().size(), 2u);
  EXPECT_EQ(screen->GetInputListeners()[1], &RecordingBoard::last->input) << "the picking hears the input after the dice";

  calls_.clear();
  screen->AttachBoardHUD();
  EXPECT_EQ(screen->GetInputListeners().back(), screen->GetBoardHUDController().get());
  screen->DetachBoardHUD();
  EXPECT_EQ(calls_, (CallLog{"picking + district listener", "picking + space listener", "hud active",
                             "picking - district listener", "picking - space listener", "hud inactive"}));
  calls_.clear();
  Frame();
  // The presenters may animate the movers meanwhile.
  std::erase_if(calls_, [](const std::string& call) { return call.starts_with("board animate"); });
  EXPECT_EQ(calls_, (CallLog{"hud place card", "board draw"})) << "the frame's play, then its drawing";
  calls_.clear();
  screen->CloseGame();
  EXPECT_EQ(calls_, (CallLog{"picking - district listener", "picking - space listener", "hud inactive",
                             "board deleted"}))
      << "the HUD leaves the picking before the board goes";
  EXPECT_EQ(screen->GetBoardZoom().GetBoardView(), nullptr);
  EXPECT_EQ(screen->GetBoardHUDController(), nullptr);
}

// The cancel button of a choice: hidden for any kind but 0 to 6; kind 0
// stays where it stands; kind 6 sits at the current player's taxi button
// with the taxi pictures.
TEST_F(GameScreenPlay, TheCancelButtonOfAChoice) {
  GameWindow* screen = PlayingScreen();
  TWindow* button = screen->FindChild("select_district_cancel", -1);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsShown()) << "hidden from the start";
  auto texture_of = [&](int layer) {
    auto* image = static_cast<TImage*>(button->FindChild(TString::Format("image%d", layer), -1));
    return image->GetTexture();
  };
  for (int kind : {1, 5}) {
    screen->ShowSelectCancel(true, kind);
    EXPECT_TRUE(button->IsShown()) << kind;
    EXPECT_EQ(texture_of(1), TTexture::Get("hud/btn_undo_02")) << kind;
  }
  for (int kind : {7, -1}) {
    screen->ShowSelectCancel(true, 1);
    screen->ShowSelectCancel(true, kind);
    EXPECT_FALSE(button->IsShown()) << kind;
  }
  screen->ShowSelectCancel(false, 0);
  button->SetPosition(376, 500);
  screen->ShowSelectCancel(true, 0);
  EXPECT_TRUE(button->IsShown());
  EXPECT_EQ(button->GetRect().left, 376);
  EXPECT_EQ(button->GetRect().top, 500);
  EXPECT_EQ(texture_of(1), TTexture::Get("hud/btn_undo_02"));
  screen->ShowSelectCancel(true, GameWindow::kSelectCancelTaxi);
  EXPECT_TRUE(button->IsShown());
  for (int layer = 0; layer < 3; ++layer) {
    EXPECT_EQ(texture_of(layer), TTexture::Get(TString::Format("hud/btn_taxiundo_0%d", layer + 1)));
  }
  EXPECT_EQ(button->GetWidth(), 48);
  EXPECT_EQ(button->GetHeight(), 48);
  // Its hint: half the picture's height in from its left, a height and a
  // half below its top.
  ASSERT_TRUE(button->IsKindOf(KestraneButton::GetFactory()));
  const TRect at = button->GetRect();
  EXPECT_EQ(static_cast<KestraneButton*>(button)->GetTooltipPoint(), (TPoint{at.left + 24, at.top + 72}));
  EXPECT_EQ(static_cast<KestraneButton*>(button)->GetTooltipKey(), TString("tip.cancel"));
  screen->ShowSelectCancel(false, GameWindow::kSelectCancelTaxi);
  EXPECT_FALSE(button->IsShown());

  // Pictures that do not load leave the button's look and size alone.
  screen->ShowSelectCancel(true, 1);
  button->SetSize(10, 12);
  ClearVirtualFiles();
  ASSERT_EQ(TTexture::Get("hud/btn_taxiundo_01"), nullptr) << "nothing left to load it from";
  screen->ShowSelectCancel(true, GameWindow::kSelectCancelTaxi);
  EXPECT_TRUE(button->IsShown());
  EXPECT_EQ(button->GetWidth(), 10);
  EXPECT_EQ(button->GetHeight(), 12);
  EXPECT_EQ(texture_of(0), TTexture::Get("hud/btn_undo_01"));
}

// Spending needs the human player's confirmation when it is more than his
// cash; never for a computer player or one without money.
TEST_F(GameScreenPlay, WhenSpendingNeedsConfirmation) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kComputer});
  Player* human = Model()->GetPlayer(0);
  Player* computer = Model()->GetPlayer(1);
  human->SetMoney(1000);
  computer->SetMoney(1000);
  ASSERT_EQ(human->GetWorth(), 1000);
  struct Case {
    Player* player;
    int32_t money;
    int32_t amount;
    bool confirm;
  };
  const Case cases[] = {
      {human, 1000, 1000, false}, {human, 1000, 999, false}, {human, 1000, 1001, true},
      {human, 0, 1, false},       {human, -50, 10, false},   {computer, 1000, 5000, false},
      {nullptr, 0, 10, false},
  };
  for (const Case& c : cases) {
    if (c.player) c.player->SetMoney(c.money);
    EXPECT_EQ(screen->ConfirmSpending(c.amount, c.player), c.confirm) << c.money << " " << c.amount;
  }
}

// The turn banner: the label's text with the player's name in capitals,
// outlined; markup in a name is shown as it is written.
TEST_F(GameScreenPlay, ThePlayersTurnBannerShowsTheNameAsWritten) {
  GameWindow* screen = PlayingScreen();
  Player* player = Model()->GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  player->GetData()->set_name("Ann <font face=x>");
  screen->ShowPlayerTurnText();
  TText* banner = screen->GetPlayerTurnText();
  EXPECT_TRUE(banner->IsShown());
  EXPECT_EQ(std::string(banner->GetLabel().CStr()),
            "<outline color=\"333f3b\" size=\"3\">ANN \\<FONT FACE=X>'S TURN</outline>");
  screen->HidePlayerTurnText();
  EXPECT_FALSE(banner->IsShown());
}

// As the turn passes, the banner names the player whose turn it is.
TEST_F(GameScreenPlay, TheTurnBannerNamesEachPlayerAsTheTurnPasses) {
  const TempFolder saves(SaveFolderBase());
  GameWindow* screen =
      PlayLongGame(SimulatorGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer}), saves);
  ASSERT_NE(screen, nullptr);
  TText* banner = screen->GetPlayerTurnText();
  std::set<int> named;
  for (int frame = 0; frame < 40000 && named.size() < 3; ++frame) {
    PlayFrame();
    // The layout's banner stands shown, empty, until a turn first fills it.
    if (!banner->IsShown() || banner->GetLabel().IsEmpty()) continue;
    const Player* current = Model()->GetCurrentPlayer();
    ASSERT_NE(current, nullptr);
    const std::string label = banner->GetLabel().CStr();
    const std::string expected = PresenterFrame::Text("ui.ingame.playerturn", ShownUpperName(*current)).CStr();
    ASSERT_NE(label.find(expected), std::string::npos) << "in " << current->GetName() << "'s turn: " << label;
    named.insert(current->GetIndex());
  }
  EXPECT_EQ(named.size(), 3u);
}

// The shipped layout gives every in-game window each child it binds, of
// the class it expects: the binding traces nothing.
TEST_F(GameScreenPlay, TheLayoutsWindowsFindEveryChildTheyBind) {
  const std::string folder = ::testing::TempDir() + "layout_binding_log";
  SetLogFile(folder.c_str());
  PlayingScreen();
  SetLogFile(nullptr);
  std::ifstream log(folder + "/" + kLogFileName);
  std::string line;
  std::vector<std::string> complaints;
  while (std::getline(log, line)) {
    if (line.find("no child") != std::string::npos || line.find("another class") != std::string::npos) {
      complaints.push_back(line);
    }
  }
  EXPECT_TRUE(complaints.empty()) << complaints.size() << " complaints, the first: " << complaints.front();
}

}  // namespace
