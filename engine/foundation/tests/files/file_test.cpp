// TFile and the file functions over disk files.
#include <sys/stat.h>
#include <unistd.h>

#include "engine/foundation/file.h"
#include "file_test_support.h"

namespace files_test {
namespace {

class FileTest : public TempFolderTest {};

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
  if (geteuid() == 0) GTEST_SKIP() << "root reads and writes everything";
  WriteBytes(root_ / "user/locked.txt", "x");
  chmod((root_ / "user/locked.txt").c_str(), 0444);
  TFile* file = FileOpen("user:locked.txt", kFileReadBinary);
  EXPECT_NE(file, nullptr);
  FileClose(file);
}

TEST_F(FileTest, MissingFilesFailToOpenForReading) {
  EXPECT_EQ(FileOpen("user:missing.txt", kFileReadBinary), nullptr);
  EXPECT_FALSE(fs::exists(root_ / "user/missing.txt"));
  FileClose(nullptr);
  EXPECT_TRUE(FileError(nullptr));
  EXPECT_EQ(FileGetc(nullptr), -1);
  EXPECT_EQ(FileTell(nullptr), -1);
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
