// The preference store.
#include "engine/foundation/cipher.h"
#include "engine/foundation/prefs.h"
#include "engine/foundation/prefs_db.h"
#include "engine/platform/sqlite_database.h"
#include "file_test_support.h"

namespace files_test {
namespace {

using platform::SqliteDatabase;

// Checks that preferences survive from one TPrefs to the next, stay apart by user and by
// installation, and that the store goes on working after a damaged or foreign file. A test
// typically writes in one TPrefs and reads in another. The braces matter: leaving the block
// destroys the store, so its file can then be counted, damaged or opened again. SetUp supplies the
// cipher settings and the install key before a store is built. CountRows goes round TPrefs and
// reads the database itself, giving -1 when it cannot, which matches no expected count.
class PrefsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetConfig(kCipherKeyConstantSetting, "Qk9");
    SetConfig("encryptionkey", "TestKeyAbcde");
    SetConfig("installkey", "c:/games/kestrane");
  }

  fs::path StoreFile() const { return root_ / "user/prefsdb.dat"; }

  // Counts rows straight from the file.
  int64_t CountRows(const char* table) {
    SqliteDatabase db;
    if (db.Open(StoreFile().string()) != SqliteDatabase::OpenResult::kOk) return -1;
    auto query = db.Prepare((std::string("SELECT count(*) FROM ") + table).c_str());
    if (!query || query->Step() != platform::SqliteStatement::StepResult::kRow) return -1;
    return query->ColumnInt(0);
  }
};

TEST_F(PrefsTest, ANewStoreHasLastKeyAndOneInstallRow) {
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetUserCount(), 0);
  }
  ASSERT_TRUE(fs::exists(StoreFile()));
  EXPECT_EQ(CountRows("metaglobals"), 1);
  EXPECT_EQ(CountRows("install"), 1);
  EXPECT_EQ(CountRows("users"), 0);
}

TEST_F(PrefsTest, ValuesArePerUserEncipheredAndKept) {
  {
    TPrefs prefs(true);
    // User -1 stands apart from the numbered users: its name does not replace user 0's, and it is
    // not counted. The value for user 1 brings the count to 2.
    prefs.SetString("name", "Ada", 0, true);
    prefs.SetString("name", "Global", -1, false);
    prefs.SetInt("soundlevel", 420, 1, false);
    EXPECT_STREQ(prefs.GetString("name", "none", 0).CStr(), "Ada");
    EXPECT_STREQ(prefs.GetString("name", "none", -1).CStr(), "Global");
    EXPECT_EQ(prefs.GetInt("soundlevel", 750, 1), 420);
    EXPECT_EQ(prefs.GetInt("soundlevel", 750, 0), 750);
  }
  {
    TPrefs prefs(true);
    // Read from the file by a second store. The values set with false as the last argument are
    // there as well, so closing the store is enough to keep them.
    EXPECT_EQ(prefs.GetUserCount(), 2);
    EXPECT_STREQ(prefs.GetString("name", "none", 0).CStr(), "Ada");
    EXPECT_STREQ(prefs.GetString("name", "none", -1).CStr(), "Global");
    EXPECT_EQ(prefs.GetInt("soundlevel", 750, 1), 420);
  }
  // Nothing is stored in the clear.
  std::string bytes = ReadBytes(StoreFile());
  EXPECT_EQ(bytes.find("Ada"), std::string::npos);
  EXPECT_EQ(bytes.find("Global"), std::string::npos);
}

TEST_F(PrefsTest, ReadingAUserCreatesTheMissingUsers) {
  TPrefs prefs(true);
  // Asking for user 2 makes users 0, 1 and 2, hence a count of 3 from a mere read. A negative
  // number makes none.
  EXPECT_STREQ(prefs.GetString("x", "default", 2).CStr(), "default");
  EXPECT_EQ(prefs.GetUserCount(), 3);
  EXPECT_STREQ(prefs.GetString("x", "default", -5).CStr(), "default");
  EXPECT_EQ(prefs.GetUserCount(), 3);
}

