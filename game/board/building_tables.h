#pragma once
// What each building type looks like on the board: how many sprites make
// a piece, how each sorts and leans in the depth order per rotation, which
// sprite a construction stack on a footprint cell is keyed by, how many
// middle storeys its stacks have, and the tints of a piece being placed.
// Types outside 0..17, rotations outside 0..3 and tint states outside 0..2
// read as the plain case (one part, no bias, part 0, no storeys, white).
#include "engine/foundation/vector.h"

int GetBuildingPartCount(int type);
// The part's sort mode at creation; 1 means it follows the rotation (1 for
// rotations 0 and 2, 2 for 1 and 3: keyed along the piece's long side).
int GetBuildingPartSortValue(int type, int part);
float GetBuildingPartDepthBias(int type, int rotation, int part);
// The part whose depth key the stack on footprint cell `cell` takes.
int GetBuildingAnchorPart(int type, int rotation, int cell);
// Middle storeys of each construction stack of the type.
int GetConstructionFloors(int type);
// (red, green, blue, alpha) of tint state 0 normal, 1 blocked, 2 free.
TVec4 GetBuildingTint(int state);
