#include "game/presentation/save_files.h"

#include "engine/foundation/virtual_paths.h"
#include "engine/platform/file_system.h"
#include "game/rules/checkpoint_file.h"

std::string SaveSlotFileName(int slot) { return "SAVE_0" + std::to_string(slot); }

std::string UserFilePath(const std::string& name) {
  const TString folder = GetUserDataFolder();
  if (folder.IsEmpty()) return std::string();
  return std::string(folder.CStr()) + "/" + name;
}

bool IsUserFolderReadOnly() {
  const TString folder = GetUserDataFolder();
  return !folder.IsEmpty() && platform::FolderRefusesNewFiles(folder.CStr());
}

void RemoveQuickSave() {
  const std::string path = UserFilePath(kQuickSaveFile);
  // The text form goes with it: left behind, it would show a game that is
  // no longer there.
  if (!path.empty()) CheckpointFile::RemoveOwnFiles(path);
}
