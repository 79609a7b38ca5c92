#include "game/rules/atomic_file_writer.h"

#include <cstdio>

#include "engine/platform/file_system.h"

namespace {

bool Fail(std::string* error, const std::string& message, const std::string& temp) {
  platform::RemoveFile(temp);
  if (error) *error = message;
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temp = path + ".tmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return Fail(error, "cannot open " + temp + " for writing", temp);
  // The temporary takes the old file's place only whole, on the disk, and
  // with the old file's permissions.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = ok && platform::KeepPermissions(path, out) && platform::FlushToDisk(out);
  ok = (std::fclose(out) == 0) && ok;
  if (!ok) return Fail(error, "cannot write " + temp, temp);
  if (!platform::RenameFile(temp, path)) return Fail(error, "cannot replace " + path, temp);
  return true;
}
