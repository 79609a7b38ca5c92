// UTF-16 conversion, full paths, the directory iterator and the data
// folders.
#include <cstdlib>
#include <set>

#include "engine/foundation/data_folders.h"
#include "engine/foundation/dir_iterator.h"
#include "engine/foundation/path_functions.h"
#include "engine/foundation/tests/hostile_files.h"
#include "file_test_support.h"

namespace files_test {
namespace {

// Checks text conversion between UTF-8 and UTF-16, the folding of paths, folder listing and the
// lookup of the user's data and desktop folders. Wide copies the converter's shared buffer into a
// string at once, since the next call to Utf8ToWide overwrites it. The folder tests work below
// root_, and DataFoldersTest also points environment variables there before a test and puts the
// former values back afterwards. List gathers an iterator's names into a set, because the order
// within a folder is not fixed.
std::u16string Wide(const TString& text) { return std::u16string(Utf8ToWide(text)); }

TEST(Utf8ToWideTest, ConvertsEachFormToUtf16Units) {
  EXPECT_EQ(Wide("abc"), u"abc");
  // A three-byte character is one unit and its terminator.
  const char16_t* euro = Utf8ToWide("\xE2\x82\xAC");
  // E2 82 AC carries the bits 2, 02 and 2C: 0x2000 + 0x80 + 0x2C = 0x20AC.
  EXPECT_EQ(euro[0], 0x20AC);
  EXPECT_EQ(euro[1], 0);
  // Beyond the basic plane: a surrogate pair.
  EXPECT_EQ(Wide("\xF0\x9F\x98\x80"), std::u16string({0xD83D, 0xDE00}));
  // Broken sequences become the replacement character, never a crash.
  EXPECT_EQ(Wide("a\xC3"), std::u16string({u'a', 0xFFFD}));
  EXPECT_EQ(Wide("\x80z"), std::u16string({0xFFFD, u'z'}));
  EXPECT_EQ(Wide(""), u"");
}

TEST(Utf8ToWideTest, TheBufferIsSharedByTheNextConversion) {
  // first points into the shared buffer, so after the second call it reads "second". Whoever needs
  // a conversion for longer has to copy it.
  const char16_t* first = Utf8ToWide("first text");
  Utf8ToWide("second");
  EXPECT_EQ(std::u16string(first), u"second");
}

TEST(WideToUtf8Test, RoundTripsAndReplacesLoneSurrogates) {
  const char* texts[] = {"plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80 x"};
  for (const char* text : texts) {
    std::u16string wide = Wide(text);
    EXPECT_STREQ(WideToUtf8(wide.c_str()).CStr(), text);
  }
  const char16_t lone[] = {0xD800, u'a', 0};
  // The literal is split because a following a would count as one more hex digit of \xBD. The lone
  // surrogate turns into U+FFFD, three bytes in UTF-8, and the letter after it survives.
  EXPECT_STREQ(WideToUtf8(lone).CStr(), "\xEF\xBF\xBD" "a");
  EXPECT_TRUE(WideToUtf8(nullptr).IsEmpty());
}

TEST(GetFullPathTest, FoldsDotsAgainstTheCurrentFolder) {
  std::string here = fs::current_path().string();
  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"/a/b/../c", "/a/c"},
      {"/a/./b//c", "/a/b/c"},
      {"/..", "/"},
      {"/a/b/", "/a/b/"},
      {"x.txt", here + "/x.txt"},
      {"./x/../y", here + "/y"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(GetFullPath(c.name).CStr()), c.expected) << c.name;
  // Two characters over the limit, counting the slash: the result is empty and not a shortened
  // path, which could name something else.
  EXPECT_TRUE(GetFullPath(TString(("/" + std::string(kMaxFullPathLength + 1, 'a')).c_str())).IsEmpty());
}

class DirIteratorTest : public TempFolderTest {};

std::set<std::string> List(const char* folder, bool with_folders, std::set<std::string>* folders) {
  std::set<std::string> names;
  TDirIterator it(folder);
  TString name;
  bool is_folder = false;
  // A null pointer is what asks for files alone. is_folder then keeps its false, and folders stays
  // untouched.
  while (it.Next(name, with_folders ? &is_folder : nullptr)) {
    names.insert(name.CStr());
    if (is_folder && folders) folders->insert(name.CStr());
  }
  return names;
}

TEST_F(DirIteratorTest, ListsFilesOnlyOrFilesAndFolders) {
  WriteBytes(root_ / "list/a.txt", "a");
  fs::create_directories(root_ / "list/sub");
  EXPECT_EQ(List("list", false, nullptr), std::set<std::string>({"a.txt"}));
  std::set<std::string> folders;
  EXPECT_EQ(List("list/", true, &folders), std::set<std::string>({"a.txt", "sub"}));
  EXPECT_EQ(folders, std::set<std::string>({"sub"}));
  EXPECT_TRUE(List("missing", true, nullptr).empty());

  TDirIterator it;
  TString name;
  EXPECT_FALSE(it.Next(name, nullptr));
  it.Open("list");
  EXPECT_TRUE(it.Next(name, nullptr));
  EXPECT_FALSE(it.Next(name, nullptr));
  EXPECT_FALSE(it.Next(name, nullptr));  // stays closed
}

class DataFoldersTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The environment belongs to the whole process, so changes left behind would reach later
    // tests. Values are copied because setenv can overwrite what getenv points to, and the flag
    // tells an unset variable from an empty one.
    for (const char* name : {"XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "HOME"}) {
      const char* value = getenv(name);
      saved_.push_back({name, value ? std::string(value) : std::string(), value != nullptr});
    }
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.present) {
        setenv(s.name, s.value.c_str(), 1);
      } else {
        unsetenv(s.name);
      }
    }
    TempFolderTest::TearDown();
  }
  struct Saved {
    const char* name;
    std::string value;
    bool present;
  };
  std::vector<Saved> saved_;
};

