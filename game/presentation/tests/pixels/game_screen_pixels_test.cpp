// The game screen of the shipped layout drawn on OpenGL and read back
// (xvfb-run with Mesa): a fade fully in darkens the white table to half
// grey, a player's name that reads like markup is drawn as written in the
// turn banner, every frame paints the whole screen, and no window of the
// layout reaches outside its parent.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/windows/tests/support/windows_outside_parents.h"
#include "engine/windows/text.h"
#include "engine/render/animated_sprite.h"
#include "game/presentation/board_animation.h"
#include "game/presentation/commands/qm_district_transaction_command.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class GameScreenPixels : public GameLayoutPixels {
 protected:
  void SetUp() override {
    GameLayoutPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen_ = OpenTwoSeatScreen();
    ASSERT_NE(screen_, nullptr);
  }

  // The columns of the row band in which some pixel is dark (the banner's
  // ink outline), as the first and last such column; -1, -1 for none.
  std::pair<int, int> InkColumns(int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < 800; ++x) {
      for (int y = top; y < bottom; ++y) {
        const uint32_t p = Pixel(x, y);
        if (((p >> 16) & 0xFF) < 110 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    }
    return {first, last};
  }

  GameWindow* screen_ = nullptr;
};

// Faded fully in, the black picture at alpha 0.5 halves the white table.
TEST_F(GameScreenPixels, AFadeFullyInDarkensTheTableToHalfGrey) {
  DrawFrame();
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(400, 200), 1)) << "no fade yet";
  screen_->SetFade(true, false);
  for (int frame = 0; frame < 5; ++frame) screen_->StepFades();
  ASSERT_EQ(screen_->GetFadeState(), GameWindow::kFadeShown);
  DrawFrame();
  for (TPoint point : {TPoint{400, 200}, TPoint{10, 10}, TPoint{790, 590}}) {
    EXPECT_TRUE(Near(0xFF7F7F7F, Pixel(point.x, point.y), 2)) << point.x << "," << point.y;
  }
  // The two fades lie over each other: both fully in leave a quarter.
  screen_->SetFade(true, true);
  for (int frame = 0; frame < 5; ++frame) screen_->StepFades();
  DrawFrame();
  EXPECT_TRUE(Near(0xFF3F3F3F, Pixel(400, 200), 2));
}

// "<font face=x>" in a name is text: the banner shows it, so it is wider
// than the banner of the same name whose tag is taken as markup.
TEST_F(GameScreenPixels, ANameThatReadsLikeMarkupIsDrawnAsWritten) {
  GameModel* model = KestraneGame::Instance()->GetController()->GetModel();
  model->GetCurrentPlayer()->GetData()->set_name("<font face=x>");
  screen_->ShowPlayerTurnText();
  DrawFrame();
  const TRect banner = screen_->GetPlayerTurnText()->GetScreenRect();
  const auto [first, last] = InkColumns(banner.top, banner.bottom);
  ASSERT_GE(first, 0) << "the banner is drawn";

  // The same label with the name's tag left to the markup.
  screen_->GetPlayerTurnText()->SetLabel("<outline color=\"333f3b\" size=\"3\"><FONT FACE=X>'S TURN</outline>");
  DrawFrame();
  const auto [tag_first, tag_last] = InkColumns(banner.top, banner.bottom);
  ASSERT_GE(tag_first, 0);
  EXPECT_GT(last - first, tag_last - tag_first + 100) << "\"<FONT FACE=X>\" takes its room";
}

// The notices over the board are light: an ink outline keeps them
// readable on the white table and the pale ground, as the turn banner.
TEST_F(GameScreenPixels, TheNoticesOverTheBoardAreOutlinedInInk) {
  screen_->ShowUpperText("Choose a district.", GameWindow::kNoticeColor);
  screen_->ShowLowerText("Choose a player to trade with.", GameWindow::kNoticeColor);
  DrawFrame();
  for (TText* notice : {screen_->GetUpperText(), screen_->GetLowerText()}) {
    const TRect band = notice->GetScreenRect();
    const auto [first, last] = InkColumns(band.top, band.bottom);
    EXPECT_GE(first, 0) << notice->GetName().CStr();
    EXPECT_GT(last - first, 100) << notice->GetName().CStr();
  }
}

// An effect that plays over the windows (a district bought sparkles) is
// not drawn over the open game log: the log's lines stay as they were.
TEST_F(GameScreenPixels, NoEffectPlaysOverTheOpenLog) {
  TWindow* log = screen_->GetBoundWindow("historylog_dialog");
  ASSERT_NE(log, nullptr);
  const TRect area = log->GetScreenRect();
  const TVec2 middle(static_cast<float>(area.left + area.right) / 2, static_cast<float>(area.top + area.bottom) / 2);
  const auto picture = [this, &area] {
    std::vector<uint32_t> pixels;
    for (int y = area.top; y < area.bottom; y += 2) {
      for (int x = area.left; x < area.right; x += 2) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  DrawFrame();
  const std::vector<uint32_t> table = picture();
  screen_->GetBoardAnimation(1).Start(QMDistrictTransactionCommand::kBuyingEffect, middle);
  ASSERT_EQ(screen_->GetBoardAnimation(1).GetState(), BoardAnimation::kPlaying);
  DrawFrame();
  ASSERT_NE(picture(), table) << "the sparkle shows over the table";
  log->Show();
  DrawFrame();
  const std::vector<uint32_t> with_effect = picture();
  screen_->GetBoardAnimation(1).GetSprite()->SetVisible(false);
  DrawFrame();
  EXPECT_EQ(with_effect, picture()) << "the sparkle is drawn over the log";
}

// Windows draw clipped to their parents: no part of the layout may lie
// outside its parent (a panel picture wider than its view loses its edge).
TEST_F(GameScreenPixels, EveryWindowOfTheLayoutLiesInsideItsParent) {
  for (const std::string& window : WindowsOutsideParents(manager_->GetTopModal())) ADD_FAILURE() << window;
}

// The game screen paints the whole frame, its white table included: what
// an earlier frame or a closed dialog left in the back buffer never shows.
TEST_F(GameScreenPixels, EachFramePaintsTheWholeScreen) {
  Background(TVec4(1, 0, 1, 1));
  clock_.Advance(100);
  manager_->Invalidate();
  manager_->Draw();
  int magenta = 0;
  for (int y = 0; y < 600; y += 10) {
    for (int x = 0; x < 800; x += 10) {
      const uint32_t p = Pixel(x, y);
      if (((p >> 16) & 0xFF) > 200 && (p & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60) ++magenta;
    }
  }
  EXPECT_EQ(magenta, 0) << "sampled pixels still showing the earlier picture";
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(10, 300), 1)) << "the table beside the board";

  // The pause menu's shade lets the game show through: the screen is still
  // drawn under it, not left as it was.
  auto* pause = new TModalWindow();
  manager_->PushModal(pause);
  pause->SetSize(800, 600);
  ASSERT_TRUE(manager_->RunScriptFile(pause, "scripts/pause.lua"));
  Background(TVec4(1, 0, 1, 1));
  clock_.Advance(100);
  manager_->Invalidate();
  manager_->Draw();
  EXPECT_TRUE(Near(0xFF7F7F7F, Pixel(10, 300), 2)) << "the table under the shade";
}

}  // namespace
