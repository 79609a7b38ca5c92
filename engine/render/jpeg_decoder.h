#pragma once
// JPEG files to the decoded square (engine/render/decoded_image.h) over
// libjpeg, decoding straight to blue, green, red and an opaque fourth byte;
// grey images are replicated into the three colours. The square beyond the
// image is zero. has_alpha is always false.
//
// A library error (a damaged stream, a colour space that cannot become RGB
// such as CMYK) fails the decode with everything freed. Warnings do not:
// the first is written to the trace log, as the library's own manager
// prints its first. A file that ends inside its image data gets an end
// marker supplied and decodes with the "premature end" warning; one that
// ends before it fails.
//
// Sizes outside max_side and more than four components are refused from the
// header. The library may use as much memory as the image's coefficients
// take (a progressive file keeps them all until its last scan) beside a
// fixed working amount; it never spills to disk.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/render/decoded_image.h"

bool DecodeJpegFile(const TString& name, uint32_t max_side, TDecodedImage* image);
