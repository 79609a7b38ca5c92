/*
 * Reads from a borrowed byte range by moving a position that stays between 0 and the length.
 * Derived classes set the range on opening and learn of seeks and short reads through two hooks.
 */
#include "engine/foundation/memory_range_data.h"

#include <cstring>

void TMemoryRangeData::SetRange(const uint8_t* data, uint32_t length, int mode) {
  data_ = data;
  length_ = length;
  position_ = 0;
  mode_ = mode;
}

void TMemoryRangeData::ClearRange() {
  data_ = nullptr;
  length_ = 0;
  position_ = 0;
}

void TMemoryRangeData::Unget() { Seek(-1, kSeekCurrent); }

void TMemoryRangeData::Seek(long offset, int origin) {
  // Negative offsets work by wrapping: length 10 with offset -3 from the end gives 7.
  uint32_t delta = static_cast<uint32_t>(offset);
  uint32_t position;
  if (origin == kSeekCurrent) {
    position = position_ + delta;
  } else if (origin == kSeekStart) {
    position = delta;
  } else {
    position = length_ + delta;
  }
  if (position > length_) {
    position_ = length_;
  } else {
    position_ = position;
    OnSeekInRange();
  }
}

size_t TMemoryRangeData::Read(void* buffer, size_t count) {
  if (!data_ || !buffer) return 0;
  uint32_t remaining = length_ - position_;
  if (count > remaining) {
    OnReadPastEnd();
    count = remaining;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  if (mode_ == kFileReadText) {
    // Text mode drops carriage returns; they neither arrive nor count.
    size_t stored = 0;
    // Counts stored bytes, not consumed ones: asking 3 of "a\r\nb" returns 3 but advances 4.
    while (stored < count && position_ < length_) {
      uint8_t byte = data_[position_++];
      if (byte != '\r') out[stored++] = byte;
    }
    return stored;
  }
  memcpy(out, data_ + position_, count);
  position_ += static_cast<uint32_t>(count);
  return count;
}
