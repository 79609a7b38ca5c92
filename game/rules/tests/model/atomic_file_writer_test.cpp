#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/foundation/tests/hostile_files.h"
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

// A save slot or the profiles file that the player made a link to another
// place was replaced by a plain file, and the file at that place kept the
// old bytes without a word. The file the link leads to is written now and
// the link stays; where that cannot be (a loop, a folder the player may not
// write), the write fails and says so, and nothing changes.
TEST(AtomicFileWriterTest, AWriteThroughALinkKeepsTheLinkOrFails) {
  TempFolder folder;
  const fs::path root = folder.Path();
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path kept = root / "kept";
  fs::create_directories(kept);
  {
    std::ofstream(kept / "slot") << "old";
  }
  chmod(kept.c_str(), 0555);
  const struct {
    const char* name;
    fs::path leads_to;
    fs::path written;  // empty: the write fails
    bool as_plain_user;
  } cases[] = {
      {"to a file elsewhere", elsewhere / "slot", elsewhere / "slot", false},
      {"round in a loop", root / "loop", fs::path(), false},
      {"into a folder that takes no file", kept / "slot", fs::path(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = root / "SAVE_01";
    fs::remove(link);
    fs::remove(root / "loop");
    ASSERT_EQ(symlink(c.leads_to.c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(link.c_str(), (root / "loop").c_str()), 0);
    if (!c.written.empty()) std::ofstream(c.written) << "old";
    bool ok = false;
    std::string error;
    std::async(std::launch::async, [&] {
      if (c.as_plain_user) {
        ASSERT_TRUE(ReadAsPlainUser());
      }
      ok = WriteFileAtomically(link.string(), "new", &error);
    }).get();
    EXPECT_EQ(ok, !c.written.empty()) << error;
    EXPECT_EQ(fs::is_symlink(link) ? fs::read_symlink(link) : "(a plain file)", c.leads_to) << "the link stays";
    if (ok) {
      EXPECT_EQ(ReadWholeFile(c.written), "new");
    } else {
      EXPECT_NE(error.find(c.leads_to.parent_path().string()), std::string::npos) << error;
    }
  }
  EXPECT_EQ(ReadWholeFile(kept / "slot"), "old");
  chmod(kept.c_str(), 0755);
}

}  // namespace
