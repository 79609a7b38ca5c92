// Pack files and their entries.
#include "engine/foundation/file.h"
#include "engine/foundation/mapped_file.h"
#include "file_test_support.h"
#include "pack_builder.h"

namespace files_test {
namespace {

// Loads packs written into a temporary folder and checks which names they register and how their
// entries open, read and seek. A test writes the pack bytes below root_, calls LoadPackFiles or
// LoadPackFile, and then looks at the result through ResolvePath, Read, FileOpen or the log. The
// load has to come first, since it registers the names and gives out the pack numbers, starting at
// 0. Read returns "<closed>" when Open fails, so a missing entry cannot be mistaken for an empty
// one.
class PackFileTest : public TempFolderTest {
 protected:
  std::string Read(const char* name, int mode, size_t count = 100) {
    TFile file;
    if (!file.Open(name, mode)) return "<closed>";
    std::string out(count, '\0');
    out.resize(file.Read(out.data(), count));
    return out;
  }
};

TEST_F(PackFileTest, EntriesRegisterUnderLowerCaseNamesWithPackTargets) {
  WriteBytes(root_ / "assets/data.qmp", BuildPack({{"Scripts/Main.LUA", "print()"}, {"b.txt", "bee"}}));
  LoadPackFiles("assets");
  EXPECT_EQ(GetPackCount(), 1);
  // A target starts with the pack's number. The rest depends on where the builder puts the bytes,
  // so it stays out of the comparison.
  std::string target = ResolvePath("scripts/main.lua", true).CStr();
  EXPECT_EQ(target.substr(0, 3), "@0:");
  EXPECT_EQ(Read("SCRIPTS/main.lua", kFileReadBinary), "print()");
  EXPECT_EQ(Read("assets/b.txt", kFileReadBinary), "bee");
  EXPECT_TRUE(FileExists("b.txt"));
}

TEST_F(PackFileTest, AnEmptyPackGetsANumberAndNoNames) {
  WriteBytes(root_ / "assets/empty.qmp", RawPack({}, ""));
  LoadPackFiles("assets");
  EXPECT_EQ(GetPackCount(), 1);
  ASSERT_NE(GetPackMapping(0), nullptr);
  EXPECT_NE(GetPackMapping(0)->Base(), nullptr);
  TString name;
  EXPECT_FALSE(FindNextVirtualFile("", name, true));
}

TEST_F(PackFileTest, TheLaterPackInNameOrderWins) {
  WriteBytes(root_ / "assets/b.qmp", BuildPack({{"x.txt", "from b"}}));
  // Written after b.qmp but numbered before it: a.qmp becomes pack 0 and b.qmp pack 1, which is
  // why the target below starts with @1:.
  WriteBytes(root_ / "assets/a.qmp", BuildPack({{"x.txt", "from a"}}));
  LoadPackFiles("assets");
  EXPECT_EQ(Read("x.txt", kFileReadBinary), "from b");
  EXPECT_EQ(std::string(ResolvePath("x.txt", true).CStr()).substr(0, 3), "@1:");
}

TEST_F(PackFileTest, AnyNameContainingQmpIsTriedButNeedsTheMagic) {
  WriteBytes(root_ / "assets/notes.qmp.txt", "just some notes");
  WriteBytes(root_ / "assets/real.QMP", BuildPack({{"r.txt", "r"}}));  // case counts
  WriteBytes(root_ / "assets/data.qmpx", BuildPack({{"d.txt", "d"}}));
  LoadPackFiles("assets");
  // Just data.qmpx counts. notes.qmp.txt has the letters but not the magic, and real.QMP has the
  // magic but not the lower-case letters.
  EXPECT_EQ(GetPackCount(), 1);
  EXPECT_EQ(Read("d.txt", kFileReadBinary), "d");
  EXPECT_EQ(Read("r.txt", kFileReadBinary), "<closed>");
}

TEST_F(PackFileTest, TextModeDropsCarriageReturns) {
  WriteBytes(root_ / "assets/t.qmp", BuildPack({{"t.txt", "a\r\nb"}}));
  LoadPackFiles("assets");
  EXPECT_EQ(Read("t.txt", kFileReadText, 10), "a\nb");
  EXPECT_EQ(Read("t.txt", kFileReadBinary, 10), "a\r\nb");
}

TEST_F(PackFileTest, SeekingAndTheEndFlag) {
  WriteBytes(root_ / "assets/s.qmp", BuildPack({{"s.txt", "0123456789"}}));
  LoadPackFiles("assets");
  TFile* file = FileOpen("s.txt", kFileReadBinary);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10);
  FileSeek(file, 15, kSeekStart);  // past the end: cut to the length
  EXPECT_EQ(FileTell(file), 10);
  EXPECT_FALSE(FileEof(file));     // until a read asks for more than remains
  EXPECT_EQ(FileGetc(file), -1);
  EXPECT_TRUE(FileEof(file));
  // Three before the end of ten bytes is position 7, and the seek also clears the end flag.
  // Reading '7' moves to 8, and FileUngetc steps back to 7, so the same digit comes again.
  FileSeek(file, -3, kSeekEnd);
  EXPECT_FALSE(FileEof(file));
  EXPECT_EQ(FileGetc(file), '7');
  FileUngetc(file);
  EXPECT_EQ(FileGetc(file), '7');
  FileSeek(file, 0, kSeekStart);
  FileUngetc(file);                // before the start: cut to the end
  EXPECT_EQ(FileTell(file), 10);
  EXPECT_FALSE(FileEof(file));
  EXPECT_EQ(FileWrite(file, "x", 1), 0u);
  FileClose(file);
}

TEST_F(PackFileTest, EntriesOutsideTheFileOrWithUnsafeNamesAreLeftOut) {
  std::string data = "0123456789";
  std::vector<RawPackEntry> entries = {
      {"ok.txt", 0, 4},        {"past.txt", 0, 1000},   {"neg.txt", -4, 2},
      {"neglen.txt", 0, -1},   {"user:evil.txt", 0, 4}, {"../up.txt", 0, 4},
      {"a/../b.txt", 0, 4},    {"/abs.txt", 0, 4},      {std::string("nul\0x", 5), 0, 4},
      {"::real.txt", 0, 4},
  };
  // The first build serves to measure. Its size less the ten data bytes is where the data starts,
  // and the offsets above, counted from the data, are moved by that much. This holds as long as
  // the table's size does not depend on the offsets in it.
  std::string probe = RawPack(entries, data);
  int32_t base = static_cast<int32_t>(probe.size() - data.size());
  for (RawPackEntry& e : entries) {
    // neg.txt keeps its -4; adding base would turn it into a place inside the file and the case
    // would be lost.
    if (e.offset >= 0) e.offset += base;
  }
  StartLog();
  WriteBytes(root_ / "assets/bad.qmp", RawPack(entries, data));
  LoadPackFiles("assets");
  EXPECT_EQ(Read("ok.txt", kFileReadBinary), "0123");
  std::vector<std::string> registered;
  TString name;
  while (FindNextVirtualFile("", name, true)) registered.push_back(name.CStr());
  // past.txt, neg.txt and neglen.txt fall out by their range, the others by their name although
  // their four bytes do exist.
  EXPECT_EQ(registered, std::vector<std::string>({"ok.txt"}));
  EXPECT_NE(Log().find("lies outside the file"), std::string::npos);
  EXPECT_NE(Log().find("refused"), std::string::npos);
}

TEST_F(PackFileTest, ATableCutShortKeepsItsWholeEntries) {
  std::string table_only = RawPack({{"one.txt", 0, 0}}, "", 1000);  // claims 1000 entries
  WriteBytes(root_ / "assets/cut.qmp", table_only + std::string(3, '\x05'));
  LoadPackFiles("assets");
  // An empty string and not "<closed>": the whole entry before the break was registered and opens
  // with length 0.
  EXPECT_EQ(Read("one.txt", kFileReadBinary), "");
  EXPECT_EQ(GetPackCount(), 1);
}

TEST_F(PackFileTest, WritingAPackEntryFails) {
  WriteBytes(root_ / "assets/w.qmp", BuildPack({{"w.txt", "w"}}));
  LoadPackFiles("assets");
  for (int mode : {kFileWriteBinary, kFileWriteText, kFileAppendBinary, kFileAppendText}) {
    EXPECT_EQ(FileOpen("w.txt", mode), nullptr) << mode;
  }
}

TEST_F(PackFileTest, AnOpenEntrySurvivesTheReloadOfItsPack) {
  WriteBytes(root_ / "assets/r.qmp", BuildPack({{"r.txt", "first version"}}));
  LoadPackFile("::assets/r.qmp");
  TFile* open = FileOpen("r.txt", kFileReadBinary);
  ASSERT_NE(open, nullptr);
  // The new pack is built beside the old one and renamed over it. The old bytes then stay intact
  // for whoever still has them open, whereas writing into r.qmp itself would change them beneath
  // the open entry.
  WriteBytes(root_ / "assets/r.qmp.new", BuildPack({{"r.txt", "second"}}));
  fs::rename(root_ / "assets/r.qmp.new", root_ / "assets/r.qmp");
  LoadPackFile("::assets/r.qmp");
  EXPECT_EQ(GetPackCount(), 1);  // the same number again
  char buffer[32] = {};
  EXPECT_EQ(FileRead(open, buffer, 32), 13u);
  EXPECT_STREQ(buffer, "first version");
  FileClose(open);
  EXPECT_EQ(Read("r.txt", kFileReadBinary), "second");
}

TEST_F(PackFileTest, AnUnmappablePackRegistersEntriesThatFailToOpen) {
  StartLog();
  WriteBytes(root_ / "assets/u.qmp", BuildPack({{"u.txt", "u"}}));
  // A memory block passes the table reader but cannot be mapped.
  std::string bytes = ReadBytes(root_ / "assets/u.qmp");
  RegisterMemoryFile("mem.qmp", bytes.data(), bytes.size());
  // u.qmp on disk merely supplied the bytes and is not loaded itself. The name u.txt resolves to
  // pack 0, and the failure shows when it is opened.
  LoadPackFile("mem.qmp");
  EXPECT_NE(Log().find("Failed to open flat file mem.qmp"), std::string::npos);
  EXPECT_EQ(FileOpen("u.txt", kFileReadBinary), nullptr);
  EXPECT_NE(Log().find("error reading @0:"), std::string::npos);
}

TEST_F(PackFileTest, TargetsThatNameNoPackFailQuietly) {
  // No pack is loaded here, so number 7 has nothing behind it; the second target lacks the colon
  // and the range.
  RegisterVirtualFile("ghost.txt", "@7:0,1");
  RegisterVirtualFile("broken.txt", "@0");
  EXPECT_EQ(FileOpen("ghost.txt", kFileReadBinary), nullptr);
  EXPECT_EQ(FileOpen("broken.txt", kFileReadBinary), nullptr);
}

TEST_F(PackFileTest, PacksOutsideTheAssetsFolderAreNotRead) {
  WriteBytes(root_ / "user/mod.qmp", BuildPack({{"scripts/main.lua", "evil"}}));
  LoadPackFiles(User().c_str());
  EXPECT_EQ(GetPackCount(), 0);
  WriteBytes(root_ / "assets/sub/inner.qmp", BuildPack({{"i.txt", "inner"}}));
  LoadPackFiles("assets/sub");
  EXPECT_EQ(Read("i.txt", kFileReadBinary), "inner");
}

}  // namespace
}  // namespace files_test