TEST_F(DataFoldersTest, UserFolderUsesTheDefaultPublisherAndMakesBothLevels) {
  char buffer[4096];
  ASSERT_EQ(GetAppDataFolder(false, "Game", buffer, sizeof buffer), 0);
  std::string expected = (root_ / "data/Quillmark/Game/").string();
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_TRUE(fs::is_directory(root_ / "data/Quillmark"));
  EXPECT_TRUE(fs::is_directory(root_ / "data/Quillmark/Game"));
}

TEST_F(DataFoldersTest, PublisherSettingAndCommonFolder) {
  SetConfig("publisher", "Acme");
  char buffer[4096];
  ASSERT_EQ(GetAppDataFolder(true, "Game", buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), (root_ / "data/Acme/Game-common/").string());
  // An empty publisher that exists is not the default.
  SetConfig("publisher", "");
  ASSERT_EQ(GetAppDataFolder(false, "G", buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), root_.string() + "/data//G/");
}

TEST_F(DataFoldersTest, TooSmallABufferGivesTheSizeAndMakesNothing) {
  std::string expected = (root_ / "data/Quillmark/Game/").string();
  std::vector<char> buffer(expected.size());  // one byte short of the terminator
  // The return value is the length needed without the terminator, so a buffer must have one byte
  // more. The size is checked before a folder is made, and null arguments give -1 instead.
  EXPECT_EQ(GetAppDataFolder(false, "Game", buffer.data(), static_cast<int>(buffer.size())),
            static_cast<int>(expected.size()));
  EXPECT_FALSE(fs::exists(root_ / "data/Quillmark"));
  EXPECT_EQ(GetAppDataFolder(false, nullptr, buffer.data(), 10), -1);
  EXPECT_EQ(GetAppDataFolder(false, "Game", nullptr, 10), -1);
}

TEST_F(DataFoldersTest, FailsWhenTheFolderCannotBeMade) {
  // A plain file takes the publisher's place, so no Game folder can be made below it.
  WriteBytes(root_ / "data/Quillmark", "a file where the folder should be");
  char buffer[4096];
  EXPECT_EQ(GetAppDataFolder(false, "Game", buffer, sizeof buffer), -1);
}

TEST_F(DataFoldersTest, TheDesktopFolderIsUsedWhenItExistsAndNeverMade) {
  char buffer[4096];
  auto desktop = [&] {
    return GetDesktopFolder(buffer, sizeof buffer) == 0 ? std::string(buffer) : "<none>";
  };
  EXPECT_EQ(desktop(), "<none>");
  EXPECT_FALSE(fs::exists(root_ / "home/Desktop"));
  fs::create_directories(root_ / "home/Desktop");
  EXPECT_EQ(desktop(), (root_ / "home/Desktop/").string());

  // The user's folder list names another folder, relative to home or not.
  fs::create_directories(root_ / "home/Bureau");
  WriteBytes(root_ / "home/.config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
             "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
  EXPECT_EQ(desktop(), (root_ / "home/Bureau/").string());
  fs::create_directories(root_ / "config");
  setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  WriteBytes(root_ / "config/user-dirs.dirs",
             "XDG_DESKTOP_DIR=\"" + (root_ / "desk").string() + "\"\n");
  // The list in the new config folder names desk, which does not exist yet. The answer is none at
  // all: neither home/Desktop nor Bureau from the old list steps in, though both exist.
  EXPECT_EQ(desktop(), "<none>");
  fs::create_directories(root_ / "desk");
  EXPECT_EQ(desktop(), (root_ / "desk/").string());

  // The environment comes first.
  setenv("XDG_DESKTOP_DIR", (root_ / "home/Desktop").c_str(), 1);
  EXPECT_EQ(desktop(), (root_ / "home/Desktop/").string());
  // Three bytes cannot hold the path, so the call returns its length instead of 0.
  EXPECT_EQ(GetDesktopFolder(buffer, 3),
            static_cast<int>((root_ / "home/Desktop/").string().size()));
  EXPECT_EQ(GetDesktopFolder(nullptr, 3), -1);
}

// The folder list is read at start: a FIFO under its name held the start
// for good, a link to /dev/zero grew the process without bound, a sparse
// file of 2 GB was read whole. Each is passed over as if it were missing.
TEST_F(DataFoldersTest, AFolderListThatIsNoSmallFileIsPassedOverWithoutWaiting) {
  // Both folders exist so that the answer tells which way was taken: Bureau if the list was read,
  // Desktop if it was passed over.
  fs::create_directories(root_ / "home/Desktop");
  fs::create_directories(root_ / "home/Bureau");
  fs::create_directories(root_ / "home/.config");
  const std::string list = (root_ / "home/.config/user-dirs.dirs").string();
  for (HostileFile kind : AllHostileOutsideFiles()) {
    SCOPED_TRACE(HostileFileName(kind));
    ASSERT_TRUE(MakeHostileFile(list, kind, "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"));
    std::string desktop;
    EXPECT_TRUE(EndsWithoutWaiting(list, [&] {
      // An assertion that fails in here leaves the lambda and not the test; desktop then stays
      // empty and the comparison below fails too.
      ASSERT_TRUE(ReadAsPlainUser());
      char buffer[4096];
      if (GetDesktopFolder(buffer, sizeof buffer) == 0) desktop = buffer;
    }));
    EXPECT_EQ(desktop, (root_ / "home/Desktop/").string());
  }
}

}  // namespace
}  // namespace files_test
