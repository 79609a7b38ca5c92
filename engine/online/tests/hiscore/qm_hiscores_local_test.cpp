// The client's local operations on the current user and score type, and
// how it keeps them in "user:hiscore.dat".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tests/hostile_files.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/platform/folder_lock.h"

namespace hiscore_test {
namespace {

// "name:score" of each row of the table "mode1", blank-separated.
std::string Describe(const HiscoreLocalData& data) {
  const HiscoreTable* table = data.FindTable("mode1");
  std::string out;
  for (const HiscoreEntry& row : table ? table->rows : std::vector<HiscoreEntry>()) {
    out += (out.empty() ? "" : " ") + std::string(row.name.CStr()) + ":" + std::to_string(row.score);
  }
  return out;
}

class QmHiscoresLocalTest : public HiscoreFolderTest {
 protected:
  std::unique_ptr<TQmHiscores> MakeClient(bool saving = true, const char* user = "ann") {
    auto client = std::make_unique<TQmHiscores>(saving);
    client->SetParameter(kHiscoreParameterUserName, user);
    client->SetParameter(kHiscoreParameterScoreType, "mode1");
    return client;
  }
};

TEST_F(QmHiscoresLocalTest, EveryChangeIsSavedAndReadBackByTheNextClient) {
  {
    auto client = MakeClient();
    client->AddScore(300, true, nullptr);
    client->AwardMedal("brambleton_medal1", 0, "12345");
    client->SetParameter(kHiscoreParameterUserName, "bob");
    client->AddScore(500, true, "g");
  }
  auto client = MakeClient();
  EXPECT_EQ(client->GetTableCount(true), 2);
  int rank = 0;
  int score = 0;
  char name[16];
  bool anonymous = false;
  char game_data[16];
  ASSERT_TRUE(client->GetEntry(true, 0, &rank, name, sizeof name, &anonymous, &score, game_data, sizeof game_data));
  EXPECT_EQ(rank, 1);
  EXPECT_STREQ(name, "bob");
  EXPECT_TRUE(anonymous);
  EXPECT_EQ(score, 500);
  EXPECT_STREQ(game_data, "g");
  EXPECT_EQ(client->CountMedals(), 1);
  const HiscoreEntry& row = client->local_data().FindTable("mode1")->rows[1];
  EXPECT_STREQ(row.version.CStr(), kTestVersion);
  EXPECT_EQ(row.guid.Length(), 32);
  for (char c : std::string(row.guid.CStr())) EXPECT_TRUE(isdigit(c) || (c >= 'a' && c <= 'f')) << row.guid.CStr();
}

TEST_F(QmHiscoresLocalTest, SavesReplaceTheFileWholeAndKeepItPrivate) {
  auto client = MakeClient();
  client->AddScore(1, true, nullptr);
  struct stat first {};
  ASSERT_EQ(stat(HiscoreFile().c_str(), &first), 0);
  EXPECT_EQ(first.st_mode & 0777, 0600u);
  client->AddScore(2, true, nullptr);
  struct stat second {};
  ASSERT_EQ(stat(HiscoreFile().c_str(), &second), 0);
  EXPECT_NE(first.st_ino, second.st_ino) << "written beside and renamed into place";
  EXPECT_EQ(second.st_mode & 0777, 0600u);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "user")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "hiscore.dat");
  }
  EXPECT_EQ(files, 1) << "no temporary file is left";
}

TEST_F(QmHiscoresLocalTest, WithoutSavingNothingIsWritten) {
  auto client = MakeClient(false);
  client->AddScore(1, true, nullptr);
  client->AwardMedal("m", 1, nullptr);
  client->RemoveUser("ann");
  client->SaveLocalData();
  EXPECT_FALSE(fs::exists(HiscoreFile()));
}

