#pragma once
// A fixture for the render tests: the generated fixtures folder registered
// under "fixtures/..." (fixtures/png_decoder/rgb8.png), aliases and memory
// files on top of it, a trace log in a private folder, and the file layer
// and settings put back afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <list>
#include <sstream>
#include <string>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/config.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"

inline constexpr const char* kFixturesFolder = KESTRANE_FIXTURES_DIR;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    ClearVirtualFiles();
    ClearConfig();
    SetLogFile(folder_.Path().c_str());
    ScanFolder(kFixturesFolder, "fixtures/");
  }
  void TearDown() override {
    SetLogFile(nullptr);
    ClearVirtualFiles();
    ClearConfig();
  }

  // The bytes of a generated fixture ("png_decoder/rgb8.png").
  static std::string FixtureBytes(const std::string& fixture) {
    std::ifstream in(std::string(kFixturesFolder) + "/" + fixture, std::ios::binary);
    EXPECT_TRUE(in.good()) << fixture;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Makes a virtual name open a generated fixture.
  static void Alias(const std::string& name, const std::string& fixture) {
    RegisterVirtualFile(name.c_str(), (std::string(kFixturesFolder) + "/" + fixture).c_str());
  }
  // Registers bytes under a virtual name for the rest of the test.
  void AddMemoryFile(const std::string& name, std::string bytes) {
    memory_files_.push_back(std::move(bytes));
    RegisterMemoryFile(name.c_str(), memory_files_.back().data(), memory_files_.back().size());
  }

  std::string LogText() const {
    std::ifstream in(folder_.Path() + "/" + kLogFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool LogContains(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  TempFolder folder_;

 private:
  std::list<std::string> memory_files_;  // the memory files' bytes; must not move
};
