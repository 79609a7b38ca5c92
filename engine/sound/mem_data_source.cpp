/*
 * Drains another sound source into a byte vector once, then serves clipped copies from it under
 * the sound lock.
 */
#include "engine/sound/mem_data_source.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/sound_lock.h"

TMemDataSource::TMemDataSource(TSoundDataSource& source)
    : channels_(source.GetChannels()), rate_(source.GetRate()), duration_(source.GetDuration()) {
  // Keeps the size within 32 bits, so the counter and the casts below cannot wrap.
  const int64_t promised = std::clamp<int64_t>(source.GetLength(), 0, UINT32_MAX);
  bytes_.resize(static_cast<size_t>(promised));
  uint32_t got = 0;
  // A read may give less than asked, so reading goes on until the buffer is full or the source
  // gives nothing.
  while (got < bytes_.size()) {
    const uint32_t n = source.Read(bytes_.data() + got, got, static_cast<uint32_t>(bytes_.size()) - got);
    if (n == 0) break;
    got += n;
  }
  bytes_.resize(got);
  bytes_.shrink_to_fit();
}

uint32_t TMemDataSource::Read(void* buffer, int64_t position, uint32_t count) {
  TSoundLock lock;
  const int64_t length = GetLength();
  if (position < 0 || position >= length) return 0;
  const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(count, length - position));
  std::memcpy(buffer, bytes_.data() + position, n);
  return n;
}
