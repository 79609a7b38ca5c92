#pragma once
// The reading logic shared by the two back ends that read from memory (a
// pack entry, a registered memory block): positions, seeking and the text
// mode that drops carriage returns.
#include <cstdint>

#include "engine/foundation/file_data.h"

class TMemoryRangeData : public TFileData {
 public:
  void Unget() override;
  void Seek(long offset, int origin) override;
  long Size() override { return static_cast<long>(length_); }
  long Tell() override { return static_cast<long>(position_); }
  size_t Read(void* buffer, size_t count) override;
  // Memory back ends take no written bytes.
  size_t Write(const void*, size_t) override { return 0; }

 protected:
  // Called when a seek lands inside the range without cutting.
  virtual void OnSeekInRange() {}
  // Called when a read asked for more than remained.
  virtual void OnReadPastEnd() {}
  void SetRange(const uint8_t* data, uint32_t length, int mode);
  void ClearRange();

  const uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
  // Positions are unsigned 32-bit: one before the start counts as past the
  // end and is cut to the length.
  uint32_t position_ = 0;
  int mode_ = kFileReadBinary;
};
