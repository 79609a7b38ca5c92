// The voices of the audio device: cursors, one-shot ends, bounds, and the
// fake device's hand-driven output.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/fake_audio_device.h"

namespace {

// Frames by which the write cursor leads the play cursor. Cursors count bytes, so the lead is 4096
// in 16-bit stereo and 2048 in mono.
constexpr uint32_t kPeriod = 1024;

TEST(AudioDevice, RefusesFormatsItCannotMix) {
  TFakeAudioDevice device(kPeriod);
  EXPECT_EQ(device.CreateVoice(44100, 3, 1200), 0u);
  EXPECT_EQ(device.CreateVoice(44100, 0, 1200), 0u);
  EXPECT_EQ(device.CreateVoice(0, 2, 1200), 0u);
  // A stereo frame of 16-bit samples takes 4 bytes, so 3 is refused and 4, just below, is the
  // smallest size accepted.
  EXPECT_EQ(device.CreateVoice(44100, 2, 3), 0u);  // not one frame
  EXPECT_NE(device.CreateVoice(44100, 2, 4), 0u);
}

TEST(AudioDevice, LoopingCursorsKeepTheWriteCursorOnePeriodAhead) {
  TFakeAudioDevice device(kPeriod);
  const uint32_t size = 8000;  // 2000 stereo frames
  const TVoiceHandle voice = device.CreateVoice(44100, 2, size);
  ASSERT_NE(voice, 0u);
  uint32_t play = 1, write = 1;
  ASSERT_TRUE(device.GetVoiceCursors(voice, &play, &write));
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(write, kPeriod * 4);  // stopped: still one period ahead
  ASSERT_TRUE(device.PlayVoice(voice, true));
  device.Render(1500);
  ASSERT_TRUE(device.GetVoiceCursors(voice, &play, &write));
  // 1500 frames of 4 bytes each. The write cursor would stand at 6000 + 4096 = 10096, which wraps
  // to 2096.
  EXPECT_EQ(play, 6000u);
  EXPECT_EQ(write, (6000u + kPeriod * 4) % size);  // wrapped round
  device.Render(600);
  ASSERT_TRUE(device.GetVoiceCursors(voice, &play, &write));
  // 2100 frames in all make 8400 bytes, 400 past the voice's 8000.
  EXPECT_EQ(play, 400u);
  EXPECT_TRUE(device.IsVoicePlaying(voice));
}

TEST(AudioDevice, OneShotStopsAtItsEndWithBothCursorsThere) {
  TFakeAudioDevice device(kPeriod);
  const uint32_t size = 4410 * 2;  // 0.1 s mono
  const TVoiceHandle voice = device.CreateVoice(44100, 1, size);
  std::vector<int16_t> ones(4410, 1000);
  ASSERT_TRUE(device.WriteVoice(voice, 0, ones.data(), size));
  ASSERT_TRUE(device.PlayVoice(voice, false));
  device.Render(4000);
  uint32_t play = 0, write = 0;
  ASSERT_TRUE(device.GetVoiceCursors(voice, &play, &write));
  EXPECT_EQ(play, 8000u);
  // 8000 + 2048 would be 10048, beyond the 8820 bytes of the voice; a one-shot voice has no start
  // to wrap to.
  EXPECT_EQ(write, size);  // the lead is cut at the end
  // Only 410 frames are left, so the voice ends inside this call and the rest is silence.
  device.Render(1000);
  ASSERT_TRUE(device.GetVoiceCursors(voice, &play, &write));
  EXPECT_EQ(play, size);
  EXPECT_EQ(write, size);
  EXPECT_FALSE(device.IsVoicePlaying(voice));
  // Played again, it stays at its end: nothing is heard twice.
  ASSERT_TRUE(device.PlayVoice(voice, false));
  // Output keeps everything rendered since the device was made, so the replay is examined from
  // this frame on; two samples make a frame.
  const size_t before = device.OutputFrames();
  device.Render(100);
  const std::vector<int16_t> out = device.Output();
  for (size_t i = before * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0);
  EXPECT_EQ(out[0], 1000);
  // The right sample of the last voiced frame, 4409; the next line checks the left sample of the
  // first silent one.
  EXPECT_EQ(out[2 * 4409 + 1], 1000);
  EXPECT_EQ(out[2 * 4410], 0);
}

TEST(AudioDevice, SkippedFramesMoveTheVoicesAndKeepNoOutput) {
  TFakeAudioDevice device(kPeriod);
  const uint32_t size = 4410 * 2;  // 0.1 s mono
  const TVoiceHandle voice = device.CreateVoice(44100, 1, size);
  ASSERT_TRUE(device.PlayVoice(voice, false));
  device.Skip(4000);
  uint32_t play = 0;
  ASSERT_TRUE(device.GetVoiceCursors(voice, &play, nullptr));
  EXPECT_EQ(play, 8000u);
  // 5000 frames run past the 4410 of the voice, which stops it. RenderedFrames counts them all the
  // same, while OutputFrames stays 0.
  device.Skip(1000);
  EXPECT_FALSE(device.IsVoicePlaying(voice));
  EXPECT_EQ(device.RenderedFrames(), 5000u);
  EXPECT_EQ(device.OutputFrames(), 0u);
}

TEST(AudioDevice, WritesOutsideTheVoiceAndUnknownVoicesFail) {
  TFakeAudioDevice device(kPeriod);
  const TVoiceHandle voice = device.CreateVoice(22050, 1, 100);
  const uint8_t bytes[8] = {};
  // 92 + 8 = 100 fills the voice exactly to its end; one byte further is refused whole.
  EXPECT_TRUE(device.WriteVoice(voice, 92, bytes, 8));
  EXPECT_FALSE(device.WriteVoice(voice, 93, bytes, 8));
  EXPECT_FALSE(device.WriteVoice(voice, 0xFFFFFFF0u, bytes, 8));  // offset + count wraps
  EXPECT_FALSE(device.PlayVoice(voice + 1, true));
  // A handle is dead once its voice is destroyed, and each call below must refuse it instead of
  // reaching a freed voice.
  device.DestroyVoice(voice);
  EXPECT_FALSE(device.PlayVoice(voice, true));
  EXPECT_FALSE(device.GetVoiceCursors(voice, nullptr, nullptr));
  EXPECT_FALSE(device.SetVoiceVolume(voice, 0));
}

TEST(AudioDevice, VolumeIsAppliedAtTheNextMix) {
  TFakeAudioDevice device(kPeriod);
  const TVoiceHandle voice = device.CreateVoice(44100, 1, 8);
  const int16_t samples[4] = {2000, 2000, 2000, 2000};
  device.WriteVoice(voice, 0, samples, 8);
  device.PlayVoice(voice, true);
  device.Render(1);
  device.SetVoiceVolume(voice, -2000);
  device.Render(1);
  device.SetVoiceVolume(voice, -10000);
  device.Render(1);
  // Volume is in hundredths of a decibel: -2000 is -20 dB, a factor of 0.1, so 2000 becomes 200,
  // and -10000 is silence. Each one-frame render gives two equal samples, as the voice is mono.
  EXPECT_EQ(device.Output(), (std::vector<int16_t>{2000, 2000, 200, 200, 0, 0}));
  EXPECT_EQ(device.RenderedFrames(), 3u);
}

}  // namespace
