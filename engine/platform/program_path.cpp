/*
 * Resolves the executable's link in /proc and cuts the folder from it, keeping the slash so a file
 * name can follow directly.
 */
#include "engine/platform/program_path.h"

#include <climits>
#include <cstdlib>

std::string ProgramPath() {
  char resolved[PATH_MAX];
  if (!realpath("/proc/self/exe", resolved)) return std::string();
  return resolved;
}

std::string ProgramFolder() {
  std::string path = ProgramPath();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}
