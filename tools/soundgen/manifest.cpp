/*
 * Parses the manifest into a list of entries and reads their key=value words on request.
 * ReadManifest keeps each value as text and stops at the first bad line; the accessors convert at
 * the call, so the recipe that uses a parameter also picks its type and its default.
 */
#include "tools/soundgen/manifest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

std::string SoundEntry::Param(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

double SoundEntry::Number(const std::string& key, double fallback) const {
  auto it = params.find(key);
  // The fallback serves a missing key only; a key given with empty text reads as 0.
  return it == params.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

std::vector<std::string> SoundEntry::List(const std::string& key) const {
  std::vector<std::string> items;
  std::stringstream in(Param(key));
  std::string item;
  // Empty items are dropped: "C4,,E4" gives two items and a missing key gives none.
  while (std::getline(in, item, ','))
    if (!item.empty()) items.push_back(item);
  return items;
}

uint32_t SoundEntry::PathHash() const {
  uint32_t hash = 2166136261u;
  // The unsigned type keeps bytes above 127 from being sign-extended before the xor, so the hash
  // does not depend on the platform's char.
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

bool ReadManifest(const std::string& file, std::vector<SoundEntry>* entries, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read " + file;
    return false;
  }
  std::set<std::string> seen;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    SoundEntry entry;
    std::string seconds;
    // Blank lines are skipped as well, but still counted, so messages keep the file's own
    // numbering.
    if (!(words >> entry.target) || entry.target[0] == '#') continue;
    entry.line = line;
    if (!(words >> entry.path >> seconds >> entry.recipe) || (entry.target != "asset" && entry.target != "fixture")) {
      *error = file + ":" + std::to_string(line) + ": expected <asset|fixture> <path> <seconds> <recipe>";
      return false;
    }
    char* end = nullptr;
    entry.seconds = std::strtod(seconds.c_str(), &end);
    // The whole word has to be a number: "1.5s" is refused.
    if (*end != '\0' || entry.seconds < 0) {
      *error = file + ":" + std::to_string(line) + ": bad length " + seconds;
      return false;
    }
    for (std::string word; words >> word;) {
      const size_t eq = word.find('=');
      if (eq == std::string::npos || eq == 0) {
        *error = file + ":" + std::to_string(line) + ": expected key=value, got " + word;
        return false;
      }
      // Only the first "=" splits, and a repeated key keeps its last value.
      entry.params[word.substr(0, eq)] = word.substr(eq + 1);
    }
    if (!seen.insert(entry.target + ":" + entry.path).second) {
      *error = file + ":" + std::to_string(line) + ": " + entry.path + " given twice";
      return false;
    }
    entries->push_back(std::move(entry));
  }
  return true;
}
