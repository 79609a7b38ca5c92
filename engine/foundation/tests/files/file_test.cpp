// TFile and the file functions over disk files.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/platform/tests/support/child_process.h"
#include "file_test_support.h"

namespace files_test {
namespace {

class FileTest : public TempFolderTest {};

constexpr uid_t kNobody = 65534;

// Every fsync of the file layer, by the path of the file synced.
std::vector<std::string> g_synced;

}  // namespace
}  // namespace files_test

// The test executable links with --wrap=fsync.
extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
  char path[4096];
  ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  files_test::g_synced.push_back(n > 0 ? std::string(path, static_cast<size_t>(n)) : "?");
  return __real_fsync(fd);
}

namespace files_test {
namespace {

TEST_F(FileTest, WritingAUserFileMakesItsFoldersAndRegistersIt) {
  TFile* file = FileOpen("user:profiles/2024/One.txt", kFileWriteBinary);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FileWrite(file, "hello", 5), 5u);
  FileClose(file);
  EXPECT_EQ(ReadBytes(root_ / "user/profiles/2024/One.txt"), "hello");
  EXPECT_TRUE(FileExists("user:profiles/2024/one.txt"));
  TString name;
  ASSERT_TRUE(FindNextVirtualFile("user:", name, true));
  EXPECT_STREQ(name.CStr(), "user:profiles/2024/one.txt");
}

TEST_F(FileTest, FileExistsAsksTheDiskEveryTime) {
  WriteBytes(root_ / "user/gone.txt", "x");
  ASSERT_TRUE(FileExists("user:gone.txt"));
  fs::remove(root_ / "user/gone.txt");
  EXPECT_FALSE(FileExists("user:gone.txt"));
  EXPECT_EQ(FileOpen("user:gone.txt", kFileReadBinary), nullptr);
}

TEST_F(FileTest, AReadOnlyUserFileCanBeRead) {
  WriteBytes(root_ / "user/locked.txt", "x");
  chmod((root_ / "user/locked.txt").c_str(), 0444);
  // Root reads and writes every file, so the open runs as an ordinary user,
  // who may enter the test folder but not write the file.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  ChildProcess child = ChildProcess::Fork([&] {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 2;
    if (access((root_ / "user/locked.txt").c_str(), W_OK) == 0) return 2;
    TFile* file = FileOpen("user:locked.txt", kFileReadBinary);
    int byte = file ? FileGetc(file) : -1;
    FileClose(file);
    return byte == 'x' ? 0 : 1;
  });
  ASSERT_GT(child.Pid(), 0);
  const int status = child.WaitFor(std::chrono::seconds(10));
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the reading child ends";
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot run as a user without write access";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileTest, MissingFilesFailToOpenForReading) {
  EXPECT_EQ(FileOpen("user:missing.txt", kFileReadBinary), nullptr);
  EXPECT_FALSE(fs::exists(root_ / "user/missing.txt"));
  FileClose(nullptr);
  EXPECT_TRUE(FileError(nullptr));
  EXPECT_EQ(FileGetc(nullptr), -1);
  EXPECT_EQ(FileTell(nullptr), -1);
}

// A FIFO under a user file's name held the open until its other end was
// opened; a folder opened as an empty file. Both are refused at once.
TEST_F(FileTest, OnlyRegularFilesOpenAndNothingWaits) {
  ASSERT_EQ(mkfifo((root_ / "user/pipe.dat").c_str(), 0600), 0);
  fs::create_directories(root_ / "user/folder.dat");
  const struct {
    const char* name;
    int mode;
  } cases[] = {
      {"user:pipe.dat", kFileReadBinary},
      {"user:pipe.dat", kFileAppendBinary},
      {"user:folder.dat", kFileReadBinary},
      {"user:folder.dat", kFileAppendText},
  };
  for (const auto& c : cases) {
    auto opened = std::async(std::launch::async, [&c] { return FileOpen(c.name, c.mode); });
    const bool in_time = opened.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    if (!in_time) {
      // Both ends at once let a hanging open of either kind go on.
      const int both = open((root_ / "user/pipe.dat").c_str(), O_RDWR | O_NONBLOCK);
      if (both >= 0) close(both);
    }
    TFile* file = opened.get();
    EXPECT_TRUE(in_time) << c.name << " mode " << c.mode;
    EXPECT_EQ(file, nullptr) << c.name << " mode " << c.mode;
    FileClose(file);
  }
}