// A damaged file was ignored and the next score wrote over it: the whole
// table lost without a word. It is set aside under a free name, found at
// start or at a save, and said; only an empty file, which holds nothing,
// is written over.
TEST_F(QmHiscoresLocalTest, ADamagedFileIsSetAsideAndSaid) {
  struct Case {
    const char* why;
    std::string bytes;  // empty for "last 8 bytes altered": made from a real file
    const char* traced;
    bool at_save;  // damaged once the client had read the file
  } cases[] = {
      {"last 8 bytes altered", "", "is damaged or was written with another key; it was set aside as ", false},
      {"last 8 bytes altered", "", "is damaged or was written with another key; it was set aside as ", true},
      {"3 bytes", "abc", "is too short to hold scores; it was set aside as ", false},
      {"8 bytes", "12345678", "is too short to hold scores; it was set aside as ", true},
      {"larger than any real file", std::string(kMaxHiscoreFileSize + 1, 'x'),
       "is larger than any table of scores; it was set aside as ", false},
      {"empty", "", "", false},
  };
  const std::string path = HiscoreFile().string();
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + (c.at_save ? " at a save" : " at start"));
    for (const auto& entry : fs::directory_iterator(root_ / "user")) fs::remove(entry.path());
    MakeClient()->AddScore(10, true, nullptr);
    if (std::string(c.why) == "last 8 bytes altered") {
      c.bytes = FileBytes();
      for (size_t i = c.bytes.size() - 8; i < c.bytes.size(); ++i) c.bytes[i] = static_cast<char>(c.bytes[i] ^ 0x5A);
    }
    const bool set_aside = *c.traced != 0;
    const size_t logged = Log().size();
    if (!c.at_save) WriteBytes(HiscoreFile(), c.bytes);
    auto client = MakeClient(true, "bob");
    EXPECT_EQ(client->GetTableCount(true), c.at_save ? 1 : 0);
    if (c.at_save) WriteBytes(HiscoreFile(), c.bytes);
    EXPECT_TRUE(client->AddScore(20, true, nullptr));
    EXPECT_EQ(client->LocalFileSetAside(), set_aside ? path + ".unreadable" : "");
    if (set_aside) {
      EXPECT_EQ(ReadBytes(path + ".unreadable"), c.bytes) << "kept as it was";
    }
    const std::string log = Log().substr(logged);
    if (set_aside) {
      EXPECT_NE(log.find(std::string("hiscore.dat ") + c.traced), std::string::npos) << log;
    }
    EXPECT_NE(FilePlainText().find("score=\"20\""), std::string::npos);
    EXPECT_EQ(FilePlainText().find("score=\"10\"") != std::string::npos, c.at_save) << "known to the client only";
  }
}

// Two copies of the program share the file. Each read it once at start and
// wrote its own table back whole: a score of one was gone at the other's
// next save. Each save now reads the file again and makes only its own
// changes over it, so that every row is there once, a user removed in one
// copy stays removed, and each copy's table shows the other's scores.
TEST_F(QmHiscoresLocalTest, TwoCopiesKeepEachOthersChanges) {
  auto a = MakeClient(true, "dee");
  auto b = MakeClient(true, "eve");
  const struct Step {
    TQmHiscores* copy;
    const char* user;
    const char* change;  // "score N", "medal" or "remove USER"
    const char* file;    // the table in the file afterwards
    const char* shown;   // the table the copy shows afterwards
  } steps[] = {
      {a.get(), "dee", "score 300", "dee:300", "dee:300"},
      {b.get(), "eve", "score 200", "dee:300 eve:200", "dee:300 eve:200"},
      // A still holds only its own row: its better score takes the place
      // of its row in the file, and Eve's stays.
      {a.get(), "dee", "score 400", "dee:400 eve:200", "dee:400 eve:200"},
      {b.get(), "dee", "score 350", "dee:400 eve:200", "dee:400 eve:200"},
      {b.get(), "eve", "medal", "dee:400 eve:200", "dee:400 eve:200"},
      {b.get(), "eve", "remove dee", "eve:200", "eve:200"},
      {a.get(), "ann", "score 100", "eve:200 ann:100", "eve:200 ann:100"},
      {a.get(), "ann", "medal", "eve:200 ann:100", "eve:200 ann:100"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.user) + " " + step.change);
    step.copy->SetParameter(kHiscoreParameterUserName, step.user);
    const std::string change = step.change;
    if (change.rfind("score ", 0) == 0) {
      EXPECT_TRUE(step.copy->AddScore(std::stoi(change.substr(6)), true, nullptr));
    } else if (change == "medal") {
      step.copy->AwardMedal("brambleton_medal1", 0, "12345");
    } else {
      step.copy->RemoveUser(change.substr(7).c_str());
    }
    HiscoreLocalData file;
    ReadHiscorePlainText(FilePlainText(), &file);
    EXPECT_EQ(Describe(file), step.file);
    EXPECT_EQ(Describe(step.copy->local_data()), step.shown);
  }
  HiscoreLocalData file;
  ReadHiscorePlainText(FilePlainText(), &file);
  EXPECT_NE(file.FindMedals("eve"), nullptr) << "given by B before A's last save";
  EXPECT_NE(file.FindMedals("ann"), nullptr);
  EXPECT_EQ(file.FindMedals("dee"), nullptr);
}

