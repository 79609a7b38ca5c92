// The start-up asset scan.
#include "engine/foundation/file.h"
#include "file_test_support.h"
#include "pack_builder.h"

namespace files_test {
namespace {

class AssetScanTest : public TempFolderTest {
 protected:
  std::string Target(const char* name) { return ResolvePath(name, true).CStr(); }
  std::string Read(const char* name) {
    std::string out;
    return ReadWholeFile(name, &out, 1 << 20) ? out : "<closed>";
  }
};

TEST_F(AssetScanTest, RegistersEveryFileUnderItsPathBelowAssets) {
  WriteBytes(root_ / "assets/Scripts/MainLoop.lua", "loop");
  WriteBytes(root_ / "assets/top.txt", "top");
  WriteBytes(root_ / "assets/a/b/c/deep.txt", "deep");
  WriteBytes(root_ / "assets/.svn/entries", "svn");
  ScanAssets();
  // The key is lower-case; the target keeps the real case of the file.
  EXPECT_EQ(Target("scripts/mainloop.lua"), "assets/Scripts/MainLoop.lua");
  EXPECT_EQ(Read("Scripts/MainLoop.lua"), "loop");
  EXPECT_EQ(Read("top.txt"), "top");
  EXPECT_EQ(Read("a/b/c/deep.txt"), "deep");
  EXPECT_EQ(Target(".svn/entries"), "");
}

TEST_F(AssetScanTest, LooseFilesWinOverPackEntries) {
  WriteBytes(root_ / "assets/x.png", "loose");
  WriteBytes(root_ / "assets/p.qmp", BuildPack({{"x.png", "packed"}, {"y.png", "only packed"}}));
  ScanAssets();
  EXPECT_EQ(Read("x.png"), "loose");
  EXPECT_EQ(Read("y.png"), "only packed");
}

TEST_F(AssetScanTest, TheExclusionFileHidesNamesButNotPackEntries) {
  WriteBytes(root_ / "assets/secret.txt", "s");
  WriteBytes(root_ / "assets/hidden/inside.txt", "i");
  WriteBytes(root_ / "assets/shown.txt", "v");
  WriteBytes(root_ / "assets/p.qmp", BuildPack({{"packed.txt", "p"}}));
  WriteBytes(root_ / "final.txt", "SECRET.txt\nhidden\r\npacked.txt\n");
  ScanAssets();
  EXPECT_EQ(Target("secret.txt"), "");
  EXPECT_EQ(Target("hidden/inside.txt"), "");
  EXPECT_EQ(Read("shown.txt"), "v");
  // Registered by the pack: a registered name is never checked again.
  EXPECT_EQ(Read("packed.txt"), "p");
}

TEST_F(AssetScanTest, FirstPeekReadsItsOwnExclusionFile) {
  WriteBytes(root_ / "assets/a.txt", "a");
  WriteBytes(root_ / "assets/b.txt", "b");
  WriteBytes(root_ / "final.txt", "a.txt");
  WriteBytes(root_ / "firstpeek.txt", "b.txt");
  SetFirstPeekExclusion(true);
  ScanAssets();
  EXPECT_NE(Target("a.txt"), "");
  EXPECT_EQ(Target("b.txt"), "");
}

TEST_F(AssetScanTest, AnOversizedExclusionFileIsIgnored) {
  WriteBytes(root_ / "assets/a.txt", "a");
  std::string text = "a.txt";
  text.resize(kMaxExclusionFileSize, ' ');
  WriteBytes(root_ / "final.txt", text);
  ScanAssets();
  EXPECT_NE(Target("a.txt"), "");
}

TEST_F(AssetScanTest, DataFoldersAreScannedUnderTheirPrefixes) {
  WriteBytes(root_ / "user/Strings_Extra.XML", "u");
  WriteBytes(root_ / "user/sub/hiscore.dat", "h");
  WriteBytes(root_ / "common/shared.txt", "c");
  ScanAssets();
  EXPECT_EQ(Target("user:strings_extra.xml"), User() + "/Strings_Extra.XML");
  EXPECT_EQ(Read("user:sub/hiscore.dat"), "h");
  EXPECT_EQ(Read("common:shared.txt"), "c");
  std::vector<std::string> names;
  TString name;
  while (FindNextVirtualFile("user:", name, false)) names.push_back(name.CStr());
  EXPECT_EQ(names, std::vector<std::string>({"user:strings_extra.xml"}));
}

TEST_F(AssetScanTest, EmbeddedRunsScanOnlyTheAssets) {
  WriteBytes(root_ / "user/u.txt", "u");
  SetConfig("activex", "1");
  ScanAssets();
  TString name;
  EXPECT_FALSE(FindNextVirtualFile("user:", name, true));
  // Still reachable by name.
  EXPECT_EQ(Read("user:u.txt"), "u");
}

void RegisterBuiltIn() {
  static const char kImage[] = "built-in";
  RegisterMemoryFile("__systemcursor__.png", kImage, 8);
  RegisterMemoryFile("builtin.txt", kImage, 8);
}

TEST_F(AssetScanTest, RealAssetsReplaceBuiltInFiles) {
  WriteBytes(root_ / "assets/__systemcursor__.png", "real");
  SetBuiltInFilesRegistrar(RegisterBuiltIn);
  ScanAssets();
  EXPECT_EQ(Read("__systemcursor__.png"), "real");
  EXPECT_EQ(Read("builtin.txt"), "built-in");
}

TEST_F(AssetScanTest, LinkedFoldersAreScannedOnceAndLoopsEnd) {
  WriteBytes(root_ / "assets/top.txt", "t");
  WriteBytes(root_ / "assets/loop/file.txt", "f");
  // Two links to the folder itself branch at every level, were they followed.
  fs::create_directory_symlink(".", root_ / "assets/self");
  fs::create_directory_symlink(".", root_ / "assets/same");
  fs::create_directory_symlink(root_ / "assets/loop", root_ / "assets/loop/again");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "assets/linked");
  WriteBytes(root_ / "elsewhere/outside.txt", "o");
  ScanAssets();
  EXPECT_EQ(Read("top.txt"), "t");
  EXPECT_EQ(Read("loop/file.txt"), "f");
  EXPECT_EQ(Read("linked/outside.txt"), "o");
  for (const char* again : {"self/top.txt", "same/top.txt", "self/loop/file.txt",
                            "loop/again/file.txt"}) {
    EXPECT_EQ(Target(again), "") << again;
  }
}

}  // namespace
}  // namespace files_test
