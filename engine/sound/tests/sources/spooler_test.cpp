// The spooler's Fill over a source in memory: where it stops, what it
// leaves silent, and looping that must end on a source with nothing to give.
#include "engine/sound/stream_spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Bytes 1, 2, 3, ... as a mono source; a broken one claims its length but
// reads nothing.
class ByteSource : public TSoundDataSource {
 public:
  ByteSource(uint32_t length, bool broken = false) : length_(length), broken_(broken) {}
  uint32_t Read(void* buffer, int64_t position, uint32_t count) override {
    if (broken_ || position >= length_) return 0;
    // The test above leaves position below length_, so the subtraction cannot wrap for positions
    // from 0 up. With length 6, position 4 and count 4, n is 2.
    const uint32_t n = std::min<uint32_t>(count, length_ - static_cast<uint32_t>(position));
    // Values start at 1, so in these short sources a data byte is never mistaken for the zeros of
    // silence.
    for (uint32_t i = 0; i < n; ++i) static_cast<uint8_t*>(buffer)[i] = static_cast<uint8_t>(position + i + 1);
    return n;
  }
  int64_t GetLength() const override { return length_; }
  // 4 frames a second of 2 bytes each make the 8 bytes a second that GetDuration divides by.
  int GetRate() const override { return 4; }
  int GetChannels() const override { return 1; }
  float GetDuration() const override { return length_ / 8.0f; }

 private:
  uint32_t length_;
  bool broken_;
};

struct FillCase {
  std::string why;
  uint32_t length;
  bool broken;
  int64_t start;
  bool loop;
  uint32_t count;
  bool result;
  // Bytes that came from the source, over all the loops; the silence filled in behind them is not
  // counted.
  uint32_t written;
  std::vector<uint8_t> bytes;
  int64_t position_after;
};

// In each row the result is true exactly when written equals count. Looping from 4 in 6 bytes
// takes 5 and 6, wraps, then takes 1, 2 and 3, and so ends at position 3. The broken source
// started at 6 ends at 0: it has wrapped once before giving up.
const FillCase kFills[] = {
    {"inside the data", 10, false, 2, false, 4, true, 4, {3, 4, 5, 6}, 6},
    {"up to the end exactly is not the end", 6, false, 2, false, 4, true, 4, {3, 4, 5, 6}, 6},
    {"cut at the end: the rest silent", 6, false, 4, false, 4, false, 2, {5, 6, 0, 0}, 6},
    {"at the end: all silent", 6, false, 6, false, 3, false, 0, {0, 0, 0}, 6},
    {"looping wraps to the start", 6, false, 4, true, 5, true, 5, {5, 6, 1, 2, 3}, 3},
    {"looping a short source many times", 2, false, 0, true, 5, true, 5, {1, 2, 1, 2, 1}, 1},
    {"looping an empty source ends", 0, false, 0, true, 3, false, 0, {0, 0, 0}, 0},
    {"looping a source that reads nothing ends", 6, true, 0, true, 3, false, 0, {0, 0, 0}, 0},
    {"looping from the end of a broken source ends", 6, true, 6, true, 3, false, 0, {0, 0, 0}, 0},
    {"a count of 0 is met", 6, false, 0, false, 0, true, 0, {}, 0},
};

TEST(Spooler, FillTable) {
  for (const FillCase& c : kFills) {
    SCOPED_TRACE(c.why);
    TStreamSpooler spooler(std::make_shared<ByteSource>(c.length, c.broken));
    // SetPosition works in frames of this 8-bytes-a-second source.
    spooler.SetPosition(static_cast<float>(c.start) / 8.0f);
    ASSERT_EQ(spooler.GetPosition(), c.start);
    // The filler is neither data nor 0, so zeros in the result were written by Fill; 99 likewise
    // shows that written is set even when it is 0.
    std::vector<uint8_t> buffer(c.count, 0xEE);
    uint32_t written = 99;
    EXPECT_EQ(spooler.Fill(c.count, buffer.data(), &written, c.loop), c.result);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(buffer, c.bytes);
    EXPECT_EQ(spooler.GetPosition(), c.position_after);
  }
}

TEST(Spooler, WithoutSourceFillsSilence) {
  TStreamSpooler spooler(nullptr);
  std::vector<uint8_t> buffer(4, 0xEE);
  uint32_t written = 99;
  // True although nothing was written, unlike a source that has run out: having no source is not
  // reported as the end.
  EXPECT_TRUE(spooler.Fill(4, buffer.data(), &written, true));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(4, 0));
  EXPECT_EQ(spooler.GetDuration(), 0.0f);
}

}  // namespace