TEST_F(FileTest, GetcUngetcEofAndPositions) {
  WriteBytes(root_ / "user/abc.txt", "abc");
  TFile* file = FileOpen("user:abc.txt", kFileReadBinary);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(FileError(file));
  EXPECT_EQ(file->Size(), 3);
  EXPECT_EQ(FileGetc(file), 'a');
  FileUngetc(file);
  EXPECT_EQ(FileGetc(file), 'a');
  FileUngetc(file);
  FileUngetc(file);  // a second unget without a read does nothing
  EXPECT_EQ(FileGetc(file), 'a');
  EXPECT_EQ(FileTell(file), 1);
  FileSeek(file, -1, kSeekEnd);
  EXPECT_EQ(FileGetc(file), 'c');
  EXPECT_FALSE(FileEof(file));
  EXPECT_EQ(FileGetc(file), -1);
  EXPECT_TRUE(FileEof(file));
  EXPECT_EQ(FileGetc(file), -1);
  FileSeek(file, 1, kSeekStart);
  char buffer[8];
  EXPECT_EQ(FileRead(file, buffer, 8), 2u);
  FileClose(file);
}

TEST_F(FileTest, AnEmptyHandleAnswersSafely) {
  TFile file;
  char buffer[4];
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(file.Tell(), -1);
  EXPECT_EQ(file.Read(buffer, 4), 0u);
  EXPECT_EQ(file.Write(buffer, 4), 0u);
  EXPECT_TRUE(file.Eof());
  file.Seek(1, kSeekStart);
  file.Unget();
}

