// Sounds played through the streams onto the fake device: what is heard,
// sample for sample, and when each stream ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sound/tests/streams/streams_fixture.h"

namespace {

using PlaybackTest = StreamsTest;

TEST(StreamVolume, MapsToHundredthsOfADecibel) {
  // In between, the mapping is (volume - 1) * 5000. A volume of exactly 0 and NaN go straight to
  // -10000, and values above 1 count as 1.
  EXPECT_EQ(VolumeToHundredthsDb(1.0f), 0);
  EXPECT_EQ(VolumeToHundredthsDb(0.5f), -2500);
  EXPECT_EQ(VolumeToHundredthsDb(0.0f), -10000);
  EXPECT_EQ(VolumeToHundredthsDb(std::nanf("")), -10000);
  EXPECT_EQ(VolumeToHundredthsDb(1.5f), 0);
  EXPECT_EQ(VolumeToHundredthsDb(-0.5f), -5000);  // clamped to 0 after the exact-0 test
  EXPECT_EQ(VolumeToHundredthsDb(0.12345f), -4382);  // -4382.75, truncated
}

TEST_F(PlaybackTest, ShortEffectPlaysOnceFromItsBufferAndEndsWhenItHasPlayedOut) {
  Start();
  auto sound = Sound("fx_1s.ogg");
  ASSERT_NE(sound, nullptr);
  auto instance = sound->Play(false);
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(instance->GetStream(), nullptr);
  EXPECT_TRUE(instance->GetStream()->IsOneShot());
  // Two seconds of mono 16-bit sound at 44100 Hz: 2 * 44100 * 2. The one second of data fits, so
  // the stream never has to refill it.
  EXPECT_EQ(instance->GetStream()->GetBufferSize(), 176400u);
  RecordingCallBack callback;
  instance->QueueNext(nullptr, &callback);
  const uint32_t took = RunUntilTold(callback, 5000);
  ASSERT_EQ(callback.calls.size(), 1u);
  EXPECT_EQ(callback.calls[0].instance, instance);
  EXPECT_EQ(callback.calls[0].next, nullptr);
  // The whole buffer (2 s) plays, then the next pass finds it over.
  EXPECT_GE(took, 2000u);
  // 2000 ms for the buffer plus up to 550 until the next pass, with a little slack.
  EXPECT_LE(took, 2600u);
  EXPECT_EQ(instance->GetStream(), nullptr);
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
  const std::vector<int16_t> reference = Mono("fx_1s.ogg");
  // A mono sound at the mixer's rate and full volume passes through unchanged, so the samples can
  // be compared exactly.
  EXPECT_EQ(Left(0, reference.size()), reference);
  EXPECT_TRUE(SilentFrom(reference.size()));
  Run(1000);
  // Another second of passes must not report the same end again.
  EXPECT_EQ(callback.calls.size(), 1u);
}

TEST_F(PlaybackTest, LongerEffectStreamsAndEndsOnePassAfterItsSilence) {
  Start();
  auto sound = Sound("fx_3s.ogg");
  auto instance = sound->Play(false);
  ASSERT_NE(instance, nullptr);
  // 3 s is 264600 bytes, more than the 176400-byte buffer, so it has to be refilled while it
  // plays.
  EXPECT_FALSE(instance->GetStream()->IsOneShot());
  RecordingCallBack callback;
  instance->QueueNext(nullptr, &callback);
  const uint32_t took = RunUntilTold(callback, 8000);
  ASSERT_EQ(callback.calls.size(), 1u);
  // 3 s of data, a second of silence, then the pass that finds the tail
  // played (passes come every 550 ms).
  EXPECT_GE(took, 4000u);
  EXPECT_LE(took, 4600u);
  const std::vector<int16_t> reference = Mono("fx_3s.ogg");
  EXPECT_EQ(Left(0, reference.size()), reference);
  EXPECT_TRUE(SilentFrom(reference.size()));
}

TEST_F(PlaybackTest, LoopNeverEndsAndRepeatsSampleForSample) {
  Start();
  auto sound = Sound("fx_1s.ogg");
  auto instance = sound->Play(true);
  RecordingCallBack callback;
  instance->QueueNext(nullptr, &callback);
  Run(10000);
  EXPECT_TRUE(callback.calls.empty());
  EXPECT_EQ(manager_->GetLiveStreams().size(), 1u);
  const std::vector<int16_t> reference = Mono("fx_1s.ogg");
  // Nine of the ten seconds are compared, which crosses the loop's seam eight times.
  const std::vector<int16_t> heard = Left(0, 9 * reference.size());
  // The loop below runs over what was heard, so a short capture would otherwise pass on fewer
  // frames.
  ASSERT_EQ(heard.size(), 9 * reference.size());
  for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], reference[i % reference.size()]) << "frame " << i;
}

