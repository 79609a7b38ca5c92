#pragma once
// The decoder's input: vorbisfile reads either an open file of the engine's
// file layer (a streaming source) or a whole file held in memory. The
// source that opens the decoder owns the file or the image and frees it
// after the decoder, so neither table closes anything.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <string>

// A whole file read into memory, with the decoder's read position.
struct SoundFileImage {
  std::string bytes;
  size_t position = 0;
};

// Over a TFile* (engine/foundation/file.h).
ov_callbacks OggFileCallbacks();
// Over a SoundFileImage*.
ov_callbacks OggMemoryCallbacks();