TEST_F(PrefsTest, RemovingAUserMovesTheLaterOnesDown) {
  {
    TPrefs prefs(true);
    // User n starts with the value n. Once user 0 is gone, the old user 1 answers as 0 with the
    // value 1, and the old user 2 as 1 with the value 2.
    for (int user = 0; user < 3; ++user) prefs.SetInt("id", user, user, false);
    prefs.RemoveUser(0);
    EXPECT_EQ(prefs.GetUserCount(), 2);
    EXPECT_EQ(prefs.GetInt("id", -1, 0), 1);
    EXPECT_EQ(prefs.GetInt("id", -1, 1), 2);
    prefs.RemoveUser(5);
    prefs.RemoveUser(-1);  // taken as unsigned: far above the count
    EXPECT_EQ(prefs.GetUserCount(), 2);
  }
  TPrefs again(true);
  EXPECT_EQ(again.GetUserCount(), 2);
  EXPECT_EQ(again.GetInt("id", -1, 1), 2);
}

TEST_F(PrefsTest, WithoutTheCommitFlagNothingReachesTheFile) {
  {
    // False here outweighs the true given to SetString: the value is gone when the next store
    // opens.
    TPrefs prefs(false);
    prefs.SetString("k", "v", -1, true);
  }
  TPrefs prefs(true);
  EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "none");
}

// Two copies of the program hold the store open together: each one's
// values reach the file and the other sees them, and neither waits on the
// other's open store (a write used to fail after a wait, its value lost).
TEST_F(PrefsTest, TwoStoresOpenTogetherKeepEachOthersValues) {
  {
    TPrefs a(true);
    a.SetString("name", "Ada", 0, true);
    EXPECT_STREQ(a.GetString("name", "none", 0).CStr(), "Ada");
    // a has already written and read when b opens and writes. The next reads must show the other's
    // value, so a store cannot rely on what it saw earlier.
    TPrefs b(true);
    b.SetString("name", "Bea", -1, true);
    EXPECT_STREQ(a.GetString("name", "none", -1).CStr(), "Bea");
    a.SetInt("soundlevel", 300, 0, true);
    EXPECT_EQ(b.GetInt("soundlevel", 750, 0), 300);
  }
  TPrefs again(true);
  EXPECT_STREQ(again.GetString("name", "none", 0).CStr(), "Ada");
  EXPECT_STREQ(again.GetString("name", "none", -1).CStr(), "Bea");
  EXPECT_EQ(again.GetInt("soundlevel", 750, 0), 300);
  EXPECT_EQ(Log().find("locked"), std::string::npos) << Log();
}

TEST_F(PrefsTest, InstallationsSeeOnlyTheirOwnValues) {
  {
    TPrefs prefs(true);
    prefs.SetString("k", "first install", -1, true);
  }
  SetConfig("installkey", "d:/other");
  {
    TPrefs prefs(true);
    EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "none");
  }
  EXPECT_EQ(CountRows("install"), 2);
  // The install key is lower-cased: another spelling is the same one.
  SetConfig("installkey", "C:/GAMES/Kestrane");
  TPrefs prefs(true);
  EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "first install");
}

TEST_F(PrefsTest, InstallTextAndTheSettingMakeTheSameKey) {
  SetConfig("installkey", "alpha");
  std::string from_setting;
  {
    TPrefs prefs(true);
    from_setting = prefs.GetInstallKey().CStr();
    prefs.SetString("k", "v", -1, true);
  }
  // The asset's text is trimmed, so a final line end changes nothing.
  WriteBytes(root_ / "install.txt", "Alpha\r\n");
  RegisterVirtualFile("install.txt", "install.txt");
  TPrefs prefs(true);
  EXPECT_EQ(std::string(prefs.GetInstallKey().CStr()), from_setting);
  EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "v");
}

