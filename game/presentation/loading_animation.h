#pragma once
// LoadingAnimation: piles up money packs at random while the game screen
// loads. Five piles of six slots each; a pile opens its slots in order and
// every pack added to a slot sits 10 pixels above the one before. The game
// screen ticks it during loading, draws its root sprite, and releases it
// when the game starts.
//
// Its draws come from the engine's generator (never the game's), so the
// number of loading frames cannot move a resumed game's dice.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/base/tick_listener.h"

class LoadingAnimation : public TickListener {
 public:
  static constexpr int kPileCount = 5;
  static constexpr int kSlotCount = 6;
  static constexpr float kPackRise = 10.0f;

  struct Slot {
    int packs = 0;
    TSpritePtr sprite;
    bool mirrored = false;
  };
  struct Pile {
    int used_slots = 0;
    TSpritePtr sprite;
    std::array<Slot, kSlotCount> slots;
  };

  // The pack textures, "hud/money_pack_01" and "hud/money_pack_02": loaded
  // when fewer than two are held, and kept for the process (the game screen
  // asks once per screen). Those that cannot be loaded are left out.
  static void LoadPackTextures();
  static const std::vector<TTexturePtr>& GetPackTextures();
  // Drops them (shut-down, tests).
  static void ReleasePackTextures();

  // The root sprite with the five piles and their slots, all empty.
  LoadingAnimation();
  ~LoadingAnimation() override;
  LoadingAnimation(const LoadingAnimation&) = delete;
  LoadingAnimation& operator=(const LoadingAnimation&) = delete;

  // Perhaps adds one pack to one pile. Nothing without pack textures or
  // after Release.
  void Tick() override;
  // Drops the root sprite and with it every pile.
  void Release();

  const TSpritePtr& GetRoot() const { return root_; }
  // Empty after Release.
  const std::vector<Pile>& GetPiles() const { return piles_; }

 private:
  TSpritePtr root_;
  std::vector<Pile> piles_;
};
