#pragma once
// The user folder of a fuzz target, made once per process with a
// unique name: in memory (/dev/shm) where the system has it, else in the
// temporary folder. Slot 0 and the profiles are saved through synced
// writes, which on a busy disk cost far more than the rest of a run. Empty
// when no folder could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

inline std::string MakeFuzzUserFolder(const char* prefix) {
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  const std::filesystem::path root =
      std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path(error);
  std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}
