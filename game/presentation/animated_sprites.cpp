/*
 * Builds hidden sprites from named animations, which the caller must make visible itself, and
 * offers the later steps of asking whether frames still run and drawing without a parent
 * transform.
 */
#include "game/presentation/animated_sprites.h"

#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/render/draw_params.h"
#include "game/presentation/game_window.h"

std::shared_ptr<TAnimatedSprite> MakeAnimationSprite(const TString& animation, const TVec2& point) {
  TAnimatedTexturePtr texture = TAnimatedTexture::Get(animation, TString(), TString());
  if (!texture) return nullptr;
  if (GameWindow* screen = GameWindow::GetCurrent()) screen->KeepLoaded(texture);
  std::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
  sprite->SetTexture(texture);
  sprite->SetVisible(false);
  // Row 2 holds the translation, so this puts the sprite at the point.
  sprite->GetDrawParams().matrix.row[2] = TVec3(point, 1.0f);
  return sprite;
}

bool HasFinishedPlaying(const TAnimatedSprite& sprite) { return !sprite.IsPlaying(0); }

void DrawAtIdentity(const std::shared_ptr<TSprite>& sprite) {
  if (sprite) sprite->Draw(TDrawParams(TVec2(), 1.0f, 1.0f, 0), -1);
}
