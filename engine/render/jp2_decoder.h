#pragma once
// JPEG 2000 files (the JP2 file format or a bare code stream, told apart by
// their first bytes) to the decoded square (engine/render/decoded_image.h)
// over OpenJPEG, reading through the engine's file layer.
//
// Components are picked by colour space and alpha flag: a grey image's first
// colour component is replicated into blue, green and red; other images take
// red, green and blue from their first three colour components; a component
// flagged as alpha (for a bare code stream, whose colour space is unknown,
// the last of two or four) gives the alpha byte and sets has_alpha. Samples
// are brought to 8 bits (signed ones offset first). A component that is
// missing, smaller than the image or subsampled is unreadable: its byte is 0
// over the whole square, or 0xFF for alpha; an unreadable grey component
// leaves every colour byte 0. Each image row is continued to the square's
// side by its last pixel and the last row repeated below.
//
// Refused: unknown first bytes, a failed decode, no components or more than
// four, a precision of 0 or above 16, sizes outside max_side, more tiles
// than MaxJp2Tiles (max_side), and coding styles whose precincts,
// code-blocks and quality layers come to more than Jp2CodingAcceptable
// allows.
// These are read from the code stream's size marker and marker segments
// (engine/render/jp2_size_marker.h, engine/render/jp2_coding_styles.h)
// before the library reads the file, so such a file costs next to nothing.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/render/decoded_image.h"

bool DecodeJp2File(const TString& name, uint32_t max_side, TDecodedImage* image);
