#include "game/presentation/save_files.h"

#include <cstdio>

#include "engine/foundation/virtual_paths.h"
#include "game/rules/checkpoint_file.h"

std::string SaveSlotFileName(int slot) { return "SAVE_0" + std::to_string(slot); }

std::string UserFilePath(const std::string& name) {
  const TString folder = GetUserDataFolder();
  if (folder.IsEmpty()) return std::string();
  return std::string(folder.CStr()) + "/" + name;
}

bool IsUserFolderReadOnly() {
  const std::string probe = UserFilePath("~WRITABLE");
  if (probe.empty()) return false;
  // One left behind by a run that ended between the two steps goes first.
  std::remove(probe.c_str());
  std::FILE* file = std::fopen(probe.c_str(), "wx");
  if (file == nullptr) return true;
  std::fclose(file);
  std::remove(probe.c_str());
  return false;
}

void RemoveQuickSave() {
  const std::string path = UserFilePath(kQuickSaveFile);
  // The text form goes with it: left behind, it would show a game that is
  // no longer there.
  if (!path.empty()) CheckpointFile::RemoveOwnFiles(path);
}
