#include "game/rules/user_file_reader.h"

#include <cerrno>
#include <cstdio>

#include "engine/platform/file_system.h"

UserFileRead ReadUserFile(const std::string& path, size_t max_bytes, std::string* bytes) {
  std::FILE* in = platform::OpenRegularFile(path, "rb");
  if (!in) return errno == EINVAL ? UserFileRead::kNotRegular : UserFileRead::kCannotOpen;
  UserFileRead result = UserFileRead::kCannotRead;
  const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
  if (size >= 0 && static_cast<unsigned long>(size) > max_bytes) {
    result = UserFileRead::kTooLarge;
  } else if (size >= 0) {
    std::rewind(in);
    bytes->assign(static_cast<size_t>(size), '\0');
    if (std::fread(bytes->data(), 1, bytes->size(), in) == bytes->size()) result = UserFileRead::kRead;
  }
  std::fclose(in);
  return result;
}
