#include "game/presentation/game_window.h"

#include "engine/render/renderer.h"
#include "game/presentation/animated_sprites.h"
#include "game/windows/dice_view.h"
#include "game/windows/trade_unit_view.h"

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

// The board, under the entity layer, then the trade-unit wheel.
void GameWindow::Draw() {
  TRenderer* renderer = TRenderer::Existing();
  const bool bracket = renderer && renderer->Begin2d();
  if (board_) board_->Draw();
  CustomGame::Draw();
  if (trade_unit_) trade_unit_->Draw();
  if (bracket) renderer->End2d();
}

// Over the windows: the overlay sprites, the animations, the dice and,
// while the screen loads, the piles of money; then the entity layer's
// captured entity over the timed actions. While the game log is open,
// what plays over the windows runs on unseen: a computer's purchase would
// sparkle over the lines the player reads (the log lies amid the table,
// where the effects play).
void GameWindow::PostDraw() {
  TRenderer* renderer = TRenderer::Existing();
  const bool bracket = renderer && renderer->Begin2d();
  if (!IsLogShown()) {
    for (const TSpritePtr& sprite : overlay_sprites_) DrawAtIdentity(sprite);
    spinner_.Draw();
    board_animations_[0].Draw();
    board_animations_[1].Draw();
    money_.Draw();
    board_animations_[2].Draw();
    board_animations_[3].Draw();
    if (dice_) dice_->Draw();
  }
  DrawAtIdentity(loading_.GetRoot());
  if (bracket) renderer->End2d();
  CustomGame::PostDraw();
}
