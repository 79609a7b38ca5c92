#pragma once
// The generator's one voice set: mallet tones (a sine with its 3rd and 5th
// partials, decaying) for the interface, filtered noise for dice, building
// and crowds, bell partials for money, saw tones through a low-pass for
// jingles and bass, and looping stereo music built from all of them.
// Everything is computed from the manifest entry alone: noise comes from a
// generator seeded by the entry, so the same entry gives the same samples.
#include <string>
#include <vector>

#include "tools/soundgen/manifest.h"

struct Pcm {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1

  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Renders the entry's recipe; false with a message for an unknown recipe or
// a bad parameter. The recipes "truncate" and "bytes" make no samples and are
// handled by the writer.
bool Synthesize(const SoundEntry& entry, Pcm* out, std::string* error);

// The frequency of a note name such as "C5", "F#3" or "Bb4"; 0 when it is
// not one.
double NoteFrequency(const std::string& name);