TEST_F(FileTest, AReplacedFileAppearsWholeOnlyWhenClosed) {
  WriteBytes(root_ / "user/save.txt", "old");
  TFile* file = FileOpen("user:save.txt", kFileWriteBinary);
  ASSERT_NE(file, nullptr);
  FileWrite(file, "new content", 11);
  EXPECT_EQ(ReadBytes(root_ / "user/save.txt"), "old");
  FileClose(file);
  EXPECT_EQ(ReadBytes(root_ / "user/save.txt"), "new content");
  // No temporary file is left behind.
  int entries = 0;
  for (auto& entry : fs::directory_iterator(root_ / "user")) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(FileTest, AReplacementReachesTheDiskBeforeItsRenameAndKeepsThePermissions) {
  const fs::path save = fs::canonical(root_) / "user/save.txt";
  WriteBytes(save, "old");
  chmod(save.c_str(), 0640);
  g_synced.clear();
  TFile* file = FileOpen("user:save.txt", kFileWriteBinary);
  ASSERT_NE(file, nullptr);
  FileWrite(file, "new", 3);
  FileClose(file);
  EXPECT_EQ(ReadBytes(save), "new");
  struct stat st {};
  ASSERT_EQ(stat(save.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Synced under its temporary name, that is before the rename.
  ASSERT_EQ(g_synced.size(), 1u);
  EXPECT_EQ(g_synced[0].rfind(save.string() + ".tmp~", 0), 0u) << g_synced[0];
}

// The replacement holds the new bytes before it takes the old file's place:
// no one else may read them meanwhile, whatever the final bits; a new file
// ends with the bits any new file gets under the process's umask.
TEST_F(FileTest, AReplacementIsPrivateWhileWrittenAndANewFileGetsTheUsualBits) {
  const mode_t old_mask = umask(027);
  struct Case { const char* name; int existing_mode; unsigned final_mode; };
  for (const Case& c : {Case{"kept.txt", 0644, 0644u}, Case{"secret.txt", 0600, 0600u},
                        Case{"new.txt", -1, 0640u}}) {
    const fs::path target = fs::canonical(root_) / "user" / c.name;
    if (c.existing_mode >= 0) {
      WriteBytes(target, "old");
      chmod(target.c_str(), static_cast<mode_t>(c.existing_mode));
    }
    TFile* file = FileOpen((std::string("user:") + c.name).c_str(), kFileWriteBinary);
    ASSERT_NE(file, nullptr) << c.name;
    FileWrite(file, "new", 3);
    int replacements = 0;
    for (auto& entry : fs::directory_iterator(root_ / "user")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(std::string(c.name) + ".tmp~", 0) != 0) continue;
      ++replacements;
      struct stat st {};
      ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
    }
    EXPECT_EQ(replacements, 1) << c.name;
    FileClose(file);
    EXPECT_EQ(ReadBytes(target), "new") << c.name;
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.final_mode) << c.name;
  }
  umask(old_mask);
}

// A link the user put under a file's name was replaced by a plain file at
// the first write, and the file it led to kept the old bytes. The write now
// goes where the links lead and the link stays; a link that leads round in
// a loop fails the write and stays as it was.
TEST_F(FileTest, AWriteThroughALinkReplacesTheFileItLeadsTo) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  const struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it leads to
    const char* written;                                      // empty: the write fails
  } cases[] = {
      {"absolute", {{"user/a.dat", (elsewhere / "a.dat").string()}}, "elsewhere/a.dat"},
      {"relative", {{"user/b.dat", "../elsewhere/b.dat"}}, "elsewhere/b.dat"},
      {"two links", {{"user/c.dat", "c2.dat"}, {"user/c2.dat", (elsewhere / "c.dat").string()}}, "elsewhere/c.dat"},
      {"to nothing yet", {{"user/d.dat", "../elsewhere/new.dat"}}, "elsewhere/new.dat"},
      {"loop", {{"user/e.dat", "e2.dat"}, {"user/e2.dat", "e.dat"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) ASSERT_EQ(symlink(target.c_str(), (root_ / link).c_str()), 0);
    const fs::path written = root_ / c.written;
    if (*c.written && std::string(c.name) != "to nothing yet") WriteBytes(written, "old");
    const std::string name = "user:" + fs::path(c.links[0].first).filename().string();
    for (int mode : {kFileWriteBinary, kFileWriteOwnerOnly}) {
      TFile* file = FileOpen(name.c_str(), mode);
      ASSERT_EQ(file != nullptr, *c.written != 0) << mode;
      if (!file) continue;
      FileWrite(file, "new", 3);
      FileClose(file);
      EXPECT_EQ(ReadBytes(written), "new") << mode;
    }
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(root_ / link)) << link;
      EXPECT_EQ(fs::read_symlink(root_ / link), target) << link;
    }
  }
  for (const fs::path& folder : {root_ / "user", elsewhere}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().string().find(".tmp~"), std::string::npos) << "left behind: " << entry.path();
    }
  }
}

TEST_F(FileTest, AppendingWritesInPlace) {
  WriteBytes(root_ / "user/log.txt", "one ");
  TFile* file = FileOpen("user:log.txt", kFileAppendBinary);
  ASSERT_NE(file, nullptr);
  FileWrite(file, "two", 3);
  FileClose(file);
  EXPECT_EQ(ReadBytes(root_ / "user/log.txt"), "one two");
}

TEST_F(FileTest, ReopeningAHandleClosesTheFirstFile) {
  WriteBytes(root_ / "user/a.txt", "a");
  WriteBytes(root_ / "user/b.txt", "b");
  TFile file;
  ASSERT_TRUE(file.Open("user:a.txt", kFileReadBinary));
  ASSERT_TRUE(file.Open("user:b.txt", kFileReadBinary));
  char c = 0;
  file.Read(&c, 1);
  EXPECT_EQ(c, 'b');
  EXPECT_FALSE(file.Open("user:none.txt", kFileReadBinary));
  EXPECT_FALSE(file.IsOpen());
}

}  // namespace
}  // namespace files_test
