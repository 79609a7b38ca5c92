#pragma once
// The coding styles (COD and COC marker segments) of a JPEG 2000 code
// stream's main header and of every tile-part header, read from the file's
// bytes, and the precinct and code-block records OpenJPEG builds from them
// for a tile before it decodes a sample. Small precincts over a large image
// make a header of a hundred bytes cost gigabytes, and thousands of quality
// layers make it cost minutes, so the decoder counts them first.
#include <cstdint>

#include "engine/render/jp2_size_marker.h"

class TFile;

struct TJp2CodingCounts {
  uint64_t records = 0;  // precincts and code-blocks
  // The records times their tile's quality layers: the library visits every
  // precinct and code-block once for each layer of packets.
  uint64_t layered_records = 0;
};

// The records over every tile and component, counted from above: for each,
// the larger of the COD and the component's COC in the tile's tile-part
// header, or in the main header when that gives none (the library applies
// whichever came last), and every edge where its grid arithmetic may add a
// column or a row. False when the headers cannot be walked: no main COD, a
// marker segment cut short or malformed, a style the library refuses, two
// CODs or two COCs of a component in one header, styles in two tile parts
// of one tile, a tile part of a tile that does not exist, or anything but a
// tile part or the end where a tile part should start. The size marker must
// be one that Jp2SizeAcceptable takes.
bool CountJp2CodingRecords(TFile* file, const TJp2SizeMarker& size, TJp2CodingCounts* counts);

// The records allowed: four times what an image of max_side a side and
// kJp2MaxComponents components needs in code-blocks of 16 x 16; and
// sixteen times as many layered records.
uint64_t MaxJp2CodingRecords(uint32_t max_side);
uint64_t MaxJp2LayeredRecords(uint32_t max_side);
bool Jp2CodingAcceptable(const TJp2CodingCounts& counts, uint32_t max_side);
