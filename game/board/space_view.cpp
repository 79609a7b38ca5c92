/*
 * Turns the state of one board space into what is seen: a glow colour in the spaces' tileset and
 * two sprites on the grid. Arrow, banner and owner tag changes are passed on at once, while a
 * highlight only sets the pulse's target and reaches the tileset with the ticks that follow. The
 * sprites exist only after CreateSprites; until then the arrow setter does nothing and the
 * mortgage setter just records its state.
 */
#include "game/board/space_view.h"

#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "game/base/tick_controller.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"
#include "game/board/spaces_tileset.h"
#include "game/rules/debug_log.h"

namespace {

constexpr float kSpacePulse = 0.2f;
constexpr uint32_t kGlowWhite = 0x00FFFFFFu;
// Where the banner stands, in cells from the space's centre.
const TVec2 kBannerOffset{2.5f, 3.5f};

// Red, green, yellow, blue.
const TVec4 kArrowColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}};

}  // namespace

SpaceView::SpaceView(int position, SpacesTileset* tileset, TickController* ticks)
    : position_(position), side_(SideOf(position)), tileset_(tileset), ticks_(ticks) {
  if (ticks_) ticks_->AddListener(this);
}

SpaceView::~SpaceView() {
  if (ticks_) ticks_->RemoveListener(this);
  // The grid shares ownership of the sprites, so dropping the pointers here would leave them
  // standing on it. A sprite whose grid has gone has none to be taken off.
  for (const auto& sprite : {banner_, arrow_}) {
    if (sprite && sprite->GetGrid()) sprite->GetGrid()->RemoveSprite(sprite.get());
  }
}

int SpaceView::SideOf(int position) {
  if (position >= 1 && position <= 9) return 4;
  if (position >= 11 && position <= 19) return 1;
  if (position >= 21 && position <= 29) return 2;
  if (position >= 31 && position <= 39) return 3;
  return 0;
}

// Side 1, mortgaged and not animated gives "Play1RollEnd"; side 2, not mortgaged and animated
// gives "Play2Unroll".
TString SpaceView::BannerFunction(int side, bool mortgaged, bool animate) {
  TString name = (side == 1 || side == 3) ? "Play1" : "Play2";
  name += mortgaged ? "Roll" : "Unroll";
  if (!animate) name += "End";
  return name;
}

void SpaceView::CreateSprites(IsoGrid* grid, const TVec2& centre) {
  if (!grid) return;
  banner_ = IsoSprite::Create(grid, "Mortgage");
  if (auto animation = TAnimatedTexture::Get(kBannerAnimation)) {
    banner_->SetTexture(animation);
  } else {
    Log(kLogTrace, "Space %d: no banner animation %s", position_, kBannerAnimation);
  }
  banner_->SetVisible(true);
  // The state starts at -1, so 0 counts as a change here and puts the banner in its rolled-up end
  // pose.
  SetMortgaged(0, false);
  banner_->SetCell(centre + kBannerOffset);

  arrow_ = IsoSprite::Create(grid, "Arrow");
  std::shared_ptr<TTexture> picture = TTexture::Get(kArrowPicture);
  // A missing picture stands at height 0.
  float height = 0;
  if (picture) {
    arrow_->SetTexture(picture);
    height = static_cast<float>(picture->GetHeight());
  } else {
    Log(kLogTrace, "Space %d: no arrow picture %s", position_, kArrowPicture);
  }
  arrow_->SetVisible(false);
  arrow_->SetCell(centre);
  arrow_->GetDrawParams().matrix.Scale(kArrowScale);
  // Set after the scaling because it writes the translation row anew. The shift is half the
  // picture's height at scale 4: a height of 30 gives -60.
  arrow_->SetScreenOffset(TVec2(0, -2 * height));
}

void SpaceView::SetHighlight(int level) {
  if (level == level_) return;
  level_ = level;
  const float target = level == 1 ? 0.65f : level == 2 ? 0.95f : 0.0f;
  pulse_.SetTarget(target, kSpacePulse);
}

void SpaceView::SetArrow(bool shown, int colour_kind) {
  if (!arrow_) return;
  if (colour_kind >= 0 && colour_kind < static_cast<int>(std::size(kArrowColours))) {
    arrow_->GetDrawParams().colour = kArrowColours[colour_kind];
  }
  arrow_->SetVisible(shown);
}

void SpaceView::SetMortgaged(int mortgaged, bool animate) {
  if (mortgaged == mortgage_state_) return;
  // Stored before the range check, so after a value such as 2 both 0 and 1 count as changes and
  // play again.
  mortgage_state_ = mortgaged;
  if (mortgaged != 0 && mortgaged != 1) return;
  banner_function_ = BannerFunction(side_, mortgaged == 1, animate);
  if (banner_) banner_->Play(banner_function_);
}

void SpaceView::SetOwnerTag(int player, int token) {
  if (tileset_) tileset_->SetOwnerTag(position_, player, token);
}

void SpaceView::Tick() {
  const uint8_t alpha = pulse_.Step();
  // The colour stays white and only its alpha follows the pulse; at alpha 0 the tileset leaves the
  // glow out.
  if (tileset_) tileset_->SetGlowColour(position_, HighlightPulse::WithAlpha(kGlowWhite, alpha));
}
