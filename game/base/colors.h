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

// Text that must be read on a coloured ground. WCAG's contrast ratio of two
// opaque colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(TColor first, TColor second);
// The colour, darkened with its hue kept until it reads on the ground (a
// ratio of 4.5 or more): a yellow player's or district's name on paper.
TColor ReadableOn(TColor color, TColor ground);
// The game's ink or white, whichever reads better on the ground: a
// district's name on its colour band.
TColor TextColorOn(TColor ground);
// The paper of the panels, the cards and the game log.
TColor PaperColor();
