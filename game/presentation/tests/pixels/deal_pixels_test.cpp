// The deal screen of the shipped layout drawn on OpenGL and read back
// (xvfb-run with Mesa): on the result page the grey arrows lie at their
// places between the moved-in side panels, over everything else.
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/rules/game_model.h"
#include "game/windows/deal/deal_interface_window.h"

namespace {

class DealPixels : public GameLayoutPixels {};

TEST_F(DealPixels, TheResultPageShowsTheGreyArrowsAtTheirPlaces) {
  if (IsSkipped() || HasFatalFailure()) return;
  InstallComputerPlayers();
  SimulationSetup setup;
  setup.seats = {SeatKind::kRandom, SeatKind::kComputer};
  KestraneGame::Instance()->GetController()->SetModel(MakeSimulatedGame(setup), false);
  auto* screen = dynamic_cast<GameWindow*>(OpenLayout()->FindChild("KestraneGameWindow", -1));
  ASSERT_NE(screen, nullptr);
  screen->AttachController();
  auto* deal = dynamic_cast<DealInterfaceWindow*>(screen->GetViews().deal);
  ASSERT_NE(deal, nullptr);
  GameModel* model = KestraneGame::Instance()->GetController()->GetModel();
  deal->SetPlayers(model->GetPlayer(0), model->GetPlayer(1));

  // The arrows' centre pixels (inside their shafts), before and after.
  const TPoint centre{24, 16};
  const TPoint grey_left{321 + centre.x, 343 + centre.y};
  const TPoint grey_right{342 + centre.x, 443 + centre.y};
  DrawFrame();
  const uint32_t before_left = Pixel(grey_left.x, grey_left.y);
  const uint32_t before_right = Pixel(grey_right.x, grey_right.y);

  deal->ShowResult(DealResult::kAccepted);
  deal->UpdateArrows();
  deal->Open(false);
  DrawFrame();
  constexpr uint32_t kGrey = 0xFF9AA09D;  // the greyed-out ink of the palette
  EXPECT_TRUE(Near(kGrey, Pixel(grey_left.x, grey_left.y), 3));
  EXPECT_TRUE(Near(kGrey, Pixel(grey_right.x, grey_right.y), 3));
  EXPECT_FALSE(Near(kGrey, before_left, 3)) << "nothing grey there before";
  EXPECT_FALSE(Near(kGrey, before_right, 3));
  // The live arrows' places are left to what lies under them.
  EXPECT_FALSE(Near(kGrey, Pixel(271 + centre.x, 393 + centre.y), 3));

  deal->PressOk();
  DrawFrame();
  EXPECT_TRUE(Near(before_left, Pixel(grey_left.x, grey_left.y), 1)) << "closed again";
}

}  // namespace
