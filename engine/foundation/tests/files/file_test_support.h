#pragma once
// A temporary folder made current for one test, with the file layer's
// process-wide state reset around it, and small helpers to lay files down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/config.h"
#include "engine/foundation/pack_file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"

namespace files_test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void ResetFileLayer() {
  ClearVirtualFiles();
  ClearExclusionList();
  ClearPackList();
  SetDataFolders(TString(), TString(), TString());
  SetBuiltInFilesRegistrar(nullptr);
  SetFirstPeekExclusion(false);
  ClearConfig();
  SetLogFile(nullptr);
}

// Each test runs in a fresh folder of its own, which is current while it
// runs; "user", "common" and "desktop" below it are the data folders.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    ASSERT_FALSE(folder_.Path().empty());
    root_ = folder_.Path();
    fs::current_path(root_);
    ResetFileLayer();
    fs::create_directories(root_ / "user");
    fs::create_directories(root_ / "common");
    fs::create_directories(root_ / "desktop");
    SetDataFolders(User().c_str(), Common().c_str(), Desktop().c_str());
  }

  void TearDown() override {
    ResetFileLayer();
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
  }

  std::string User() const { return (root_ / "user").string(); }
  std::string Common() const { return (root_ / "common").string(); }
  std::string Desktop() const { return (root_ / "desktop").string(); }

  // Turns the trace log on in the test folder; Log() reads it back.
  void StartLog() { SetLogFile(root_.string().c_str()); }
  std::string Log() const { return ReadBytes(root_ / "logfile.txt"); }

  TempFolder folder_;
  fs::path root_;
  fs::path previous_;
};

}  // namespace files_test
