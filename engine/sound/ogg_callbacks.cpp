/*
 * Gives vorbisfile its read, seek and tell functions for two kinds of input, an open TFile and a
 * file image in memory. The reads follow fread: they take an item size and a count, and return
 * whole items. Both sides move one shared read position, the file's own or the image's, so an
 * input serves one decoder at a time.
 */
#include "engine/sound/ogg_callbacks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/foundation/file.h"

namespace {

// size × count in 64 bits, saturated: the decoder's sizes are trusted no
// more than the file's bytes.
uint64_t Wanted(size_t size, size_t count) {
  uint64_t bytes = 0;
  if (__builtin_mul_overflow(static_cast<uint64_t>(size), static_cast<uint64_t>(count), &bytes)) return UINT64_MAX;
  return bytes;
}

size_t FileRead(void* ptr, size_t size, size_t count, void* datasource) {
  if (size == 0 || count == 0) return 0;
  auto* file = static_cast<TFile*>(datasource);
  const uint64_t wanted = Wanted(size, count);
  const size_t got = file->Read(ptr, wanted > SIZE_MAX / 2 ? SIZE_MAX / 2 : static_cast<size_t>(wanted));
  // Whole items only: a part item is read again next time.
  const size_t part = got % size;
  // With items of 4 bytes and 10 bytes read, 2 are left over: the file steps back 2 and the result
  // is 2 items.
  if (part != 0) file->Seek(-static_cast<long>(part), kSeekCurrent);
  return got / size;
}

int FileSeekTo(void* datasource, ogg_int64_t offset, int whence) {
  auto* file = static_cast<TFile*>(datasource);
  switch (whence) {
    case SEEK_SET: file->Seek(static_cast<long>(offset), kSeekStart); return 0;
    case SEEK_CUR: file->Seek(static_cast<long>(offset), kSeekCurrent); return 0;
    case SEEK_END: file->Seek(static_cast<long>(offset), kSeekEnd); return 0;
    default: return -1;
  }
}

long FileTellAt(void* datasource) { return static_cast<TFile*>(datasource)->Tell(); }

size_t MemoryRead(void* ptr, size_t size, size_t count, void* datasource) {
  if (size == 0 || count == 0) return 0;
  auto* image = static_cast<SoundFileImage*>(datasource);
  // Cannot wrap below zero, because MemorySeek and this function keep the position within the
  // image.
  const uint64_t left = image->bytes.size() - image->position;
  uint64_t bytes = Wanted(size, count);
  // Too little left: cut to whole items, so 10 bytes left with items of 4 give 8 bytes.
  if (bytes > left) bytes = left - left % size;
  std::memcpy(ptr, image->bytes.data() + image->position, static_cast<size_t>(bytes));
  image->position += static_cast<size_t>(bytes);
  return static_cast<size_t>(bytes / size);
}

int MemorySeek(void* datasource, ogg_int64_t offset, int whence) {
  auto* image = static_cast<SoundFileImage*>(datasource);
  const int64_t size = static_cast<int64_t>(image->bytes.size());
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(image->position); break;
    case SEEK_END: base = size; break;
    default: return -1;
  }
  int64_t target = 0;
  // The base is not negative, so the sum can overflow just for a huge forward offset, which then
  // lands at the end. Other targets outside the image are clamped below.
  if (__builtin_add_overflow(base, static_cast<int64_t>(offset), &target)) target = offset < 0 ? 0 : size;
  image->position = static_cast<size_t>(target < 0 ? 0 : (target > size ? size : target));
  return 0;
}

long MemoryTell(void* datasource) { return static_cast<long>(static_cast<SoundFileImage*>(datasource)->position); }

}  // namespace

ov_callbacks OggFileCallbacks() { return ov_callbacks{&FileRead, &FileSeekTo, nullptr, &FileTellAt}; }

ov_callbacks OggMemoryCallbacks() { return ov_callbacks{&MemoryRead, &MemorySeek, nullptr, &MemoryTell}; }
