/*
 * Passes the read to the platform's small-file reader and turns each of its results into the
 * UserFileRead of the same name.
 */
#include "game/rules/user_file_reader.h"

#include "engine/platform/small_file_reader.h"

UserFileRead ReadUserFile(const std::string& path, size_t max_bytes, std::string* bytes) {
  switch (platform::ReadSmallFile(path, max_bytes, bytes)) {
    case platform::SmallFileRead::kRead: return UserFileRead::kRead;
    case platform::SmallFileRead::kCannotOpen: return UserFileRead::kCannotOpen;
    case platform::SmallFileRead::kNotRegular: return UserFileRead::kNotRegular;
    case platform::SmallFileRead::kTooLarge: return UserFileRead::kTooLarge;
    // Leaves the switch for the final return, which also covers a value outside the listed cases.
    case platform::SmallFileRead::kCannotRead: break;
  }
  return UserFileRead::kCannotRead;
}
