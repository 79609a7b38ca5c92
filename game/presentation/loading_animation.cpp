/*
 * Grows random stacks of sprites under one root. The constructor builds a fixed tree of root,
 * piles and slots, and each Tick may hang one more pack sprite on a slot, using textures that all
 * instances share. Until those textures have been loaded, ticks change nothing.
 */
#include "game/presentation/loading_animation.h"

#include "game/presentation/animation_rand.h"

namespace {

std::vector<TTexturePtr>& PackTextures() {
  static std::vector<TTexturePtr> textures;
  return textures;
}

const TVec2 kPilePositions[LoadingAnimation::kPileCount] = {{150, 400}, {250, 500}, {350, 400}, {450, 500}, {650, 400}};
// Relative to the pile; the odd slots show their packs mirrored.
const TVec2 kSlotPositions[LoadingAnimation::kSlotCount] = {{0, 0},   {20, 40}, {20, -40},
                                                            {40, 0}, {60, 25}, {-25, 50}};

TSpritePtr SpriteAt(const TVec2& position, const TTexturePtr& texture = nullptr) {
  TSpritePtr sprite = TSprite::Create(0, texture);
  sprite->GetDrawParams().matrix.row[2] = TVec3(position, 1.0f);
  return sprite;
}

}  // namespace

void LoadingAnimation::LoadPackTextures() {
  std::vector<TTexturePtr>& textures = PackTextures();
  if (textures.size() >= 2) return;
  // A list holding only one texture is emptied first, so a retry cannot add that one twice.
  textures.clear();
  for (const char* name : {"hud/money_pack_01", "hud/money_pack_02"}) {
    if (TTexturePtr texture = TTexture::Get(name)) textures.push_back(texture);
  }
}

const std::vector<TTexturePtr>& LoadingAnimation::GetPackTextures() { return PackTextures(); }

void LoadingAnimation::ReleasePackTextures() { PackTextures().clear(); }

LoadingAnimation::LoadingAnimation() : root_(TSprite::Create(0)), piles_(kPileCount) {
  for (int p = 0; p < kPileCount; ++p) {
    Pile& pile = piles_[static_cast<size_t>(p)];
    pile.sprite = SpriteAt(kPilePositions[p]);
    root_->AddChild(pile.sprite);
    for (int s = 0; s < kSlotCount; ++s) {
      Slot& slot = pile.slots[static_cast<size_t>(s)];
      slot.sprite = SpriteAt(kSlotPositions[s]);
      slot.mirrored = s % 2 == 1;
      pile.sprite->AddChild(slot.sprite);
    }
  }
}

LoadingAnimation::~LoadingAnimation() = default;

void LoadingAnimation::Tick() {
  const std::vector<TTexturePtr>& textures = PackTextures();
  if (piles_.empty() || textures.empty()) return;
  const int a = AnimationRand();
  // Six outcomes for five piles: 0 to 4 pick a pile, 5 skips this tick.
  if (a % 6 == 5) return;
  Pile& pile = piles_[static_cast<size_t>(a % 6)];
  const int used = pile.used_slots;
  // With 2 slots open e is 0, 1 or 2, and 2 opens the third; with all 6 open e can be 6, which
  // adds nothing.
  const int e = AnimationRand() % (used + 1);
  if (e >= kSlotCount) return;
  if (e == used) pile.used_slots = used + 1;

  Slot& slot = pile.slots[static_cast<size_t>(e)];
  const TTexturePtr& texture = textures[static_cast<size_t>(AnimationRand()) % textures.size()];
  const float x = static_cast<float>(AnimationRand() % 3 - 1);
  // The offset is relative to the slot: the third pack sits at y -20, shifted sideways by -1, 0 or
  // 1.
  TSpritePtr pack = SpriteAt(TVec2(x, -kPackRise * static_cast<float>(slot.packs)), texture);
  if (slot.mirrored) pack->GetDrawParams().flags |= kDrawFlipHorizontal;
  slot.sprite->AddChild(pack);
  ++slot.packs;
}

void LoadingAnimation::Release() {
  // Tick tests for an empty pile list, so clearing it also stops later ticks.
  piles_.clear();
  root_.reset();
}
