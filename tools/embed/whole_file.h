#pragma once
// Whole files as byte strings, for the build-time tools.
#include <fstream>
#include <string>

// False for what cannot be read as a file (missing, a folder, a read
// error). Read through istream::read, which turns the stream buffer's
// exceptions (a folder opens, then fails its first read) into the bad bit.
inline bool ReadWholeFile(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->clear();
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    out->append(block, static_cast<size_t>(in.gcount()));
  }
  return !in.bad();
}

// Replaces the file's contents; false when they could not all be written.
inline bool WriteWholeFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}
