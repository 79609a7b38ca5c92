#pragma once
// The generated entity fixtures (KESTRANE_FIXTURES_DIR "/entity") under
// their names below it ("game_static/panel.png"), as the entities ask for
// them.
#include <filesystem>
#include <string>

#include "engine/foundation/virtual_paths.h"

inline void RegisterEntityFixtures() {
  const std::filesystem::path root = std::filesystem::path(KESTRANE_FIXTURES_DIR) / "entity";
  for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
    if (!file.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(file.path(), root).generic_string();
    RegisterVirtualFile(name.c_str(), file.path().string().c_str());
  }
}
