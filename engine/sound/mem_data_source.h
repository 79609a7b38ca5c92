#pragma once
// TMemDataSource: a whole sound decoded into memory. Its length is the
// bytes the source actually gave, which a damaged file may make shorter than
// its headers promised.
#include <vector>

#include "engine/sound/sound_data_source.h"

class TMemDataSource : public TSoundDataSource {
 public:
  // Decodes the whole source from position 0; the caller keeps its length
  // within reason (kMaxDecodedBytes).
  explicit TMemDataSource(TSoundDataSource& source);

  uint32_t Read(void* buffer, int64_t position, uint32_t count) override;
  int64_t GetLength() const override { return static_cast<int64_t>(bytes_.size()); }
  int GetRate() const override { return rate_; }
  int GetChannels() const override { return channels_; }
  float GetDuration() const override { return duration_; }

 private:
  std::vector<uint8_t> bytes_;
  int channels_;
  int rate_;
  float duration_;
};
