#pragma once
// The texture names of a player's pictures, shared by the panels and the
// pop-ups that show players: the token icon of a size, the seat's icon
// frame and name plate, a die face; and the token picture of the
// code-built panels.
#include <memory>

#include "engine/foundation/tstring.h"

class TTexture;

// Mover types 0..5 (d, v, t, p, k, h; any other is d); size 0 small, 2
// large, any other medium: "menu/ico_<size>playericon_<mover>".
TString PlayerIconName(int mover_type, int size);
std::shared_ptr<TTexture> GetPlayerIconTexture(int mover_type, int size);
// "hud/ico_iconframe_0<index + 1>".
std::shared_ptr<TTexture> GetIconFrameTexture(int player_index);
// "hud/ico_lplayername_0<index + 1>".
std::shared_ptr<TTexture> GetPlayerNameTexture(int player_index);
// "hud/ico_dice_0<value>".
std::shared_ptr<TTexture> GetDiceTexture(int value);
// "interface/menu/ico_mplayericon_<mover>"; type 4 and unknown types give
// the keys.
TString GetMoverIconName(int mover_type);