TEST_F(PlaybackTest, FollowUpQueuedInTimeContinuesWithoutAGap) {
  Start();
  auto first = Sound("fx_3s.ogg");
  auto second = Sound("fx_1_5s.ogg");
  auto instance = first->Play(false);
  RecordingCallBack callback;
  instance->QueueNext(second, &callback);
  EXPECT_EQ(instance->GetNextSound(), second);
  EXPECT_TRUE(callback.IsWatching(instance.get()));
  Run(2500);  // the switch happens when the first runs out, in the pass at 2.2 s
  ASSERT_EQ(callback.calls.size(), 1u);
  EXPECT_EQ(callback.calls[0].instance, instance);
  EXPECT_EQ(instance->GetSound(), second);
  EXPECT_EQ(instance->GetNextSound(), nullptr);
  // The instance now belongs to the second sound: stopping it stops it.
  EXPECT_EQ(first->GetData()->live.size(), 0u);
  // The switch has to move the instance from one sound's live list to the other's, because StopAll
  // finds its instances through that list.
  EXPECT_EQ(second->GetData()->live.size(), 1u);
  // The joined sounds end at 4.5 s. With a second of silence and up to 550 ms for a pass that is
  // 6.05 s, inside the 6.5 s run by now.
  Run(4000);
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
  EXPECT_EQ(callback.calls.size(), 1u);  // told once: it did not queue itself again
  std::vector<int16_t> both = Mono("fx_3s.ogg");
  const std::vector<int16_t> tail = Mono("fx_1_5s.ogg");
  both.insert(both.end(), tail.begin(), tail.end());
  EXPECT_EQ(Left(0, both.size()), both);
  EXPECT_TRUE(SilentFrom(both.size()));
}

// Queued once the first sound's data has run out but while its tail of
// silence plays: accepted, after a gap, and then heard to its very end.
TEST_F(PlaybackTest, FollowUpQueuedDuringTheTailPlaysWhole) {
  Start();
  auto first = Sound("fx_3s.ogg");
  auto second = Sound("fx_1_5s.ogg");
  for (uint32_t offset_ms : {0u, 150u, 300u, 450u}) {
    SCOPED_TRACE(offset_ms);
    Run(offset_ms);  // moves the passes against the stream
    const size_t start = device_->OutputFrames();
    auto instance = first->Play(false);
    // Exactly the length of the first sound, so its data is spent while the stream still lives on
    // its silence.
    Run(3000);
    instance->QueueNext(second, nullptr);
    ASSERT_EQ(instance->GetNextSound(), second);
    Run(6000);
    // Fatal, because a stream left over would mix into the output of the next offset.
    ASSERT_TRUE(manager_->GetLiveStreams().empty());
    const std::vector<int16_t> a = Mono("fx_3s.ogg");
    const std::vector<int16_t> b = Mono("fx_1_5s.ogg");
    EXPECT_EQ(Left(start, a.size()), a);
    const std::vector<int16_t> rest = Left(start + a.size(), device_->OutputFrames() - start - a.size());
    // The gap depends on where the passes fall, so the second sound is searched for rather than
    // expected at a computed frame. Finding it whole rules out a cut at either end.
    auto found = std::search(rest.begin(), rest.end(), b.begin(), b.end());
    EXPECT_NE(found, rest.end());
    // The gap may hold nothing but silence, neither a repeat of the first sound nor a stray start
    // of the second.
    EXPECT_TRUE(std::all_of(rest.begin(), found, [](int16_t s) { return s == 0; }));
    // The check above is not fatal, and without a match there is no end of the second sound to
    // measure from.
    if (found != rest.end()) {
      EXPECT_TRUE(SilentFrom(start + a.size() + (found - rest.begin()) + b.size()));
    }
  }
}

