/*
 * Builds and drives the two sprites of a token. Play and SetCell go to both, so SetLarge can swap
 * which is visible without bringing the other up to date. Before Init these calls do nothing, as
 * there are no sprites.
 */
#include "game/board/board_mover.h"

#include "engine/render/animated_texture.h"
#include "engine/render/asset_map.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"

namespace {

constexpr const char* kMoverAnimations[BoardMover::kTokenCount] = {
    "characters/movers/mover_dog",   "characters/movers/mover_van",  "characters/movers/mover_truck",
    "characters/movers/mover_paint", "characters/movers/mover_keys", "characters/movers/mover_helm",
};

// Shared by every mover sprite, for their names.
int g_mover_sprite_count = 0;

// The shared counter only goes up, so a token made again gets new sprite names. Without assets or
// an animation name the sprite is still made, just without a texture.
std::shared_ptr<IsoSprite> MakeMoverSprite(IsoGrid* grid, TAssetMap* assets, const TString& animation) {
  auto sprite = IsoSprite::Create(grid, TString::Format("mover%d", g_mover_sprite_count++));
  if (assets && !animation.IsEmpty()) sprite->SetTexture(assets->GetAnimatedTexture(animation));
  sprite->SetLayer(0);
  return sprite;
}

void TakeOffGrid(const std::shared_ptr<IsoSprite>& sprite) {
  if (sprite && sprite->GetGrid()) sprite->GetGrid()->RemoveSprite(sprite.get());
}

}  // namespace

BoardMover::~BoardMover() = default;

TString BoardMover::AnimationName(int token) {
  if (token < 0 || token >= kTokenCount) return TString();
  return kMoverAnimations[token];
}

void BoardMover::Init(int token, TAssetMap* assets, IsoGrid* space_grid) {
  // This must precede the assignments below, which drop the pointers needed for the removal.
  TakeOffGrid(normal_);
  TakeOffGrid(large_);
  initialised_ = true;
  const TString animation = AnimationName(token);
  normal_ = MakeMoverSprite(space_grid, assets, animation);
  normal_->GetDrawParams().matrix.Scale(kNormalScale);
  normal_->SetVisible(true);
  normal_->Play("IdleNorth");
  // An empty name stays empty: with the suffix it would pass the IsEmpty test and be looked up as
  // an asset.
  large_ = MakeMoverSprite(space_grid, assets, animation.IsEmpty() ? animation : animation + "_large");
  large_->SetVisible(false);
}

void BoardMover::Play(const TString& name) {
  if (normal_) normal_->Play(name);
  if (large_) large_->Play(name);
}

void BoardMover::SetCell(const TVec2& cell) {
  if (normal_) normal_->SetCell(cell);
  if (large_) large_->SetCell(cell);
}

void BoardMover::SetLarge(bool large) {
  if (!initialised_) return;
  if (normal_) normal_->SetVisible(!large);
  if (large_) large_->SetVisible(large);
}

void BoardMover::Clear() {
  initialised_ = false;
  // SetLarge has no effect from here until the next Init.
  normal_.reset();
  large_.reset();
}