// A score this copy could not store (the other held the file past the
// wait) is stored by its next save, once, beside the other copy's.
TEST_F(QmHiscoresLocalTest, AScoreNotStoredGoesInOnceWithTheNextSave) {
  auto a = MakeClient(true, "dee");
  {
    std::string problem;
    const auto held = platform::FolderLock::Take((root_ / "user").string(), std::chrono::milliseconds(0), &problem);
    ASSERT_NE(held, nullptr) << problem;
    EXPECT_FALSE(a->AddScore(300, false, nullptr));
    EXPECT_NE(Log().find("could not be stored in user:hiscore.dat: cannot lock"), std::string::npos) << Log();
  }
  EXPECT_EQ(Describe(a->local_data()), "dee:300") << "kept for the next save";
  MakeClient(true, "eve")->AddScore(200, false, nullptr);
  EXPECT_TRUE(a->AddScore(100, false, nullptr));
  EXPECT_TRUE(a->SaveLocalData());
  HiscoreLocalData file;
  ReadHiscorePlainText(FilePlainText(), &file);
  EXPECT_EQ(Describe(file), "dee:300 eve:200 dee:100");
}

// A FIFO under the file's name held the start in its open until a writer
// came, and the first save in its open until a reader came. It is refused
// at once, and the save puts a real file in its place.
TEST_F(QmHiscoresLocalTest, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(HiscoreFile().c_str(), 0600), 0);
  auto run = std::async(std::launch::async, [this] {
    auto client = MakeClient();
    const int rows = client->GetTableCount(true);
    client->AddScore(20, true, nullptr);
    return rows;
  });
  int waits = 0;
  while (run.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    // Both ends at once let a hanging open of either kind go on.
    const int both = open(HiscoreFile().c_str(), O_RDWR | O_NONBLOCK);
    if (both >= 0) close(both);
    ++waits;
  }
  EXPECT_EQ(run.get(), 0);
  EXPECT_EQ(waits, 0) << "the client waited on the FIFO";
  struct stat st;
  ASSERT_EQ(stat(HiscoreFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(FilePlainText().find("score=\"20\""), std::string::npos);
}

// Whatever stands under the file's name, the client starts without waiting
// and says what it found; the next save puts a file there that is its
// owner's alone (it holds passwords), or, when a folder keeps the name,
// answers that the score could not be stored.
TEST_F(QmHiscoresLocalTest, WhatStandsUnderTheFilesNameIsReplacedByAnOwnersFile) {
  const std::string path = HiscoreFile().string();
  for (HostileFile kind : AllHostileFiles()) {
    SCOPED_TRACE(HostileFileName(kind));
    std::string good;
    {
      fs::remove_all(HiscoreFile());
      auto client = MakeClient();
      client->AddScore(10, true, nullptr);
      good = FileBytes();
    }
    ASSERT_TRUE(MakeHostileFile(path, kind, good));
    const size_t logged = Log().size();
    bool stored = false;
    int rows = -1;
    EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
      auto client = MakeClient();
      rows = client->GetTableCount(true);
      stored = client->AddScore(20, true, nullptr);
    }));
    EXPECT_EQ(rows, kind == HostileFile::kOtherOwner ? 1 : 0);
    const std::string log = Log().substr(logged);
    EXPECT_EQ(log.find("Checksum did not match"), std::string::npos) << log;
    if (kind == HostileFile::kFolder) {
      EXPECT_NE(log.find("hiscore.dat is a folder"), std::string::npos) << log;
    }
    if (kind == HostileFile::kFifo || kind == HostileFile::kLinkToFifo) {
      EXPECT_NE(log.find("hiscore.dat is a FIFO"), std::string::npos) << log;
    }
    EXPECT_EQ(stored, kind != HostileFile::kFolder);
    if (kind == HostileFile::kFolder) {
      EXPECT_NE(log.find("could not be stored"), std::string::npos) << log;
      continue;
    }
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_NE(FilePlainText().find("score=\"20\""), std::string::npos);
  }
}