TEST_F(PrefsTest, AnEmptyInstallTextReusesTheLastKey) {
  std::string first;
  {
    TPrefs prefs(true);
    first = prefs.GetInstallKey().CStr();
  }
  WriteBytes(root_ / "install.txt", "");
  RegisterVirtualFile("install.txt", "install.txt");
  // A different setting shows that the last key, kept in the store file, comes before it. With
  // that file removed there is no last key, and the result is "unknown".
  SetConfig("installkey", "something else");
  {
    TPrefs prefs(true);
    EXPECT_EQ(std::string(prefs.GetInstallKey().CStr()), first);
  }
  fs::remove(StoreFile());
  TPrefs fresh(true);
  EXPECT_STREQ(fresh.GetInstallKey().CStr(), "unknown");
}

TEST_F(PrefsTest, AFileThatIsNotADatabaseIsSetAside) {
  StartLog();
  // 4096 bytes of x have no database header, so the file is rejected at opening. It is moved and
  // not deleted: the bytes are compared under the new name, and a fresh store takes writes in the
  // same run.
  WriteBytes(StoreFile(), std::string(4096, 'x'));
  {
    TPrefs prefs(true);
    prefs.SetString("k", "v", -1, true);
    EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "v");
  }
  EXPECT_EQ(ReadBytes(root_ / "user/prefsdb.dat.bad"), std::string(4096, 'x'));
  EXPECT_NE(Log().find("is not a database or is damaged; moved it to"), std::string::npos);
  EXPECT_EQ(CountRows("install"), 1);
}

// Overwrites every page after the first (the header and the schema) with
// noise; with a new change counter, an open store reads them again.
void DamageLaterPages(const fs::path& file) {
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // The noise changes from byte to byte: 0x55 at 4096, 0x52 at 4097.
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x55 ^ (i * 7));
  // SQLite keeps the change counter as four big-endian bytes from 24 on, so byte 27 is its lowest.
  // A different value is enough to make an open connection drop its cached pages; 255 wraps to 0,
  // which differs as well.
  bytes[27] = static_cast<char>(bytes[27] + 1);
  // Opening with in and out leaves the file in place and uncut, so a store that has it open meets
  // the damage.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DamagedPrefsTest : public PrefsTest {
 protected:
  // A store whose values fill several pages.
  void FillStore() {
    TPrefs prefs(true);
    for (int i = 0; i < 200; ++i) prefs.SetInt(TString::Format("key%03d", i), i, i % 3, false);
  }
  // The value written now is there on the next run, in a store of its own.
  void ExpectKeptInAFreshStore(const char* key) {
    EXPECT_TRUE(fs::exists(root_ / "user/prefsdb.dat.bad")) << Log();
    TPrefs again(true);
    EXPECT_STREQ(again.GetString(key, "lost", 1).CStr(), "kept") << Log();
    // FillStore gave key005 to user 2, since 5 % 3 is 2. The default shows that the old values
    // stayed behind in the file set aside.
    EXPECT_EQ(again.GetInt("key005", -1, 2), -1);
    EXPECT_EQ(Log().find("not stored"), std::string::npos) << Log();
  }
};

TEST_F(DamagedPrefsTest, AFileWithDamagedPagesIsSetAsideAtOpen) {
  StartLog();
  FillStore();
  DamageLaterPages(StoreFile());
  {
    TPrefs prefs(true);
    prefs.SetString("after", "kept", 1, true);
    EXPECT_STREQ(prefs.GetString("after", "lost", 1).CStr(), "kept");
  }
  EXPECT_NE(Log().find("is not a database or is damaged; moved it to"), std::string::npos) << Log();
  ExpectKeptInAFreshStore("after");
}

TEST_F(DamagedPrefsTest, DamageFoundLaterSetsTheFileAsideAndTheWriteIsKept) {
  StartLog();
  FillStore();
  {
    TPrefs prefs(true);
    prefs.SetString("before", "x", 0, true);  // a commit: nothing is read until the next query
    DamageLaterPages(StoreFile());
    prefs.SetString("later", "kept", 1, true);
    EXPECT_STREQ(prefs.GetString("later", "lost", 1).CStr(), "kept");
  }
  // The opening bracket sets this message apart from the one at open, which has "is damaged; moved
  // it to".
  EXPECT_NE(Log().find("is damaged ("), std::string::npos) << Log();
  ExpectKeptInAFreshStore("later");
}

