#pragma once
// Shared by the sound tests: the synthesised test material, the hand-stepped
// engine time, a reference decoder, and the trace log in a private folder.
#include <gtest/gtest.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/sound/ogg_data_source.h"

// tools/soundgen writes the fixtures here (sounds.manifest, "fixture" lines).
inline std::string SoundFixture(const std::string& name) {
  return std::string(KESTRANE_BINARY_DIR) + "/sound_fixtures/" + name;
}

inline std::string BuildAssetsDir() { return std::string(KESTRANE_BINARY_DIR) + "/assets"; }

// Registers every file below root under prefix + its path (lower-cased, as
// the asset scan names files), so the file layer finds it by that name.
inline void RegisterFolder(const std::string& root, const std::string& prefix) {
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string name = prefix + fs::relative(entry.path(), root).generic_string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    RegisterVirtualFile(name.c_str(), entry.path().string().c_str());
  }
}

// The fixtures under their own names ("fx_1s.ogg"), with the Ogg builder.
inline void RegisterSoundFixtures() {
  RegisterOggBuilder();
  RegisterFolder(std::string(KESTRANE_BINARY_DIR) + "/sound_fixtures", "");
}

struct DecodedPcm {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
};

// The whole file through a plain vorbisfile loop: what every source must give.
inline DecodedPcm DecodeWithVorbisfile(const std::string& path) {
  DecodedPcm pcm;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  pcm.channels = ov_info(&vf, -1)->channels;
  pcm.rate = static_cast<int>(ov_info(&vf, -1)->rate);
  char buffer[8192];
  int link = 0;
  for (;;) {
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link);
    if (got == OV_HOLE) continue;
    if (got <= 0) break;
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    pcm.samples.insert(pcm.samples.end(), samples, samples + got / 2);
  }
  ov_clear(&vf);
  return pcm;
}

// The trace log written into a private folder for the length of a test.
class TraceLogCapture {
 public:
  TraceLogCapture() { SetLogFile(folder_.Path().c_str()); }
  ~TraceLogCapture() { SetLogFile(nullptr); }
  std::string Text() const {
    std::ifstream in(folder_.Path() + "/" + kLogFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

 private:
  TempFolder folder_;
};