// A file of the user's own that the user cannot read (mode 0000) was
// passed over without a word and then replaced by the next score. It is
// set aside under a free name, with a trace line; another user's file that
// cannot be read is still replaced by the next score.
TEST_F(QmHiscoresLocalTest, AnUnreadableFileOfTheUsersOwnIsSetAside) {
  const std::string path = HiscoreFile().string();
  std::string good;
  {
    auto client = MakeClient();
    client->AddScore(10, true, nullptr);
    good = FileBytes();
  }
  const struct {
    bool own;
    const char* aside;  // empty: not set aside
    const char* traced;
  } cases[] = {
      {true, ".unreadable", "cannot be read; it was set aside as " },
      {true, ".unreadable.1", "cannot be read; it was set aside as "},
      {false, "", "cannot be read and is another user's; the next score replaces it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aside);
    ASSERT_TRUE(MakeHostileFile(path, HostileFile::kUnreadable, good));
    if (!c.own) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const size_t logged = Log().size();
    int rows = -1;
    std::string aside = "(none)";
    EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
      ASSERT_TRUE(ReadAsPlainUser());
      auto client = MakeClient();
      rows = client->GetTableCount(true);
      aside = client->LocalFileSetAside();
      EXPECT_TRUE(client->AddScore(20, true, nullptr));
    }));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(aside, *c.aside ? path + c.aside : "");
    if (*c.aside) {
      EXPECT_EQ(ReadBytes(aside), good);
    }
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find(c.traced), std::string::npos) << log;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_NE(FilePlainText().find("score=\"20\""), std::string::npos);
  }
}

// A link that leads nowhere was replaced by the next score without a word:
// it may be the user's own (a table moved to a disk that is not there now).
// It is set aside, as an unreadable file is, and said.
TEST_F(QmHiscoresLocalTest, ALinkThatLeadsNowhereIsSetAsideAndSaid) {
  const std::string path = HiscoreFile().string();
  const struct {
    HostileFile kind;
    const char* traced;
  } cases[] = {
      {HostileFile::kLinkLoop, "hiscore.dat is a link that leads round in a loop; it was set aside as "},
      {HostileFile::kDanglingLink, "hiscore.dat is a link to a file that does not exist; it was set aside as "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(HostileFileName(c.kind));
    for (const auto& entry : fs::directory_iterator(root_ / "user")) fs::remove(entry.path());
    ASSERT_TRUE(MakeHostileFile(path, c.kind));
    const fs::path target = fs::read_symlink(path);
    const size_t logged = Log().size();
    int rows = -1;
    std::string aside = "(none)";
    EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
      auto client = MakeClient();
      rows = client->GetTableCount(true);
      aside = client->LocalFileSetAside();
      EXPECT_TRUE(client->AddScore(20, true, nullptr));
    }));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(aside, path + ".unreadable");
    EXPECT_TRUE(fs::is_symlink(aside));
    EXPECT_EQ(fs::read_symlink(aside), target) << "the link itself is kept";
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find(c.traced), std::string::npos) << log;
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_NE(FilePlainText().find("score=\"20\""), std::string::npos);
  }
}

