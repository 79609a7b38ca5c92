#pragma once
// Optional modules (the collation module, game-state plug-ins) are shared
// objects loaded from the program's own folder only: never from the user or
// common folders, never through the library search path, and only with the
// exact ".so" suffix, so that nothing a user can drop elsewhere is run.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/program_path.h"

class TPlatformModule {
 public:
  // Loads <ProgramFolder()>/<file_name>. Null when the name is not a plain
  // file name ending in ".so", when the file is absent or fails to load.
  static std::unique_ptr<TPlatformModule> LoadFromProgramFolder(const std::string& file_name);
  // The same from an explicit folder; the engine itself passes the program
  // folder, tests a temporary one.
  static std::unique_ptr<TPlatformModule> LoadFromFolder(const std::string& folder,
                                                         const std::string& file_name);

  ~TPlatformModule();
  TPlatformModule(const TPlatformModule&) = delete;
  TPlatformModule& operator=(const TPlatformModule&) = delete;

  // Why the calling thread's last load found a file under the name and
  // still loaded nothing (not a regular file, unreadable, refused by the
  // loader), for the trace log; empty when it loaded or found no file.
  static const std::string& LastRefusal();

  // The address of an exported symbol, or null.
  void* FindSymbol(const char* name) const;

 private:
  explicit TPlatformModule(void* handle) : handle_(handle) {}
  void* handle_;
};

// The names in folder that end exactly in suffix (".qmmod.so":
// "x.qmmod.so.bak" is no module), in byte order, so that plug-ins load in
// the same order on every machine. Whatever stands under such a name is
// listed, a folder too: its load is refused with a reason for the log.
std::vector<std::string> ListModules(const std::string& folder, const std::string& suffix);
