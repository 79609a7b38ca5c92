#pragma once
// Big-endian fields of JPEG 2000 files and reads at an offset, for the
// checks that read a file's headers before OpenJPEG does.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/file.h"

inline uint32_t Jp2Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

inline uint32_t Jp2Big32(const uint8_t* p) { return Jp2Big16(p) << 16 | Jp2Big16(p + 2); }

// False unless all count bytes at position were read.
inline bool Jp2ReadAt(TFile* file, long position, void* buffer, size_t count) {
  if (position < 0 || position > file->Size()) return false;
  FileSeek(file, position, kSeekStart);
  return FileRead(file, buffer, count) == count;
}
