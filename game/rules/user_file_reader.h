#pragma once
// Reads a whole file of the user folder (a saved game, the profiles file),
// opened only when it is a regular file: a FIFO of that name would hold the
// open until someone wrote to it, a folder or a device holds no such file.
// The engine's reader of small outside files does the work
// (engine/platform/small_file_reader.h); *bytes is empty unless kRead.
#include <cstddef>
#include <string>

enum class UserFileRead {
  kRead,
  kCannotOpen,     // missing or not readable: errno tells
  kNotRegular,     // a FIFO, a folder, a device (also through a link)
  kTooLarge,       // more than max_bytes: nothing read
  kCannotRead,
};

UserFileRead ReadUserFile(const std::string& path, size_t max_bytes, std::string* bytes);
