#pragma once
// The sound manifest: one line per generated file,
//   <target> <path> <seconds> <recipe> [key=value ...]
// target "asset" writes below the build's assets folder, "fixture" below the
// test fixtures folder. A line whose first word starts with "#" is a comment
// ("#" elsewhere is a sharp: "F#4").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SoundEntry {
  std::string target;  // "asset" or "fixture"
  std::string path;
  double seconds = 0;
  std::string recipe;
  std::map<std::string, std::string> params;
  int line = 0;

  std::string Param(const std::string& key, const std::string& fallback = "") const;
  double Number(const std::string& key, double fallback) const;
  // A comma-separated list.
  std::vector<std::string> List(const std::string& key) const;
  // FNV-1a of the path: the default noise seed and Ogg stream serial, so
  // that every file has its own and keeps it from build to build.
  uint32_t PathHash() const;
};

// The entries in file order; false with a message naming the line on a
// malformed line or a path given twice.
bool ReadManifest(const std::string& file, std::vector<SoundEntry>* entries, std::string* error);
