// kestrane-soundgen MANIFEST ASSETS_DIR FIXTURES_DIR
//     synthesises every sound of the manifest: "asset" lines below
//     ASSETS_DIR, "fixture" lines (test material) below FIXTURES_DIR
// kestrane-soundgen --list MANIFEST
//     prints the paths of the manifest's assets
// kestrane-soundgen --check MANIFEST SCRATCH
//     makes everything twice in a fresh folder inside SCRATCH (removed
//     afterwards; the rest of SCRATCH is left alone) and fails unless both
//     runs give the same bytes
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/shared/run_folder.h"
#include "tools/soundgen/manifest.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/vorbis_writer.h"

namespace fs = std::filesystem;

namespace {

// Lengths the game's sounds keep to: effects stay below the 2-s buffer, so
// they are decoded whole; music loops are long enough to stream.
constexpr double kEffectMinSeconds = 0.1;
constexpr double kEffectMaxSeconds = 1.9;
constexpr double kMusicMinSeconds = 30.0;
constexpr double kMusicMaxSeconds = 60.0;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The bytes of one entry, except a truncation (which needs its source's).
bool MakeBytes(const SoundEntry& entry, std::string* bytes, std::string* error) {
  if (entry.recipe == "bytes") {
    *bytes = entry.Param("text", "not_an_ogg_file");
    std::replace(bytes->begin(), bytes->end(), '_', ' ');
    bytes->push_back('\n');
    return true;
  }
  Pcm pcm;
  if (!Synthesize(entry, &pcm, error)) return false;
  const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
  if (entry.target == "asset") {
    const bool music = StartsWith(entry.path, "audio/music/");
    const double low = music ? kMusicMinSeconds : kEffectMinSeconds;
    const double high = music ? kMusicMaxSeconds : kEffectMaxSeconds;
    if (seconds < low - 1e-9 || seconds > high + 1e-9) {
      *error = "length " + std::to_string(seconds) + " s is outside " + std::to_string(low) + ".." +
               std::to_string(high);
      return false;
    }
  }
  const float quality = static_cast<float>(entry.Number("quality", pcm.channels == 2 ? 0.3 : 0.4));
  const uint32_t serial = static_cast<uint32_t>(entry.Number("serial", static_cast<double>(entry.PathHash())));
  return EncodeVorbis(pcm, quality, serial, bytes, error);
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Everything in memory, keyed by target and path.
bool MakeAll(const std::vector<SoundEntry>& entries, std::map<std::string, std::string>* made) {
  std::vector<std::string> bytes(entries.size());
  std::vector<std::string> errors(entries.size());
  // Longest first, so that the music does not end up last on one worker.
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].seconds > entries[b].seconds; });
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < order.size();) {
      const size_t i = order[k];
      if (entries[i].recipe != "truncate") MakeBytes(entries[i], &bytes[i], &errors[i]);
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();

  bool ok = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    const SoundEntry& entry = entries[i];
    if (entry.recipe == "truncate") {
      // A file cut short: the first part of another entry of the same target.
      auto source = made->find(entry.target + ":" + entry.Param("source"));
      if (source == made->end()) {
        errors[i] = "truncate needs an earlier source= entry";
      } else {
        const double keep = std::clamp(entry.Number("keep", 0.5), 0.0, 1.0);
        bytes[i] = source->second.substr(0, static_cast<size_t>(source->second.size() * keep));
      }
    }
    if (!errors[i].empty()) {
      std::fprintf(stderr, "soundgen: line %d (%s): %s\n", entry.line, entry.path.c_str(), errors[i].c_str());
      ok = false;
      continue;
    }
    (*made)[entry.target + ":" + entry.path] = std::move(bytes[i]);
  }
  return ok;
}

bool WriteAll(const std::vector<SoundEntry>& entries, const fs::path& assets, const fs::path& fixtures) {
  std::map<std::string, std::string> made;
  if (!MakeAll(entries, &made)) return false;
  bool ok = true;
  for (const SoundEntry& entry : entries) {
    const fs::path path = (entry.target == "asset" ? assets : fixtures) / entry.path;
    if (!WriteFile(path, made[entry.target + ":" + entry.path])) {
      std::fprintf(stderr, "soundgen: could not write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CheckReproducible(const std::vector<SoundEntry>& entries, const fs::path& scratch_parent) {
  const RunFolder run_folder(scratch_parent);
  const fs::path& scratch = run_folder.Path();
  if (scratch.empty()) {
    std::fprintf(stderr, "soundgen: cannot make a folder inside %s\n", scratch_parent.c_str());
    return 1;
  }
  for (const char* run : {"first", "second"})
    if (!WriteAll(entries, scratch / run / "assets", scratch / run / "fixtures")) return 1;
  int differing = 0;
  for (const SoundEntry& entry : entries) {
    const fs::path relative = fs::path(entry.target == "asset" ? "assets" : "fixtures") / entry.path;
    if (ReadBytes(scratch / "first" / relative) != ReadBytes(scratch / "second" / relative)) {
      std::fprintf(stderr, "soundgen: %s differs between two runs\n", entry.path.c_str());
      ++differing;
    }
  }
  std::printf("%zu generated sounds, %d differing\n", entries.size(), differing);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool list = argc == 3 && std::strcmp(argv[1], "--list") == 0;
  const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
  const bool write = argc == 4 && argv[1][0] != '-';
  if (!list && !check && !write) {
    std::fprintf(stderr,
                 "usage: kestrane-soundgen MANIFEST ASSETS_DIR FIXTURES_DIR | --list MANIFEST |"
                 " --check MANIFEST SCRATCH\n");
    return 2;
  }
  std::vector<SoundEntry> entries;
  std::string error;
  if (!ReadManifest(argv[write ? 1 : 2], &entries, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  if (list) {
    for (const SoundEntry& entry : entries)
      if (entry.target == "asset") std::printf("%s\n", entry.path.c_str());
    return 0;
  }
  if (check) return CheckReproducible(entries, argv[3]);
  return WriteAll(entries, argv[2], argv[3]) ? 0 : 1;
}
