#pragma once
// PNG files to the decoded square (engine/render/decoded_image.h) over
// libpng: 16-bit samples stripped to 8, palettes and low bit depths
// expanded, a tRNS chunk expanded to alpha, grey made RGB, a filler alpha of
// 0xFF where the file has none, and gamma corrected for a 2.2 screen when the
// file has a gAMA chunk.
//
// has_alpha follows the file's colour type; a palette image with a tRNS
// chunk reports alpha, grey and RGB images with one do not (their pixels
// still carry the transparency). Every libpng error, a read past the end of
// the file among them, fails the decode with everything freed.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/render/decoded_image.h"

bool DecodePngFile(const TString& name, uint32_t max_side, TDecodedImage* image);
