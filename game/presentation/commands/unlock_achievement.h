#pragma once
// Unlocks an achievement through the game object's manager, which ignores
// computer players, bits already held and ids outside 0..19. Nothing
// without a game object.
#include "game/presentation/kestrane_game.h"

class Player;

inline void UnlockAchievement(Player* player, int achievement_id) {
  if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().Unlock(player, achievement_id);
}
