#pragma once
// The chunked ".anm" form of an animation file. Little-endian; integers are
// signed 32-bit, floats 32-bit IEEE; a string is a 32-bit length and that
// many bytes (empty for a length of 0 or less); a tag is 4 ASCII bytes.
//
//   "ANIM", reserved, version, name, source
//   "IMGN", regx, regy, w, h, [4 floats, version 1 only], image, mask
//   "FRMS", frame count (0 or less: none), the frames:
//     regx, regy, x, y, w, h, [alpha, version 2 and above], 6 transform
//     floats, name, anchor count (0 or less: none), anchors (x, y, name)
//   ["SCRP", script]  without it the default script plays every frame
//
// A wrong tag, or any read that runs past the end of the file, refuses the
// file; so does a count that the bytes left could not hold, and anything
// after the frames but a whole script chunk.
#include "engine/foundation/tstring.h"
#include "engine/render/anim_data.h"

bool ReadAnimAnm(const TString& file, TAnimData* data);
