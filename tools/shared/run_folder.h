#pragma once
// A fresh folder of the tool's own inside a folder the user names, for the
// tools' --check runs: the named folder is made when missing and what it
// already holds is never touched; only the fresh folder is removed, with
// what the run wrote into it (and the named folder too when this made it
// and it is empty again).
#include <stdlib.h>

#include <filesystem>
#include <string>

class RunFolder {
 public:
  explicit RunFolder(const std::filesystem::path& parent) : parent_(parent) {
    std::error_code ec;
    made_parent_ = std::filesystem::create_directories(parent, ec);
    std::string pattern = (parent / "run-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    if (made_parent_) std::filesystem::remove(parent_, ec);  // only while empty
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path parent_;
  std::filesystem::path path_;
  bool made_parent_ = false;
};
