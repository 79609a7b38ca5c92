// Resolving virtual names, the exclusion list and enumeration.
#include <unistd.h>

#include "engine/foundation/file.h"
#include "file_test_support.h"

namespace files_test {
namespace {

// Resolves virtual names against registered names, data folders, real paths and the exclusion
// list, and compares the path, or the empty string that stands for a refusal. The registered names
// and the exclusion set are state that the calls share and change: a lookup can itself register a
// name, so the order of lines within a test is part of what it checks. Relative results such as
// "user/ok.txt" name the files written under root_, which must therefore be the working folder.
class VirtualPathsTest : public TempFolderTest {};

std::string Resolve(const char* name, bool reading) {
  return ResolvePath(name, reading).CStr();
}

TEST_F(VirtualPathsTest, RegisteredNamesIgnoreCaseAndTheAssetsPrefix) {
  RegisterVirtualFile("scripts/mainloop.lua", "assets/Scripts/MainLoop.lua");
  for (const char* name : {"Scripts/MainLoop.LUA", "scripts/mainloop.lua",
                           "assets/scripts/mainloop.lua", "ASSETS\\scripts/mainloop.lua"}) {
    EXPECT_EQ(Resolve(name, true), "assets/Scripts/MainLoop.lua") << name;
  }
  // A backslash is taken for a slash only right after the assets prefix; inside the name it makes
  // a different key.
  EXPECT_EQ(Resolve("scripts\\mainloop.lua", true), "");
  EXPECT_EQ(Resolve("unknown.txt", true), "");
}

TEST_F(VirtualPathsTest, DataFolderNamesKeepTheirCaseAndAreRemembered) {
  WriteBytes(root_ / "user/Saves/Game One.txt", "x");
  std::string path = User() + "/Saves/Game One.txt";
  // Has to come before the lower-case lookup: where the disk tells case apart, only the exact
  // spelling reaches the file, and this hit adds the key.
  EXPECT_EQ(Resolve("user:Saves/Game One.txt", true), path);
  // Remembered under the lower-case key: any case finds it now.
  EXPECT_EQ(Resolve("USER:saves/game one.txt", true), path);
  TString name;
  // The walk hands back the stored key, so the spelling used on disk is lost; the name is for
  // resolving again, not for opening directly.
  ASSERT_TRUE(FindNextVirtualFile("user:", name, true));
  EXPECT_STREQ(name.CStr(), "user:saves/game one.txt");
}

TEST_F(VirtualPathsTest, ReadingAMissingDataFileRegistersNothing) {
  EXPECT_EQ(Resolve("user:nothing.txt", true), "");
  TString name;
  EXPECT_FALSE(FindNextVirtualFile("user:", name, true));
  // For writing, a file that does not exist yet still gets its path, or no new file could be made.
  EXPECT_EQ(Resolve("user:nothing.txt", false), User() + "/nothing.txt");
  EXPECT_EQ(Resolve("common:c.txt", false), Common() + "/c.txt");
  EXPECT_EQ(Resolve("desktop:d.txt", false), Desktop() + "/d.txt");
}

TEST_F(VirtualPathsTest, NamesCannotLeaveTheirFolder) {
  // Real files stand at the targets, so that a name that climbs out would find one: from the user
  // folder, "a/../../secret.txt" goes into a, up twice and lands here.
  WriteBytes(root_ / "secret.txt", "s");
  WriteBytes(root_ / "user/ok.txt", "o");
  const char* refused[] = {
      "user:../secret.txt", "user:a/../../secret.txt", "user:/etc/passwd", "user:..",
      "common:../secret.txt", "desktop:x/../../secret.txt", "user:", "::/etc/passwd",
      "::../secret.txt", "::user/../../secret.txt", "::",
  };
  for (const char* name : refused) {
    EXPECT_EQ(Resolve(name, true), "") << name;
    // Writing is asked too, since that lookup does not need the file to exist and could otherwise
    // hand out a path outside.
    EXPECT_EQ(Resolve(name, false), "") << name;
  }
  // ".." inside a name is only refused as a whole folder name.
  WriteBytes(root_ / "user/a..b.txt", "o");
  EXPECT_NE(Resolve("user:a..b.txt", true), "");
  EXPECT_EQ(Resolve("::user/ok.txt", true), "user/ok.txt");
}

TEST_F(VirtualPathsTest, UnsetDataFolderResolvesNothing) {
  // With an empty folder, plain joining would give "/x.txt", a path at the root of the file
  // system.
  SetDataFolders(TString(), TString(), TString());
  EXPECT_EQ(Resolve("user:x.txt", false), "");
}

TEST_F(VirtualPathsTest, RealPathsNeverPassForPackOrMemoryTargets) {
  WriteBytes(root_ / "&1,4", "fake");
  WriteBytes(root_ / "@0:0,4", "fake");
  // The "./" in front keeps a real file name from starting with "&" or "@"; Open below then reads
  // the file's own four bytes.
  EXPECT_EQ(Resolve("::&1,4", true), "./&1,4");
  EXPECT_EQ(Resolve("::@0:0,4", true), "./@0:0,4");
  TFile file;
  ASSERT_TRUE(file.Open("::&1,4", kFileReadBinary));
  // Zero-filled, so the four bytes read are followed by a NUL for the string comparison.
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 4u);
  EXPECT_STREQ(buffer, "fake");
}

TEST_F(VirtualPathsTest, RealPathNamesResolveOnlyForExistingFiles) {
  // A real path must exist even for writing, unlike "user:" names, which may name a file still to
  // be made.
  EXPECT_EQ(Resolve("::new.txt", false), "");
  EXPECT_EQ(FileOpen("::new.txt", kFileWriteBinary), nullptr);
  WriteBytes(root_ / "Here.txt", "h");
  EXPECT_EQ(Resolve("::Here.txt", true), "Here.txt");
  EXPECT_EQ(Resolve("::here.txt", true), "");  // real paths keep their case
}

TEST_F(VirtualPathsTest, ExcludedNamesAreRefusedForReadingOnlyUnlessRegistered) {
  WriteBytes(root_ / "user/hidden.txt", "h");
  LoadExclusionList("user:hidden.txt", true);
  EXPECT_EQ(Resolve("user:hidden.txt", true), "");
  // Looking the name up for writing passes over the exclusion list and registers it, which the
  // next check relies on.
  EXPECT_NE(Resolve("user:hidden.txt", false), "");
  // Now registered: the map answers before the exclusion set is asked.
  EXPECT_NE(Resolve("user:hidden.txt", true), "");
}

TEST_F(VirtualPathsTest, ExclusionListTokens) {
  // Tab and line ends part the names, and case is dropped. The answer is false because the list
  // holds no "-*".
  EXPECT_FALSE(LoadExclusionList("A.txt\tb.TXT\r\nc.txt", true));
  EXPECT_FALSE(IsAllowedName("a.txt"));
  EXPECT_FALSE(IsAllowedName("b.txt"));
  LoadExclusionList("b.txt", false);
  EXPECT_TRUE(IsAllowedName("b.txt"));
  // Everything before "-*" is forgotten; what follows still counts.
  EXPECT_TRUE(LoadExclusionList("first.txt -* second.txt", true));
  EXPECT_TRUE(IsAllowedName("first.txt"));
  // This name came from an earlier call, so "-*" clears the whole set, not just its own list.
  EXPECT_TRUE(IsAllowedName("a.txt"));
  EXPECT_FALSE(IsAllowedName("second.txt"));
}

TEST_F(VirtualPathsTest, FindNextVirtualFileWalksAFolderInKeyOrder) {
  for (const char* name : {"user:b.txt", "user:a.txt", "user:sub/c.txt", "user:sub/deep/d.txt",
                           "userx.txt", "common:e.txt", "scripts/x.lua"}) {
    RegisterVirtualFile(name, "t");
  }
  // Each call gets the name found last and goes on from there; an empty name starts the walk.
  auto walk = [](const char* folder, bool recursive) {
    std::vector<std::string> names;
    TString name;
    while (FindNextVirtualFile(folder, name, recursive)) names.push_back(name.CStr());
    return names;
  };
  EXPECT_EQ(walk("user:", false), (std::vector<std::string>{"user:a.txt", "user:b.txt"}));
  EXPECT_EQ(walk("USER:", true), (std::vector<std::string>{"user:a.txt", "user:b.txt",
                                                           "user:sub/c.txt", "user:sub/deep/d.txt"}));
  EXPECT_EQ(walk("user:sub/", false), (std::vector<std::string>{"user:sub/c.txt"}));
  // Only a slash counts as going deeper, so "user:a.txt" is listed at the top while
  // "scripts/x.lua" and "user:sub/c.txt" are not.
  EXPECT_EQ(walk("", false), (std::vector<std::string>{"common:e.txt", "user:a.txt",
                                                       "user:b.txt", "userx.txt"}));
  TString untouched = "keep";
  EXPECT_FALSE(FindNextVirtualFile("none:", untouched, true));
  EXPECT_STREQ(untouched.CStr(), "keep");
}

TEST_F(VirtualPathsTest, MemoryFilesOpenForReadingOnly) {
  static const char kData[] = "a\r\nb";
  // The size 4 leaves out the array's closing NUL. Text mode then gives 3 characters, as "\r\n"
  // becomes "\n", while binary mode keeps all 4.
  RegisterMemoryFile("Built/In.bin", kData, 4);
  TFile file;
  ASSERT_TRUE(file.Open("built/in.bin", kFileReadText));
  char buffer[10];
  EXPECT_EQ(file.Read(buffer, 10), 3u);
  EXPECT_EQ(std::string(buffer, 3), "a\nb");
  EXPECT_TRUE(file.Eof());
  ASSERT_TRUE(file.Open("built/in.bin", kFileReadBinary));
  EXPECT_EQ(file.Size(), 4);
  file.Unget();  // at 0: wraps past the end and is cut to it
  EXPECT_EQ(file.Tell(), 4);
  file.Seek(1, kSeekStart);
  EXPECT_EQ(file.Read(buffer, 10), 3u);
  EXPECT_FALSE(file.Open("built/in.bin", kFileWriteBinary));
  EXPECT_TRUE(FileExists("BUILT/IN.BIN"));
}

}  // namespace
}  // namespace files_test
