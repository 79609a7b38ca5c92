#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/foundation/tests/temp_folder.h"
#include "game/rules/atomic_file_writer.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A crash between writing the replacement and renaming it leaves it behind,
// even read-only: the next save still goes through, and leaves nothing.
TEST(AtomicFileWriterTest, AReplacementLeftByACrashDoesNotStopTheNextWrite) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const fs::path target = fs::path(folder.Path()) / "slot0";
  {
    std::ofstream stale(target.string() + ".tmp", std::ios::binary);
    stale << "half a save";
  }
  chmod((target.string() + ".tmp").c_str(), 0400);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "whole save", &error)) << error;
  EXPECT_EQ(ReadWholeFile(target), "whole save");
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

}  // namespace