// A link to a table kept elsewhere was replaced by a plain file at the
// next score, and the table it led to kept the old scores. The table it
// leads to takes the score now, and the link stays.
TEST_F(QmHiscoresLocalTest, ALinkToATableElsewhereIsWrittenThrough) {
  const fs::path elsewhere = root_ / "elsewhere/hiscore.dat";
  fs::create_directories(elsewhere.parent_path());
  MakeClient(true, "dee")->AddScore(300, true, nullptr);
  fs::rename(HiscoreFile(), elsewhere);
  fs::create_symlink(elsewhere, HiscoreFile());
  auto client = MakeClient(true, "eve");
  EXPECT_TRUE(client->AddScore(200, true, nullptr));
  EXPECT_TRUE(client->LocalFileSetAside().empty());
  ASSERT_TRUE(fs::is_symlink(HiscoreFile()));
  EXPECT_EQ(fs::read_symlink(HiscoreFile()), elsewhere);
  HiscoreLocalData file;
  ReadHiscorePlainText(FilePlainText(), &file);
  EXPECT_EQ(Describe(file), "dee:300 eve:200");
  EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Nor does anything else that may stand under the name hold the start or
// pass unsaid: each is refused at once with a trace line of its own.
TEST_F(QmHiscoresLocalTest, NothingUnderTheFilesNameWaitsOrPassesUnsaid) {
  const std::string path = HiscoreFile().string();
  const struct {
    HostileFile kind;
    const char* said;
  } cases[] = {
      {HostileFile::kFifo, "hiscore.dat is a FIFO, a device or a socket"},
      {HostileFile::kLinkToFifo, "hiscore.dat is a FIFO, a device or a socket"},
      {HostileFile::kLinkToZero, "hiscore.dat is a FIFO, a device or a socket"},
      {HostileFile::kSparse, "hiscore.dat is larger than any table of scores; it was set aside"},
      {HostileFile::kFolder, "hiscore.dat is a folder"},
      {HostileFile::kUnreadable, "hiscore.dat cannot be read; it was set aside"},
      {HostileFile::kLinkLoop, "hiscore.dat is a link that leads round in a loop; it was set aside"},
      {HostileFile::kDanglingLink, "hiscore.dat is a link to a file that does not exist; it was set aside"},
  };
  ASSERT_EQ(std::size(cases), AllHostileOutsideFiles().size());
  for (const auto& c : cases) {
    SCOPED_TRACE(HostileFileName(c.kind));
    for (const auto& entry : fs::directory_iterator(root_ / "user")) fs::remove_all(entry.path());
    ASSERT_TRUE(MakeHostileFile(path, c.kind, "abc"));
    const size_t logged = Log().size();
    int rows = -1;
    EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
      ASSERT_TRUE(ReadAsPlainUser());
      rows = MakeClient()->GetTableCount(true);
    }));
    EXPECT_EQ(rows, 0);
    const std::string log = Log().substr(logged);
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
  }
}

TEST_F(QmHiscoresLocalTest, AFileWithTooManyRowsKeepsTheFirstFiveHundredInScoreOrder) {
  std::string plain = "<?xml version=\"1.0\"?>\n<score name=\"mode1\">";
  for (int i = 0; i < 600; ++i) {
    plain += "<row rank=\"1\" score=\"" + std::to_string(i) + "\" name=\"u" + std::to_string(i) + "\"/>";
  }
  plain += "</score>";
  WritePlainTextFile(plain);
  auto client = MakeClient(true, "u499");
  ASSERT_EQ(client->GetTableCount(true), 500);
  int score = -1;
  int rank = -1;
  ASSERT_TRUE(client->GetEntry(true, 0, &rank, nullptr, 0, nullptr, &score, nullptr, 0));
  EXPECT_EQ(score, 499);
  EXPECT_EQ(rank, 1);
  // AddScore works on the sorted table: a new best goes first.
  client->AddScore(1000, true, nullptr);
  ASSERT_TRUE(client->GetEntry(true, 0, &rank, nullptr, 0, nullptr, &score, nullptr, 0));
  EXPECT_EQ(score, 1000);
  EXPECT_EQ(client->GetTableCount(true), 500);
}

