#pragma once
// A fresh private folder under the system's temporary folder, removed with
// its contents when the test ends. Shared by the engine's test suites; the
// path is empty when the folder could not be made.
#include <stdlib.h>

#include <filesystem>
#include <string>

class TempFolder {
 public:
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  // Under another folder (one in memory, for files written often).
  explicit TempFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "kestrane-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