TEST_F(PrefsTest, ADatabaseOfAnotherKindGetsTheTablesOrIsSetAside) {
  StartLog();
  {
    SqliteDatabase other;
    ASSERT_EQ(other.Open(StoreFile().string()), SqliteDatabase::OpenResult::kOk);
    ASSERT_TRUE(other.Exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');"));
  }
  {
    TPrefs prefs(true);
    prefs.SetString("k", "v", -1, true);
  }
  // Tables of other names stay beside the store's.
  EXPECT_FALSE(fs::exists(root_ / "user/prefsdb.dat.bad"));
  // notes clashes with none of the store's tables, so both can share the file and the row
  // survives.
  EXPECT_EQ(CountRows("notes"), 1);

  fs::remove(StoreFile());
  {
    SqliteDatabase other;
    ASSERT_EQ(other.Open(StoreFile().string()), SqliteDatabase::OpenResult::kOk);
    // globals is a table name the store uses too, but with these columns it cannot hold
    // preferences. The whole file is therefore moved away, and the gold row must still be readable
    // there.
    ASSERT_TRUE(other.Exec("CREATE TABLE globals (name TEXT, amount INTEGER);"
                           "INSERT INTO globals VALUES ('gold', 3);"));
  }
  {
    TPrefs prefs(true);
    prefs.SetString("k", "v", -1, true);
  }
  TPrefs prefs(true);
  EXPECT_STREQ(prefs.GetString("k", "lost", -1).CStr(), "v");
  EXPECT_NE(Log().find("holds tables that are not the store's; moved it to"), std::string::npos)
      << Log();
  SqliteDatabase aside;
  ASSERT_EQ(aside.Open((root_ / "user/prefsdb.dat.bad").string()), SqliteDatabase::OpenResult::kOk);
  auto gold = aside.Prepare("SELECT amount FROM globals WHERE name = 'gold'");
  ASSERT_TRUE(gold && gold->Step() == platform::SqliteStatement::StepResult::kRow);
  EXPECT_EQ(gold->ColumnInt(0), 3);
}

TEST_F(PrefsTest, WritesWithoutAKeyAreRefused) {
  StartLog();
  SetConfig("encryptionkey", "");
  TPrefs prefs(true);
  EXPECT_NE(Log().find("ERROR: No encryption key set before TPrefsDB construction!"),
            std::string::npos);
  // The missing key is reported when the store is built and again for the write, this time with
  // the preference's name.
  prefs.SetString("k", "v", -1, true);
  EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "none");
  EXPECT_NE(Log().find("Preference k not stored"), std::string::npos);
}

TEST_F(PrefsTest, AValueUnderAnotherCipherKeyDoesNotReadBack) {
  // An empty install text keeps the install row whatever the cipher key.
  WriteBytes(root_ / "install.txt", "");
  RegisterVirtualFile("install.txt", "install.txt");
  {
    TPrefs prefs(true);
    prefs.SetString("k", "secret", -1, true);
  }
  SetConfig("encryptionkey", "OtherKeyXyzw");
  TPrefs prefs(true);
  // The row is still found, so the default does not come back, but deciphering with the other key
  // gives some other text.
  EXPECT_STRNE(prefs.GetString("k", "none", -1).CStr(), "secret");
  EXPECT_STRNE(prefs.GetString("k", "none", -1).CStr(), "none");
}

TEST_F(PrefsTest, WithoutAUserFolderTheStoreLivesInMemory) {
  SetDataFolders(TString(), TString(), TString());
  TPrefs prefs(true);
  // With no folder there is no file to keep the value, yet writing and reading within one TPrefs
  // work as usual.
  prefs.SetString("k", "v", -1, true);
  EXPECT_STREQ(prefs.GetString("k", "none", -1).CStr(), "v");
}

}  // namespace
}  // namespace files_test
