// The start-up asset scan.
#include "engine/foundation/file.h"
#include "engine/foundation/tests/hostile_files.h"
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

// The exclusion file lies in the folder the program works in, which the
// command line may name: a FIFO there held the start for good, and a link
// to /dev/zero was read until the limit. Whatever stands under the name,
// the scan goes on at once, says why it excludes nothing, and excludes it.
TEST_F(AssetScanTest, AnExclusionFileThatIsNoSmallFileIsPassedOverAndSaid) {
  WriteBytes(root_ / "assets/a.txt", "a");
  StartLog();
  for (const bool first_peek : {false, true}) {
    const std::string name = first_peek ? kFirstPeekExclusionFileName : kExclusionFileName;
    for (HostileFile kind : AllHostileOutsideFiles()) {
      SCOPED_TRACE(name + " is " + HostileFileName(kind));
      const std::string path = (root_ / name).string();
      ASSERT_TRUE(MakeHostileFile(path, kind, "a.txt\n"));
      ClearVirtualFiles();
      ClearExclusionList();
      SetFirstPeekExclusion(first_peek);
      const size_t logged = Log().size();
      EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
        ASSERT_TRUE(ReadAsPlainUser());
        ScanAssets();
      }));
      EXPECT_NE(Target("a.txt"), "");
      const std::string log = Log().substr(logged);
      EXPECT_NE(log.find("Asset scan: " + name + " " + SaidOfOutsideFile(kind)), std::string::npos) << log;
      EXPECT_NE(log.find("; no names are excluded"), std::string::npos) << log;
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  }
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

// A link in a data folder to a large folder elsewhere ("x -> /") had the
// start list the whole disk. Links that stay inside the data folder are
// followed; one that leads out is not, with a trace line. The program's own
// assets may still link where their installer put them (below).
TEST_F(AssetScanTest, NoLinkOutOfADataFolderIsFollowed) {
  WriteBytes(root_ / "common/inner/kept.txt", "k");
  WriteBytes(root_ / "elsewhere/deep/outside.txt", "o");
  fs::create_directory_symlink(root_ / "common/inner", root_ / "common/again");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "common/x");
  fs::create_directory_symlink("../elsewhere/deep", root_ / "user/y");
  const auto scanned = [] {
    std::vector<std::string> names;
    TString name;
    for (const char* folder : {"user:", "common:"}) {
      name = TString();
      while (FindNextVirtualFile(folder, name, true)) names.push_back(name.CStr());
    }
    return names;
  };
  StartLog();
  ScanAssets();
  // Under either name of the folder inside, whichever the listing gives first.
  const std::vector<std::string> names = scanned();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0] == "common:inner/kept.txt" || names[0] == "common:again/kept.txt") << names[0];
  EXPECT_NE(Log().find("Asset scan: " + Common() + "/x leads out of " + fs::canonical(root_ / "common").string() +
                       "; not scanned"),
            std::string::npos)
      << Log();
  EXPECT_NE(Log().find(User() + "/y leads out of"), std::string::npos) << Log();

  // A data folder that is itself a link is held inside where it leads.
  fs::remove_all(root_ / "user");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "user");
  ClearVirtualFiles();
  ScanAssets();
  EXPECT_EQ(scanned(), std::vector<std::string>({"user:deep/outside.txt", names[0]}));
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