TEST_F(PlaybackTest, FollowUpQueuedAfterTheEndIsRefused) {
  Start();
  auto first = Sound("fx_1s.ogg");
  auto second = Sound("fx_1_5s.ogg");
  auto instance = first->Play(false);
  // The 2 s buffer and one pass take at most about 2550 ms, so the stream is gone by now.
  Run(3000);
  ASSERT_EQ(instance->GetStream(), nullptr);
  RecordingCallBack callback;
  instance->QueueNext(second, &callback);
  EXPECT_EQ(instance->GetNextSound(), nullptr);
  // A refused follow-up takes its callback with it: neither is stored, and the callback does not
  // start watching an instance that will never report.
  EXPECT_EQ(instance->GetCallBack(), nullptr);
  EXPECT_FALSE(callback.IsWatching(instance.get()));
  const size_t heard = device_->OutputFrames();
  Run(2000);
  EXPECT_TRUE(SilentFrom(heard));
}

TEST_F(PlaybackTest, CallbackOnAnEndedInstanceIsToldAtTheNextUpdate) {
  Start();
  auto sound = Sound("fx_1s.ogg");
  auto instance = sound->Play(false);
  Run(3000);
  ASSERT_EQ(instance->GetStream(), nullptr);
  RecordingCallBack callback;
  instance->QueueNext(nullptr, &callback);
  // QueueNext does not call back from inside itself, even though the end is already known; the
  // caller is told only from the update.
  EXPECT_TRUE(callback.calls.empty());
  manager_->MainThreadUpdate();
  ASSERT_EQ(callback.calls.size(), 1u);
  EXPECT_EQ(callback.calls[0].thread, std::this_thread::get_id());
  // An ended instance keeps its sound, so a callback can still ask which one finished.
  EXPECT_EQ(callback.calls[0].instance->GetSound(), sound);
  EXPECT_TRUE(sound->GetData()->live.empty());
}

TEST_F(PlaybackTest, StoppedInstanceFallsSilentAtOnce) {
  Start();
  auto sound = Sound("fx_3s.ogg");
  // False means there was nothing to stop.
  EXPECT_FALSE(sound->StopAll());
  auto a = sound->Play(false);
  auto b = sound->Play(true);
  RecordingCallBack callback;
  a->QueueNext(nullptr, &callback);
  Run(500);
  EXPECT_TRUE(sound->StopInstance(a));
  // Told within StopInstance itself, with no update in between.
  EXPECT_EQ(callback.calls.size(), 1u);  // a stop is an end too
  EXPECT_EQ(a->GetStream(), nullptr);
  // Only the given instance stops; the looping one from the same sound plays on.
  EXPECT_EQ(manager_->GetLiveStreams().size(), 1u);
  EXPECT_FALSE(sound->StopInstance(nullptr));
  EXPECT_TRUE(sound->StopAll());
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
  const size_t heard = device_->OutputFrames();
  Run(500);
  // Data already in the buffers must be dropped too; letting it play out would be heard here.
  EXPECT_TRUE(SilentFrom(heard));
  EXPECT_FALSE(sound->StopAll());
}

TEST_F(PlaybackTest, MonoAt22050HzPlaysForItsLength) {
  Start();
  auto sound = Sound("mono_22050.ogg");
  auto instance = sound->Play(false);
  ASSERT_NE(instance, nullptr);
  // The buffer is sized in time, not bytes: 2 s at 22050 Hz mono is 88200 bytes, half of what a
  // 44100 Hz sound gets.
  EXPECT_EQ(instance->GetStream()->GetBufferSize(), 88200u);
  Run(2000);
  // Resampled to 44100 Hz: a second of sound, then silence.
  const std::vector<int16_t> heard = Left(0, 44100);
  int loud = 0;
  // Resampling changes the values, so no exact comparison is possible. Counting loud frames, at
  // least 20001 of 44100, shows that the tone fills the second.
  for (int16_t s : heard) loud += std::abs(s) > 1000;
  EXPECT_GT(loud, 20000);
  // Two frames of allowance for the resampler running just past the last sample.
  EXPECT_TRUE(SilentFrom(44100 + 2));
}

TEST_F(PlaybackTest, SoundWithoutSamplesPlaysOnceInSilenceAndEnds) {
  Start();
  auto sound = Sound("empty.ogg");
  ASSERT_NE(sound, nullptr);
  // Looping must end as well: wrapping to the start of an empty source gives no data, so a stream
  // that kept trying would never finish.
  for (bool loop : {false, true}) {
    auto instance = sound->Play(loop);
    ASSERT_NE(instance, nullptr);
    RecordingCallBack callback;
    instance->QueueNext(nullptr, &callback);
    RunUntilTold(callback, 5000);
    EXPECT_EQ(callback.calls.size(), 1u) << "loop " << loop;
  }
  // Covers both rounds, as the output is counted from the very first frame.
  EXPECT_TRUE(SilentFrom(0));
}

}  // namespace
