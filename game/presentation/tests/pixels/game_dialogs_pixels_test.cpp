// The game screen's dialogs of the shipped layout drawn on OpenGL and read
// back (xvfb-run with Mesa): the highest bid's frame in the bidder's seat
// colour, the jail pictures, and the medal of the achievement pop-up.
#include <cstdint>

#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/rules/game_model.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/jail_view.h"

namespace {

// The generated pictures' colours (tools/assetgen/palette.h).
constexpr uint32_t kSeatColors[4] = {0xFFEE2121, 0xFF50A014, 0xFFF1EF32, 0xFF2878FC};
constexpr uint32_t kNobodyGrey = 0xFFD9D6CC;
constexpr uint32_t kCellDark = 0xFF57615E;
constexpr uint32_t kBarGrey = 0xFF7A7F83;
constexpr uint32_t kMedalGold = 0xFFE0A526;

class GameDialogsPixels : public GameLayoutPixels {
 protected:
  void SetUp() override {
    GameLayoutPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallComputerPlayers();
    SimulationSetup setup;
    setup.seats = {SeatKind::kRandom, SeatKind::kRandom, SeatKind::kRandom, SeatKind::kRandom};
    KestraneGame::Instance()->GetController()->SetModel(MakeSimulatedGame(setup), false);
    screen_ = dynamic_cast<GameWindow*>(OpenLayout()->FindChild("KestraneGameWindow", -1));
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
  }

  GameWindow* screen_ = nullptr;
};

// The frame's left side, 5 pixels into its ring: the auction window lies
// at (258, 386), its frame at (444, 6).
TEST_F(GameDialogsPixels, TheHighestBidsFrameTakesTheBiddersSeatColour) {
  AuctionDialogInterface* auction = screen_->GetViews().auction;
  ASSERT_NE(auction, nullptr);
  const int humans[4] = {0, 0, 0, 0};
  auction->Open(humans, -1);
  auction->StartBidding(0);
  DrawFrame();
  EXPECT_TRUE(Near(kNobodyGrey, Pixel(707, 420), 3)) << std::hex << Pixel(707, 420);
  for (int slot = 0; slot < 4; ++slot) {
    auction->Bid(slot);
    DrawFrame();
    EXPECT_TRUE(Near(kSeatColors[slot], Pixel(707, 420), 3)) << slot << " " << std::hex << Pixel(707, 420);
  }
}

// The jail view at (220, 180): the picture's dark cell from x 110, its
// first bar at x 122 only while the door is shut.
TEST_F(GameDialogsPixels, TheJailPicturesShowByModeAndGoWithTheirEnd) {
  JailViewInterface* jail = screen_->GetViews().jail;
  ASSERT_NE(jail, nullptr);
  DrawFrame();
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(335, 300), 1)) << "idle: nothing";
  jail->SetMode(JailView::kGoToJail, false, 0);
  DrawFrame();
  EXPECT_TRUE(Near(kCellDark, Pixel(335, 300), 3)) << std::hex << Pixel(335, 300);
  EXPECT_TRUE(Near(kBarGrey, Pixel(342, 300), 3)) << std::hex << Pixel(342, 300);
  jail->End();
  jail->SetMode(JailView::kJustVisiting, false, 0);
  DrawFrame();
  EXPECT_TRUE(Near(kCellDark, Pixel(342, 300), 3)) << "the bars stand aside";
  jail->End();
  DrawFrame();
  EXPECT_TRUE(Near(0xFFFFFFFF, Pixel(335, 300), 1));
}

// The medal's first frame: a gold disc of radius 28 round (100, 100) of the
// pop-up at (300, 130), with a small white star in its middle.
TEST_F(GameDialogsPixels, TheUnlockingMedalDrawsOverTheShade) {
  auto* popup = dynamic_cast<AchievementPopup*>(screen_->GetBoundWindow("achievement_popup"));
  ASSERT_NE(popup, nullptr);
  popup->Show("Ann", 0);
  DrawFrame();
  EXPECT_TRUE(Near(kMedalGold, Pixel(400, 254), 3)) << std::hex << Pixel(400, 254);
  EXPECT_TRUE(Near(0xFF7F7F7F, Pixel(20, 300), 2)) << "the shade halves the table";
  popup->Hide();
  platform_.tasks.Run(0);
}

}  // namespace
