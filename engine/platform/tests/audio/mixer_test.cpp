// The mixer as a pure function: voices and a frame count in, samples and
// cursors out.
#include "engine/platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Describes one voice and owns its samples. TMixVoice holds only a pointer to them, so the spec
// must outlive the mix.
struct VoiceSpec {
  std::vector<int16_t> samples;  // interleaved
  int32_t channels = 1;
  int32_t rate = kMixRate;
  float gain = 1.0f;
  bool looping = false;
};

// One row of the table. The frame count is in output frames at kMixRate, while the cursors count
// frames of each voice's own rate.
struct MixCase {
  std::string why;
  std::vector<VoiceSpec> voices;
  uint32_t frames;
  std::vector<int16_t> expected;  // stereo, interleaved
  // Per voice: the frame the cursor stands on afterwards (whole frames) and
  // whether it still plays.
  std::vector<uint32_t> cursor_frames;
  std::vector<bool> playing;
};

// Mono samples as the stereo output they make at gain 1.
std::vector<int16_t> Doubled(std::vector<int16_t> mono) {
  // Mono goes unchanged to left and right, so {100, -200} becomes {100, 100, -200, -200}.
  std::vector<int16_t> out;
  for (int16_t s : mono) {
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

const MixCase kCases[] = {
    {"mono at 44100 Hz, gain 1: the samples on both channels", {{{100, -200, 300, 400}, 1, kMixRate, 1.0f, true}}, 4,
     Doubled({100, -200, 300, 400}), {0}, {true}},
    {"gain 0.5 halves", {{{100, -200, 300, 400}, 1, kMixRate, 0.5f, true}}, 4, Doubled({50, -100, 150, 200}), {0},
     {true}},
    {"gain 0 is silent but the cursor moves on", {{{100, -200, 300, 400}, 1, kMixRate, 0.0f, true}}, 3,
     Doubled({0, 0, 0}), {3}, {true}},
    {"sums saturate high and low",
     {{{30000, -30000}, 1, kMixRate, 1.0f, true}, {{30000, -30000}, 1, kMixRate, 1.0f, true}}, 2,
     Doubled({32767, -32768}), {0, 0}, {true, true}},
    {"a one-shot voice stops at its end, cursor on the end", {{{7, 8, 9}, 1, kMixRate, 1.0f, false}}, 5,
     Doubled({7, 8, 9, 0, 0}), {3}, {false}},
    {"a looping voice wraps", {{{7, 8, 9}, 1, kMixRate, 1.0f, true}}, 7, Doubled({7, 8, 9, 7, 8, 9, 7}), {1}, {true}},
    {"stereo keeps its channels", {{{10, -10, 20, -20}, 2, kMixRate, 1.0f, true}}, 2, {10, -10, 20, -20}, {0},
     {true}},
    {"22050 Hz is interpolated between its samples", {{{0, 1000, 2000, 3000}, 1, 22050, 1.0f, false}}, 6,
     Doubled({0, 500, 1000, 1500, 2000, 2500}), {3}, {true}},
    {"a looping voice interpolates across its wrap", {{{0, 1000}, 1, 22050, 1.0f, true}}, 5,
     Doubled({0, 500, 1000, 500, 0}), {0}, {true}},
    {"voices of different rates add up",
     {{{100, 100, 100, 100}, 1, kMixRate, 1.0f, true}, {{0, 1000, 2000}, 1, 22050, 1.0f, true}}, 4,
     Doubled({100, 600, 1100, 1600}), {0, 2}, {true, true}},
};

TEST(Mixer, Table) {
  for (const MixCase& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<TMixVoice> voices;
    for (const VoiceSpec& spec : c.voices) {
      TMixVoice voice;
      voice.samples = spec.samples.data();
      // Samples are interleaved, so four of them in stereo are two frames.
      voice.frames = static_cast<uint32_t>(spec.samples.size() / spec.channels);
      voice.channels = spec.channels;
      voice.rate = spec.rate;
      voice.gain = spec.gain;
      voice.looping = spec.looping;
      voice.playing = true;
      voices.push_back(voice);
    }
    // A filler that no case expects: MixVoices has to overwrite the buffer instead of adding to
    // it, and must write the silent frames as well.
    std::vector<int16_t> out(c.frames * 2, 12345);
    MixVoices(voices.data(), voices.size(), c.frames, out.data());
    EXPECT_EQ(out, c.expected);
    for (size_t v = 0; v < voices.size(); ++v) {
      // The position is fixed point with the whole frame in the upper 32 bits; the shift drops the
      // fraction, so 0.5 reads as 0.
      EXPECT_EQ(voices[v].position >> 32, c.cursor_frames[v]) << "voice " << v;
      EXPECT_EQ(voices[v].playing, c.playing[v]) << "voice " << v;
    }
  }
}

// Mixing in one call or in many pieces gives the same samples and cursors:
// the device's period never shows in what is heard.
TEST(Mixer, SplitRendersMatchOneRender) {
  // Lengths of 997 and 613 frames make the loops wrap at different moments, away from the borders
  // of the pieces.
  std::vector<int16_t> mono(997), stereo(2 * 613);
  // The subtraction runs in size_t and wraps below zero; the cast to int16_t brings the negative
  // value back, so i = 0 gives -10000 and i = 1 gives -2081.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<int16_t>((i * 104729) % 30000 - 15000);
  auto make = [&] {
    std::vector<TMixVoice> voices(3);
    // The two flags are looping and playing, and the final 0 is the cursor. Over 5000 output
    // frames the first two voices wrap, while the one-shot third ends after about 1374, so both
    // kinds of ending fall inside the run.
    voices[0] = {mono.data(), 997, 1, 22050, 0.7f, true, true, 0};
    voices[1] = {stereo.data(), 613, 2, 48000, 0.3f, true, true, 0};
    voices[2] = {mono.data(), 997, 1, 32000, 1.0f, false, true, 0};
    return voices;
  };
  const uint32_t total = 5000;
  std::vector<TMixVoice> whole = make();
  std::vector<int16_t> once(total * 2);
  MixVoices(whole.data(), whole.size(), total, once.data());
  std::vector<TMixVoice> pieces = make();
  std::vector<int16_t> split(total * 2);
  // Piece sizes run 1, 4, 13, 40, 121, 364, 62 and so on, an uneven mix of short and long calls.
  for (uint32_t done = 0, step = 1; done < total; done += step, step = step * 3 % 1031 + 1) {
    // The last piece is cut to what remains, so it neither overruns the buffer nor mixes more
    // frames than the single call did.
    step = std::min(step, total - done);
    MixVoices(pieces.data(), pieces.size(), step, split.data() + done * 2);
  }
  EXPECT_EQ(once, split);
  for (size_t v = 0; v < whole.size(); ++v) {
    // Compared with the fraction included, as a lost part of a frame would shift all later
    // interpolation.
    EXPECT_EQ(whole[v].position, pieces[v].position);
    EXPECT_EQ(whole[v].playing, pieces[v].playing);
  }
}

// Advancing unheard output moves every cursor, and stops every one-shot
// voice, exactly where mixing the same frames would.
TEST(Mixer, AdvanceMovesVoicesAsMixingDoes) {
  // The samples stay zero, since only cursors and playing flags are compared here.
  std::vector<int16_t> mono(997), stereo(2 * 613);
  auto make = [&] {
    std::vector<TMixVoice> voices(6);
    voices[0] = {mono.data(), 997, 1, 22050, 0.7f, true, true, 0};
    voices[1] = {stereo.data(), 613, 2, 48000, 0.3f, true, true, 0};
    voices[2] = {mono.data(), 997, 1, 32000, 1.0f, false, true, 0};
    voices[3] = {mono.data(), 997, 1, 44100, 0.0f, false, true, 0};
    voices[4] = {nullptr, 0, 1, 44100, 1.0f, false, true, 0};  // nothing to play
    voices[5] = {mono.data(), 997, 1, 44100, 1.0f, true, false, 0};  // stopped
    return voices;
  };
  std::vector<TMixVoice> mixed = make();
  std::vector<TMixVoice> advanced = make();
  // Large enough for the biggest step: the remainder is at most 1030, plus 1.
  std::vector<int16_t> out(1031 * 2);
  // The last step may run past 20000, which does no harm because both sets of voices take the same
  // steps.
  for (uint32_t done = 0, step = 1; done < 20000; done += step, step = step * 7 % 1031 + 1) {
    MixVoices(mixed.data(), mixed.size(), step, out.data());
    AdvanceVoices(advanced.data(), advanced.size(), step);
    // Checked after every step, so a failure names the first place where the two part.
    for (size_t v = 0; v < mixed.size(); ++v) {
      ASSERT_EQ(advanced[v].position, mixed[v].position) << "voice " << v << " after " << done + step;
      ASSERT_EQ(advanced[v].playing, mixed[v].playing) << "voice " << v << " after " << done + step;
    }
  }
}

TEST(Mixer, GainOfHundredthsOfADecibel) {
  EXPECT_EQ(GainOfHundredthsDb(0), 1.0f);
  EXPECT_EQ(GainOfHundredthsDb(500), 1.0f);  // no amplification
  // The gain is 10 to the power of hundredths / 2000: -2000 gives 0.1 and -2500 gives 0.0562.
  EXPECT_NEAR(GainOfHundredthsDb(-2000), 0.1f, 1e-6);
  EXPECT_NEAR(GainOfHundredthsDb(-2500), 0.0562341f, 1e-6);
  // Still audible in principle, about 0.00001; from -10000 down the gain is exactly 0.
  EXPECT_GT(GainOfHundredthsDb(-9999), 0.0f);
  EXPECT_EQ(GainOfHundredthsDb(-10000), 0.0f);
  EXPECT_EQ(GainOfHundredthsDb(-20000), 0.0f);
}

}  // namespace
