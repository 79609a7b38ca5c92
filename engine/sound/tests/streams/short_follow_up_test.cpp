// Follow-ups behind sounds shorter than the stream's buffer, which play
// once from it: the follow-up must be heard whole, on the sample after the
// first sound's last, wherever the passes fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/sound/tests/streams/streams_fixture.h"

namespace {

constexpr int kRate = 44100;

// Mono 16-bit PCM at the mix rate, so the mixer passes it through sample
// for sample. Every value is far from 0 and the two signs tell two sounds
// apart, so silence, gaps and cuts all show in the output.
class PatternSource : public TSoundDataSource {
 public:
  PatternSource(uint32_t frames, int sign) {
    for (uint32_t i = 0; i < frames; ++i) samples_.push_back(static_cast<int16_t>(sign * (1000 + i % 2000)));
  }
  uint32_t Read(void* buffer, int64_t position, uint32_t count) override {
    const int64_t length = GetLength();
    if (position < 0 || position >= length) return 0;
    const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(count, length - position));
    std::memcpy(buffer, reinterpret_cast<const uint8_t*>(samples_.data()) + position, n);
    return n;
  }
  int64_t GetLength() const override { return static_cast<int64_t>(samples_.size()) * 2; }
  int GetRate() const override { return kRate; }
  int GetChannels() const override { return 1; }
  float GetDuration() const override { return static_cast<float>(samples_.size()) / kRate; }
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  std::vector<int16_t> samples_;
};

class ShortFollowUpTest : public StreamsTest {
 protected:
  std::shared_ptr<TSound> Pattern(const char* key, double seconds, int sign) {
    auto source = std::make_shared<PatternSource>(static_cast<uint32_t>(seconds * kRate + 0.5), sign);
    std::shared_ptr<TSound> sound = TSound::Create(key);
    sound->GetData()->source = source;
    sound->GetData()->group = 1000;
    return sound;
  }
  static const std::vector<int16_t>& SamplesOf(const std::shared_ptr<TSound>& sound) {
    return static_cast<const PatternSource&>(*sound->GetData()->source).Samples();
  }
};

TEST_F(ShortFollowUpTest, TheFollowUpStartsOnTheNextSampleAndPlaysWhole) {
  struct Case {
    const char* what;
    double first_seconds;
    double next_seconds;
    uint32_t queued_after_ms;
    bool one_shot;
  };
  const Case cases[] = {
      {"0.35 s click, queued at once", 0.35, 3.0, 0, true},
      {"0.35 s click, queued while it plays", 0.35, 3.0, 200, true},
      {"0.35 s click behind a click", 0.35, 0.35, 100, true},
      {"1.5 s effect, queued at once", 1.5, 3.0, 0, true},
      {"1.5 s effect, queued once its data has run out", 1.5, 3.0, 1000, true},
      {"1.5 s effect behind a click", 0.35, 1.5, 0, true},
      {"3 s sound, streamed (for contrast)", 3.0, 1.5, 0, false},
      {"3 s sound, queued late in its last second", 3.0, 1.5, 2600, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto first = Pattern("first", c.first_seconds, 1);
    auto next = Pattern("next", c.next_seconds, -1);
    const size_t start = device_->OutputFrames();
    auto instance = first->Play(false);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetStream()->IsOneShot(), c.one_shot);
    Run(c.queued_after_ms);
    RecordingCallBack callback;
    instance->QueueNext(next, &callback);
    // Accepted: queued, or already playing (started on the byte after the
    // first sound's data).
    ASSERT_TRUE(instance->GetNextSound() == next || instance->GetSound() == next);
    Run(static_cast<uint32_t>((c.first_seconds + c.next_seconds) * 1000) + 3000);

    std::vector<int16_t> expected = SamplesOf(first);
    expected.insert(expected.end(), SamplesOf(next).begin(), SamplesOf(next).end());
    const std::vector<int16_t> heard = Left(start, expected.size());
    ASSERT_EQ(heard.size(), expected.size());
    const auto mismatch = std::mismatch(heard.begin(), heard.end(), expected.begin());
    EXPECT_EQ(mismatch.first - heard.begin(), static_cast<long>(expected.size()))
        << "the first wrong frame; the follow-up starts at frame " << SamplesOf(first).size();
    EXPECT_TRUE(SilentFrom(start + expected.size()));
    EXPECT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(instance->GetSound(), next);
    EXPECT_TRUE(manager_->GetLiveStreams().empty()) << "the stream ended after the follow-up";
  }
}

// Queued once the short sound has been heard, while its silence still
// plays: accepted, and heard whole after that silence.
TEST_F(ShortFollowUpTest, AFollowUpQueuedAfterTheSoundWasHeardComesWholeAfterTheSilence) {
  Start();
  auto first = Pattern("first", 0.35, 1);
  auto next = Pattern("next", 1.5, -1);
  auto instance = first->Play(false);
  Run(500);
  instance->QueueNext(next, nullptr);
  ASSERT_EQ(instance->GetNextSound(), next);
  Run(5000);
  const std::vector<int16_t> heard = Left(0, device_->OutputFrames());
  const std::vector<int16_t>& a = SamplesOf(first);
  const std::vector<int16_t>& b = SamplesOf(next);
  ASSERT_TRUE(std::equal(a.begin(), a.end(), heard.begin()));
  const auto found = std::search(heard.begin() + a.size(), heard.end(), b.begin(), b.end());
  ASSERT_NE(found, heard.end());
  EXPECT_TRUE(std::all_of(heard.begin() + a.size(), found, [](int16_t s) { return s == 0; }));
  EXPECT_TRUE(SilentFrom((found - heard.begin()) + b.size()));
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
}

}  // namespace
