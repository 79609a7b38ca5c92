#pragma once
// Reads a whole file of the user folder (a saved game, the profiles file),
// opened only when it is a regular file: a FIFO of that name would hold the
// open until someone wrote to it, a folder or a device holds no such file.
// The engine's reader of small outside files does the work; *bytes is empty
// unless kRead.
#include <cstddef>
#include <string>

#include "engine/platform/small_file_reader.h"

using UserFileRead = platform::SmallFileRead;

inline UserFileRead ReadUserFile(const std::string& path, size_t max_bytes, std::string* bytes) {
  return platform::ReadSmallFile(path, max_bytes, bytes);
}