TEST_F(QmHiscoresLocalTest, UserScoreKindsAndEntryBounds) {
  auto client = MakeClient();
  EXPECT_FALSE(client->GetUserScore(2, nullptr, nullptr, nullptr, 0)) << "no table yet";
  EXPECT_FALSE(client->GetEntry(true, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  client->AddScore(70, false, "first");
  client->AddScore(90, false, "best");
  int score = 0;
  int rank = 0;
  char data[8];
  ASSERT_TRUE(client->GetUserScore(2, &score, &rank, data, sizeof data));
  EXPECT_EQ(score, 90);
  EXPECT_EQ(rank, 1);
  EXPECT_STREQ(data, "best");
  ASSERT_TRUE(client->GetUserScore(0, &score, nullptr, nullptr, 0));
  EXPECT_EQ(score, 90);
  EXPECT_FALSE(client->GetUserScore(3, &score, nullptr, nullptr, 0));
  EXPECT_FALSE(client->GetUserScore(-1, &score, nullptr, nullptr, 0));
  for (int index : {-1, 2, 1 << 30}) {
    EXPECT_FALSE(client->GetEntry(true, index, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0)) << index;
  }
  EXPECT_FALSE(client->GetEntry(false, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0)) << "global empty";
  client->SetParameter(kHiscoreParameterScoreType, "mode2");
  EXPECT_EQ(client->GetTableCount(true), 0);
  EXPECT_FALSE(client->GetUserScore(2, &score, nullptr, nullptr, 0));
}

TEST_F(QmHiscoresLocalTest, OutputBuffersTakeWholeCharactersAndNothingWhenUnusable) {
  auto client = MakeClient(true, "J\xC3\xA9r\xC3\xB4me");  // "Jérôme", 8 bytes
  client->AddScore(5, true, nullptr);
  struct Case {
    int capacity;
    const char* expected;
  } cases[] = {
      {9, "J\xC3\xA9r\xC3\xB4me"}, {8, "J\xC3\xA9r\xC3\xB4m"}, {6, "J\xC3\xA9r"}, {5, "J\xC3\xA9r"},
      {4, "J\xC3\xA9"},            {3, "J"},                    {2, "J"},           {1, ""},
  };
  for (const Case& c : cases) {
    char buffer[16];
    memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(client->GetEntry(true, 0, nullptr, buffer, c.capacity, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(buffer, c.expected) << c.capacity;
  }
  for (int capacity : {0, -5}) {
    char buffer[4] = {'#', '#', '#', '#'};
    ASSERT_TRUE(client->GetEntry(true, 0, nullptr, buffer, capacity, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(buffer[0], '#') << capacity;
  }
}

TEST_F(QmHiscoresLocalTest, MedalsOfTheCurrentUser) {
  auto client = MakeClient();
  EXPECT_EQ(client->CountMedals(), 0);
  EXPECT_FALSE(client->GetMedal(0, nullptr, nullptr, nullptr, nullptr));
  client->AwardMedal("brambleton_medal1", 0, "12345");
  client->AwardMedal("brambleton_medal2", 1, "12345");
  client->AwardMedal("brambleton_medal2", 1, "12345");  // already held in this mode
  client->SetParameter(kHiscoreParameterScoreType, "mode2");
  client->AwardMedal("brambleton_medal1", 0, nullptr);  // per game: already held
  client->AwardMedal("brambleton_medal2", 1, nullptr);  // per type: held again in mode2
  EXPECT_EQ(client->CountMedals(), 3);
  EXPECT_EQ(client->CountUnsubmittedMedals(), 3);
  TString name;
  int per = -1;
  TString mode;
  TString data;
  ASSERT_TRUE(client->GetMedal(0, &name, &per, &mode, &data));
  EXPECT_STREQ(name.CStr(), "brambleton_medal1");
  EXPECT_EQ(per, 0);
  EXPECT_STREQ(mode.CStr(), "mode1");
  EXPECT_STREQ(data.CStr(), "12345");
  ASSERT_TRUE(client->GetMedal(2, &name, &per, &mode, &data));
  EXPECT_EQ(per, 1);
  EXPECT_STREQ(mode.CStr(), "mode2");
  EXPECT_TRUE(data.IsEmpty());
  EXPECT_FALSE(client->GetMedal(3, &name, nullptr, nullptr, nullptr));
  EXPECT_FALSE(client->GetMedal(-1, &name, nullptr, nullptr, nullptr));
  client->SetParameter(kHiscoreParameterUserName, "bob");
  EXPECT_EQ(client->CountMedals(), 0);
}

TEST(QmHiscoresNameTest, ValidUserNamesHaveNoByteFromC0Up) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"", true},          {"Ann Lee_9", true},   {"\x01\x7F", true}, {"\x80\xBF", true},
      {"Jos\xC3\xA9", false}, {"\xC0", false}, {"a\xFF", false},   {nullptr, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TQmHiscores::IsValidUserName(c.name), c.valid) << (c.name ? c.name : "(null)");
  }
}

TEST_F(QmHiscoresLocalTest, AMissingKeyIsTracedAndTheClientStillWorks) {
  SetConfig("encryptionkey", "");
  auto client = MakeClient();
  EXPECT_NE(Log().find("ERROR: No encryption key set before TQmHiscores construction!"), std::string::npos);
  client->AddScore(3, true, nullptr);
  auto again = MakeClient();
  EXPECT_EQ(again->GetTableCount(true), 1);
}

}  // namespace
}  // namespace hiscore_test
