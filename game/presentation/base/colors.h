#pragma once
// The colours of players, colour groups and districts. Every table index
// outside its table, and a null player or district, gives opaque white.
#include "engine/foundation/color.h"

class District;
class Player;

// Each byte divided by 255 into a four-float colour.
void SetColorBytes(float* color, int red, int green, int blue, int alpha);

TColor PlayerColorOfIndex(int player_index);
TColor PlayerColor(const Player* player);
// group: 0 brown, 1 azure, 2 pink, 3 orange, 4 red, 5 yellow, 6 green,
// 7 blue.
TColor ColorGroupColor(int group);
TColor DistrictColor(const District* district);
void DistrictColorFloat(const District* district, float* color);
TColor DistrictTintColor(const District* district);
