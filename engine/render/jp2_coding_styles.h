#pragma once
// The coding styles (COD and COC marker segments) of a JPEG 2000 code
// stream's main header and of every tile-part header, read from the file's
// bytes, and the precinct and code-block records OpenJPEG builds from them
// for a tile before it decodes a sample. Small precincts over a large image
// make a header of a hundred bytes cost gigabytes, so the decoder counts
// them first.
#include <cstdint>

#include "engine/render/jp2_size_marker.h"

class TFile;

// The records over every tile and component, counted from above: for each,
// the larger of the last COD and the last COC of the component in the tile
// parts' headers, or in the main header when those give none (the library
// applies whichever came last), and every edge where its grid arithmetic
// may add a column or a row. False when the headers cannot be walked: no main COD, a
// marker segment cut short or malformed, a style the library refuses, a
// tile part of a tile that does not exist, or anything but a tile part or
// the end where a tile part should start. The size marker must be one that
// Jp2SizeAcceptable takes.
bool CountJp2CodingRecords(TFile* file, const TJp2SizeMarker& size, uint64_t* records);

// The records allowed: four times what an image of max_side a side and
// kJp2MaxComponents components needs in code-blocks of 16 x 16.
uint64_t MaxJp2CodingRecords(uint32_t max_side);
