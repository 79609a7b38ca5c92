#pragma once
// Reads a whole small file that the engine does not write itself (the
// user's folder list, the machine id, an address file beside the program,
// the game's saves and profiles), opened only when it is a regular file and
// only up to a size that fits what the file is for. A FIFO of that name
// would hold the open until someone wrote to it; a link to a device such as
// /dev/zero, or a huge sparse file, would grow the reader without bound.
#include <cstddef>
#include <string>

namespace platform {

enum class SmallFileRead {
  kRead,
  kCannotOpen,  // missing or not readable: errno tells
  kNotRegular,  // a FIFO, a folder, a device (also through a link)
  kTooLarge,    // more than max_bytes: nothing read
  kCannotRead,
};

// On kRead, *bytes holds the whole file; otherwise it is left empty.
SmallFileRead ReadSmallFile(const std::string& path, size_t max_bytes, std::string* bytes);

// Why the read of path took nothing, to follow the file's name in a trace
// line ("is a FIFO, a folder or a device, not a regular file", "is a link
// that leads round in a loop"); error is the errno ReadSmallFile left.
// Empty when the file was read, or when nothing at all (not even a link)
// stands under the name.
std::string SmallFileRefusal(const std::string& path, SmallFileRead read, size_t max_bytes, int error);

}  // namespace platform
