/*
 * Turns one manifest entry into samples. Synthesize settles the rate and channel count first,
 * because the canvas sizes its buffer from them; then Effect or Music adds voices into a Canvas,
 * which drops whatever falls past its end. Levels inside a recipe are relative, since the finished
 * mix is rescaled, except for the tone and empty recipes. All randomness comes from one Noise
 * object per entry, so an extra, missing or reordered draw changes what every later draw returns.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Effects peak at -3 dBFS.
constexpr double kEffectPeak = 0.7079;
// Music sits near -14 dBFS RMS and never peaks above -1 dBFS.
constexpr double kMusicRms = 0.2;
constexpr double kMusicPeak = 0.89;
// An envelope below this (-66 dB) is over.
constexpr double kInaudible = 5e-4;

// The noise generator: xorshift32, seeded by the entry.
class Noise {
 public:
  // Xorshift can never leave state 0, so a zero seed is replaced.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  // -1..1
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state runs from 1 to 2^32 - 1, which puts the result strictly between -1 and 1.
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  // 0..1
  double Unit() { return (Next() + 1.0) * 0.5; }

 private:
  uint32_t state_;
};

// The seed passes through a double, which holds every 32-bit integer exactly, so the default hash
// arrives unchanged.
uint32_t SeedOf(const SoundEntry& entry) {
  return static_cast<uint32_t>(entry.Number("seed", static_cast<double>(entry.PathHash())));
}

// A mono or stereo canvas that voices are added into.
class Canvas {
 public:
  // The Pcm is borrowed and must outlive the canvas; its rate and channels have to be set already,
  // and its old samples are discarded.
  Canvas(Pcm* pcm, size_t frames) : pcm_(pcm) { pcm_->samples.assign(frames * pcm_->channels, 0.0f); }
  size_t Frames() const { return pcm_->Frames(); }
  int Rate() const { return pcm_->rate; }
  void Add(size_t frame, double value, const double* gains) {
    // Voices may ring past the end without checking the length themselves.
    if (frame >= Frames()) return;
    // Mono ignores the gains, so a centred voice is not lowered by the pan's 0.707 there.
    if (pcm_->channels == 1) {
      pcm_->samples[frame] += static_cast<float>(value);
    } else {
      pcm_->samples[2 * frame] += static_cast<float>(value * gains[0]);
      pcm_->samples[2 * frame + 1] += static_cast<float>(value * gains[1]);
    }
  }

 private:
  Pcm* pcm_;
};

// Equal-power left and right gains of a pan from -1 (left) to 1 (right).
struct Pan {
  explicit Pan(double pan) {
    // Pan 0 gives 45 degrees and 0.707 on both sides. The squares of the two gains add up to 1 at
    // any angle, so the power stays the same as a voice moves.
    const double angle = (pan + 1.0) * kPi / 4;
    gains[0] = std::cos(angle);
    gains[1] = std::sin(angle);
  }
  double gains[2];
};

// A decaying sine computed by rotation, so that long voices cost a few
// multiplications per sample.
class Partial {
 public:
  // The point (re_, im_) turns by one sample's angle per call, and im_ is the sine. It starts at
  // 0, so a voice begins without a jump. After decay seconds the envelope has dropped to 1/e of
  // amp.
  Partial(double freq, double decay, double amp, int rate)
      : c_(std::cos(kTwoPi * freq / rate)),
        s_(std::sin(kTwoPi * freq / rate)),
        env_(amp),
        fall_(std::exp(-1.0 / (decay * rate))) {}
  double Next() {
    const double out = im_ * env_;
    // The new re_ is held back because the next line still needs the old one.
    const double re = re_ * c_ - im_ * s_;
    im_ = re_ * s_ + im_ * c_;
    re_ = re;
    env_ *= fall_;
    return out;
  }

 private:
  double c_, s_;
  double re_ = 1.0, im_ = 0.0;
  double env_, fall_;
};

// 1 - e^(-t/time), step by step.
class Attack {
 public:
  // left_ is the distance still missing to full level. A time of 0 starts at full level at once.
  Attack(double time, int rate) : left_(time > 0 ? 1.0 : 0.0), fall_(time > 0 ? std::exp(-1.0 / (time * rate)) : 0) {}
  double Next() {
    const double out = 1.0 - left_;
    left_ *= fall_;
    return out;
  }

 private:
  double left_, fall_;
};

// Frames a voice of this decay time constant lasts before it is inaudible.
size_t RingFrames(double decay, int rate) {
  // ln(1 / 0.0005) is about 7.6, so a decay of 0.15 s rings for about 1.14 s. The extra frame
  // keeps the count above 0, which NoiseBurst needs because it divides by it.
  return static_cast<size_t>(decay * std::log(1.0 / kInaudible) * rate) + 1;
}

// The upper partials fade faster than the body, so the tone starts bright and turns mellow. The
// body's ring length therefore covers all three.
void Mallet(Canvas& c, size_t start, double freq, double decay, double level, double pan = 0.0) {
  const Pan p(pan);
  const int rate = c.Rate();
  Partial body(freq, decay, 1.0, rate);
  Partial third(3 * freq, decay * 0.5, 0.3, rate);
  Partial fifth(5 * freq, decay * 0.3, 0.12, rate);
  Attack attack(0.002, rate);
  const size_t n = RingFrames(decay, rate);
  for (size_t i = 0; i < n; ++i) c.Add(start + i, level * attack.Next() * (body.Next() + third.Next() + fifth.Next()), p.gains);
}

void Bell(Canvas& c, size_t start, double freq, double decay, double level, double pan = 0.0) {
  // The last three ratios are not whole numbers, which gives the metallic sound. The amplitudes
  // add up to 2.5, and the 0.45 below limits the sum to 1.125 times level.
  static const double kRatio[] = {1.0, 2.0, 2.76, 5.40, 8.93};
  static const double kAmp[] = {1.0, 0.6, 0.5, 0.25, 0.15};
  static const double kDecay[] = {1.0, 0.7, 0.5, 0.3, 0.2};
  const Pan p(pan);
  const int rate = c.Rate();
  std::vector<Partial> partials;
  for (int k = 0; k < 5; ++k) partials.emplace_back(freq * kRatio[k], decay * kDecay[k], kAmp[k], rate);
  Attack attack(0.001, rate);
  const size_t n = RingFrames(decay, rate);
  for (size_t i = 0; i < n; ++i) {
    double s = 0;
    for (Partial& partial : partials) s += partial.Next();
    c.Add(start + i, level * 0.45 * attack.Next() * s, p.gains);
  }
}

// A saw through a one-pole low-pass whose cutoff opens with the attack.
void Brass(Canvas& c, size_t start, double freq, double hold, double cutoff, double level, double pan = 0.0) {
  const Pan p(pan);
  const int rate = c.Rate();
  const double release = 0.06;
  const size_t hold_frames = static_cast<size_t>(hold * rate);
  // The release runs for six time constants, 0.36 s, after which e^-6 or about 0.25% of the level
  // is left.
  const size_t n = hold_frames + static_cast<size_t>(release * 6 * rate);
  const double release_fall = std::exp(-1.0 / (release * rate));
  Attack attack(0.02, rate);
  double phase = 0, low = 0, tail = 1.0;
  for (size_t i = 0; i < n; ++i) {
    if (i >= hold_frames) tail *= release_fall;
    const double env = attack.Next() * tail;
    const double saw = 2.0 * phase - 1.0;
    phase += freq / rate;
    phase -= std::floor(phase);
    // The cutoff follows the envelope both ways: with cutoff 2500 it opens from 1000 Hz towards
    // 2500 and closes again during the release.
    const double fc = cutoff * (0.4 + 0.6 * env);
    // A coefficient above 1 would make the low-pass overshoot its input. At a rate of 8000, 2500
    // Hz would give 1.96; held at 1, the saw passes unfiltered.
    const double a = std::min(1.0, kTwoPi * fc / rate);
    low += a * (saw - low);
    c.Add(start + i, level * env * low, p.gains);
  }
}

// White noise through a state-variable filter (band-pass, or low-pass when
// q is 0), its centre gliding from cutoff to sweep, with an exponential
// decay; thump adds a falling sine below it (a kick, a landing).
void NoiseBurst(Canvas& c, Noise& noise, size_t start, double decay, double cutoff, double sweep, double q,
                double thump, double level, double pan = 0.0) {
  const Pan p(pan);
  const int rate = c.Rate();
  const size_t n = RingFrames(decay, rate);
  // Frequencies above a fifth of the rate are taken as that fifth: 8820 Hz at 44100, but 4410 Hz
  // at 22050, where a glide from 7000 to 8000 stands still.
  const auto coefficient = [rate](double fc) { return 2.0 * std::sin(kPi * std::min(fc, 0.2 * rate) / rate); };
  const double f0 = coefficient(cutoff);
  const double f1 = coefficient(sweep);
  // 1.4 is close to the square root of 2, which gives a low-pass without a resonant peak.
  const double damping = q > 0 ? 1.0 / q : 1.4;
  const double fall = std::exp(-1.0 / (decay * rate));
  const double thump_fall = std::exp(-1.0 / (decay * 0.7 * rate));
  Attack attack(0.001, rate);
  double lowpass = 0, bandpass = 0, phase = 0, env = 1.0, thump_env = 1.5;
  for (size_t i = 0; i < n; ++i) {
    const double progress = static_cast<double>(i) / n;
    const double f = f0 + (f1 - f0) * progress;
    // The three filter lines depend on their order: the high-pass uses the previous sample's
    // states, then each state feeds the next. One noise value is drawn per frame, even past the
    // canvas end, so decay and rate decide how far the generator advances for later bursts.
    const double highpass = noise.Next() - lowpass - damping * bandpass;
    bandpass += f * highpass;
    lowpass += f * bandpass;
    double s = q > 0 ? bandpass : lowpass;
    if (thump > 0) {
      // The pitch falls to 40% of its start over the burst: a thump of 90 Hz ends near 36.
      phase += thump * (1.0 - 0.6 * progress) / rate;
      s += thump_env * std::sin(kTwoPi * phase);
      thump_env *= thump_fall;
    }
    // env also multiplies the thump, so it fades with about 0.41 of the decay time, not the 0.7 of
    // its own envelope.
    c.Add(start + i, level * attack.Next() * env * s, p.gains);
    env *= fall;
  }
}

void Glide(Canvas& c, size_t start, size_t length, double from, double to, double level) {
  const Pan p(0.0);
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double progress = static_cast<double>(i) / length;
    // Equal times cover equal musical intervals: from 300 to 900 Hz the middle is about 520, not
    // 600. Both ends must be above 0, as their ratio is taken.
    const double freq = from * std::pow(to / from, progress);
    phase += freq / c.Rate();
    const double env = std::sin(kPi * progress);
    c.Add(start + i, level * env * (std::sin(kTwoPi * phase) + 0.2 * std::sin(3 * kTwoPi * phase)), p.gains);
  }
}

void Scale(Pcm* pcm, double factor) {
  for (float& s : pcm->samples) s = static_cast<float>(s * factor);
}

// One peak over all channels, so that scaling by it keeps the stereo balance.
double Peak(const Pcm& pcm) {
  double peak = 0;
  for (float s : pcm.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

void FadeOut(Pcm* pcm, double seconds) {
  const size_t frames = pcm->Frames();
  const size_t fade = std::min(frames, static_cast<size_t>(seconds * pcm->rate));
  for (size_t i = 0; i < fade; ++i) {
    // i counts back from the last frame, which gets gain 0. A sound shorter than the fade is faded
    // over its whole length.
    const double gain = static_cast<double>(i) / fade;
    for (int ch = 0; ch < pcm->channels; ++ch) {
      float& s = pcm->samples[(frames - 1 - i) * pcm->channels + ch];
      s = static_cast<float>(s * gain);
    }
  }
}

// Appends to freqs; after a bad note the earlier ones remain in it.
bool NotesOf(const SoundEntry& entry, std::vector<double>* freqs, std::string* error) {
  for (const std::string& name : entry.List("notes")) {
    const double f = NoteFrequency(name);
    if (f <= 0) {
      *error = "bad note " + name;
      return false;
    }
    freqs->push_back(f);
  }
  if (freqs->empty()) {
    *error = "no notes";
    return false;
  }
  return true;
}

// Callers pass times measured from the start, so rounding errs by at most about half a frame and
// does not add up from note to note.
size_t FrameAt(double seconds, int rate) { return static_cast<size_t>(std::llround(seconds * rate)); }

// Renders every recipe but music. Overlapping voices may exceed 1 here, because the sum is scaled
// to the effect peak at the end.
bool Effect(const SoundEntry& entry, Pcm* pcm, std::string* error) {
  Canvas c(pcm, FrameAt(entry.seconds, pcm->rate));
  const double gap = entry.Number("gap", 0.1);
  const double decay = entry.Number("decay", 0.15);
  const std::string& recipe = entry.recipe;
  Noise noise(SeedOf(entry));
  if (recipe == "mallet" || recipe == "bell" || recipe == "brass") {
    std::vector<double> freqs;
    if (!NotesOf(entry, &freqs, error)) return false;
    const double hold = entry.Number("hold", gap * 0.8);
    const double cutoff = entry.Number("cutoff", 2500);
    for (size_t i = 0; i < freqs.size(); ++i) {
      const size_t at = FrameAt(i * gap, pcm->rate);
      if (recipe == "mallet") Mallet(c, at, freqs[i], decay, 1.0);
      if (recipe == "bell") Bell(c, at, freqs[i], decay, 1.0);
      if (recipe == "brass") Brass(c, at, freqs[i], hold, cutoff, 1.0);
    }
  } else if (recipe == "noise") {
    const int bursts = static_cast<int>(entry.Number("bursts", 1));
    const double jitter = entry.Number("jitter", 0);
    const double cutoff = entry.Number("cutoff", 2000);
    for (int b = 0; b < bursts; ++b) {
      // Jitter can only delay a burst. The draw happens even when jitter is 0, so turning it on
      // leaves the other random values as they were.
      const double at = b * gap + jitter * noise.Unit();
      // With fall=1 and three bursts the levels are 1, 0.75 and 0.5. The max keeps a single burst
      // from dividing by 0.
      const double level = 1.0 - 0.5 * entry.Number("fall", 0) * b / std::max(1, bursts - 1);
      // The starting cutoff varies by 15% either way, 1700 to 2300 Hz for 2000, so repeated bursts
      // do not sound identical.
      NoiseBurst(c, noise, FrameAt(at, pcm->rate), decay, cutoff * (0.85 + 0.3 * noise.Unit()),
                 entry.Number("sweep", cutoff), entry.Number("q", 0), entry.Number("thump", 0), level);
    }
  } else if (recipe == "glide") {
    Glide(c, 0, c.Frames(), entry.Number("from", 300), entry.Number("to", 900), 1.0);
  } else if (recipe == "tone") {
    // A plain sine: test material whose every sample is predictable.
    const double freq = entry.Number("freq", 440);
    const Pan centre(0.0);
    // This recipe returns before scaling and fading: the amplitude stays 0.5 in mono and about
    // 0.354 per channel in stereo.
    for (size_t i = 0; i < c.Frames(); ++i) c.Add(i, 0.5 * std::sin(kTwoPi * freq * i / pcm->rate), centre.gains);
    return true;
  } else if (recipe == "empty") {
    // The canvas has already zeroed the samples, so this is silence of the entry's length.
    return true;
  } else {
    *error = "unknown recipe " + recipe;
    return false;
  }
  const double peak = Peak(*pcm);
  if (peak > 0) Scale(pcm, kEffectPeak / peak);
  // Voices still ringing at the canvas end would stop with a click; the last 10 ms bring them to
  // 0.
  FadeOut(pcm, 0.01);
  return true;
}

// Semitones of the major scale's degrees 1 to 7.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kPentatonic[] = {0, 2, 4, 7, 9};

int DegreeSemitones(int degree) {
  const int d = degree - 1;
  // Degrees beyond 1 to 7 move by octaves, downwards too: degree 8 gives 0 + 12 = 12, and degree 0
  // gives 11 - 12 = -1. The added 7 and the (d - 6) are needed because C++ division rounds towards
  // zero.
  return kMajor[((d % 7) + 7) % 7] + 12 * (d >= 0 ? d / 7 : (d - 6) / 7);
}

double MidiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

bool Hit(const std::string& pattern, int step) {
  // A short pattern repeats within the bar; an empty one never strikes.
  return !pattern.empty() && pattern[step % pattern.size()] == 'x';
}

// A loop of whole bars in 4/4: pad chords, bass, drums and a pentatonic
// melody. Notes that ring past the end are folded onto the start, so the
// last sample leads into the first as if the track went on.
bool Music(const SoundEntry& entry, Pcm* pcm, std::string* error) {
  const double tempo = entry.Number("tempo", 120);
  const double root_freq = NoteFrequency(entry.Param("key", "C3"));
  if (tempo <= 0 || root_freq <= 0) {
    *error = "bad tempo or key";
    return false;
  }
  // The inverse of MidiFrequency: the default key C3 becomes note 48.
  const double root = 69.0 + 12.0 * std::log2(root_freq / 440.0);
  const double beat = 60.0 / tempo;
  // The length is rounded to whole bars, so it can differ from the one asked for: at tempo 120 a
  // bar lasts 2 s, and 45 s becomes 23 bars or 46 s.
  const int bars = static_cast<int>(std::lround(entry.seconds / (4 * beat)));
  const size_t loop = FrameAt(bars * 4 * beat, pcm->rate);
  // Room for notes that ring past the loop; whatever still sounds 4 s after it is dropped by the
  // canvas.
  const size_t tail = FrameAt(4.0, pcm->rate);
  std::vector<int> progression;
  for (const std::string& d : entry.List("progression")) progression.push_back(std::atoi(d.c_str()));
  // The bar loop takes a remainder by the progression's size, so an empty one has to be refused
  // before it.
  if (bars <= 0 || progression.empty()) {
    *error = "no bars or no progression";
    return false;
  }
  const std::string bass = entry.Param("bass", "x.......x.......");
  const std::string kick = entry.Param("kick", "x...x...x...x...");
  const std::string snare = entry.Param("snare", "....x.......x...");
  const std::string hat = entry.Param("hat", "..x...x...x...x.");
  const std::string lead = entry.Param("lead", "mallet");
  const double density = entry.Number("density", 0.4);
  const double step = beat / 4;
  Noise noise(SeedOf(entry));
  Canvas c(pcm, loop + tail);
  int melody = 0;  // index into the pentatonic scale
  for (int bar = 0; bar < bars; ++bar) {
    const int degree = progression[bar % progression.size()];
    const double chord_root = root + DegreeSemitones(degree);
    const double bar_start = bar * 4 * beat;
    // Pad: the triad, an octave up, soft mallets re-struck on beats 1 and 3.
    for (int half = 0; half < 2; ++half) {
      for (int tone = 0; tone < 3; ++tone) {
        // Every second scale degree makes the triad, so the scale decides between major and minor:
        // degree 5 gives 7, 11, 14 semitones and degree 2 gives 2, 5, 9.
        const double midi = root + 12 + DegreeSemitones(degree + 2 * tone);
        Mallet(c, FrameAt(bar_start + half * 2 * beat, pcm->rate), MidiFrequency(midi), 2 * beat * 0.6, 0.12,
               -0.6 + 0.6 * tone);
      }
    }
    for (int s = 0; s < 16; ++s) {
      const size_t at = FrameAt(bar_start + s * step, pcm->rate);
      if (Hit(bass, s)) Brass(c, at, MidiFrequency(chord_root - 12), step * 1.5, 500, 0.35, -0.1);
      // The drums draw from the same generator as the melody, so a change to the kick, snare or
      // hat pattern also changes the tune.
      if (Hit(kick, s)) NoiseBurst(c, noise, at, 0.12, 150, 80, 0, 90, 0.5);
      if (Hit(snare, s)) NoiseBurst(c, noise, at, 0.09, 1800, 1400, 1.2, 0, 0.35, 0.15);
      if (Hit(hat, s)) NoiseBurst(c, noise, at, 0.025, 7000, 8000, 2.0, 0, 0.12, 0.35);
      // Melody on the eighths: a random walk on the pentatonic scale.
      if (s % 2 == 0 && noise.Unit() < density) {
        // A move of -2 to 2 places, with the outermost half as likely as the others. The clamp
        // keeps the walk within two octaves of five notes.
        melody = std::clamp(melody + static_cast<int>(std::lround(noise.Next() * 2)), 0, 9);
        // Place 7 is the third note of the second octave: 4 + 12 = 16 semitones above the melody's
        // base.
        const double midi = root + 24 + kPentatonic[melody % 5] + 12 * (melody / 5);
        const double f = MidiFrequency(midi);
        if (lead == "bell") Bell(c, at, f, 0.5, 0.25, 0.4);
        else if (lead == "brass") Brass(c, at, f, step * 1.8, 2200, 0.18, 0.4);
        else Mallet(c, at, f, 0.35, 0.3, 0.4);
      }
    }
  }
  // Fold the tail onto the start and cut the loop.
  const int ch = pcm->channels;
  // This must come before the resize, which discards the tail, and before the level is measured,
  // since folding makes the start louder.
  for (size_t i = 0; i < tail * ch; ++i) pcm->samples[i] += pcm->samples[loop * ch + i];
  pcm->samples.resize(loop * ch);
  double sum = 0;
  for (float s : pcm->samples) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / std::max<size_t>(1, pcm->samples.size()));
  if (rms > 0) Scale(pcm, kMusicRms / rms);
  const double peak = Peak(*pcm);
  // Only ever turns down: a track whose peak is 1.78 after the RMS scaling is halved and ends at
  // an RMS of 0.1. There is no fade-out, as it would leave a gap at the loop point.
  if (peak > kMusicPeak) Scale(pcm, kMusicPeak / peak);
  return true;
}

}  // namespace

double NoteFrequency(const std::string& name) {
  static const int kLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kLetter[name[0] - 'A'];
  size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  // At least one digit and nothing but digits must follow, so "C#" and "C-1" are refused.
  if (pos >= name.size() || name.find_first_not_of("0123456789", pos) != std::string::npos) return 0;
  const int octave = std::atoi(name.c_str() + pos);
  // C4 gives note 60 and A4 gives 69, which is 440 Hz. A flat may cross the octave: Cb4 is 59, the
  // same as B3.
  return MidiFrequency(12.0 * (octave + 1) + semitone);
}

// The range check comes first because the voices divide by the rate and the canvas handles one or
// two channels. Unknown recipes are refused in Effect.
bool Synthesize(const SoundEntry& entry, Pcm* out, std::string* error) {
  out->rate = static_cast<int>(entry.Number("rate", 44100));
  out->channels = static_cast<int>(entry.Number("channels", entry.recipe == "music" ? 2 : 1));
  if (out->rate < 8000 || out->rate > 192000 || (out->channels != 1 && out->channels != 2)) {
    *error = "bad rate or channels";
    return false;
  }
  return entry.recipe == "music" ? Music(entry, out, error) : Effect(entry, out, error);
}
