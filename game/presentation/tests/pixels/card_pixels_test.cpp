// The district card and the game log of the shipped layout drawn on OpenGL
// and read back (xvfb-run with Mesa): seat 1's mortgaged pink district
// shows the pink band, the red stamp and seat 1's owner tab with its page
// at x 620; a name in the log is drawn in its player's colour.
#include <cstdint>
#include <string>

#include "engine/windows/slider.h"
#include "game/base/colors.h"
#include "game/base/log_message.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/district_card.h"
#include "game/windows/history_dialog.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class CardPixels : public GameLayoutPixels {
 protected:
  void SetUp() override {
    GameLayoutPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen_ = OpenTwoSeatScreen();
    ASSERT_NE(screen_, nullptr);
    model_ = KestraneGame::Instance()->GetController()->GetModel();
  }
  // Pixels of the rectangle close to the colour.
  int CountNear(const TRect& rect, uint32_t color, int tolerance) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) count += Near(color, Pixel(x, y), tolerance) ? 1 : 0;
    }
    return count;
  }
  static uint32_t Argb(const TColor& color) { return color.Get() | 0xFF000000u; }

  GameWindow* screen_ = nullptr;
  GameModel* model_ = nullptr;
};

TEST_F(CardPixels, AMortgagedPinkDistrictOfSeatOne) {
  auto* card = dynamic_cast<DistrictCard*>(screen_->GetBoundWindow("districtcardwindow"));
  ASSERT_NE(card, nullptr);
  District* pink = model_->GetDistrictById(6);
  ASSERT_EQ(pink->GetColorGroup(), 2);
  model_->GetPlayer(1)->AddDistrict(pink);
  pink->GetData()->set_mortgage_value(700);
  card->SetDistrict(pink);
  card->SetPosition(TPoint{620, 150});
  DrawFrame();
  const TRect page = card->FindChild("districtcard_panel", -1)->GetScreenRect();
  EXPECT_EQ(page.left, 620);
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(610, 300), 1)) << "the table left of the page";
  // The band in the group's colour, across the page's top.
  const TRect band{page.left + 10, page.top + 8, page.left + 170, page.top + 40};
  EXPECT_GT(CountNear(band, Argb(ColorGroupColor(2)), 8), 500);
  // The stamp's red frame and seat 1's tab.
  const TRect stamp = card->FindChild("districtcard_mortgage", -1)->GetScreenRect();
  EXPECT_GT(CountNear(stamp, 0xFFFF0000, 24), 100);
  const TRect tab = card->FindChild("owner_tab", -1)->GetScreenRect();
  EXPECT_GT(CountNear(tab, Argb(PlayerColorOfIndex(1)), 8), 100);
  EXPECT_EQ(CountNear(tab, Argb(PlayerColorOfIndex(0)), 8), 0);
}

TEST_F(CardPixels, ALogNameIsDrawnInItsPlayersColour) {
  auto* log = dynamic_cast<HistoryDialog*>(screen_->GetBoundWindow("historylog_dialog"));
  ASSERT_NE(log, nullptr);
  Player* second_seat = model_->GetPlayer(1);
  second_seat->GetData()->set_name("WWWWWWWWWW");
  log->AddLine(FormatLogMessage(0, second_seat, {}));
  log->Open(0);
  static_cast<TSlider*>(log->FindChild("log_slider", -1))->SetValue(0.0f, true);
  DrawFrame();
  const TRect text = log->FindChild("log_text", -1)->GetScreenRect();
  const TRect first_line{text.left, text.top, text.right, text.top + 24};
  EXPECT_GT(CountNear(first_line, Argb(ReadableOn(PlayerColorOfIndex(1), PaperColor())), 40), 20)
      << "the name in seat 1's green, darkened to read on the paper";
  EXPECT_EQ(CountNear(first_line, Argb(PlayerColorOfIndex(0)), 40), 0);
}

}  // namespace
