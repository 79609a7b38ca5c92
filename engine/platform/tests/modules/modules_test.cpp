// Game-state plug-ins and the test harness, loaded from a folder laid out as
// the program's own: real modules built beside the tests.
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/tests/hostile_files.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/game_state_plugin.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/module_loader.h"
#include "engine/platform/test_harness.h"

namespace fs = std::filesystem;

namespace {

class ModuleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    log_ = folder_.Path() + "/plugin.log";
    setenv("KESTRANE_TEST_PLUGIN_LOG", log_.c_str(), 1);
  }
  void TearDown() override { unsetenv("KESTRANE_TEST_PLUGIN_LOG"); }

  void Install(const std::string& built, const std::string& as) {
    fs::copy_file(fs::path(KESTRANE_TEST_MODULES) / built, fs::path(folder_.Path()) / as);
  }
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder folder_;
  std::string log_;
};

// A folder under a plug-in's name is listed too, so that its refused load
// says why in the trace log rather than pass it over unsaid.
TEST_F(ModuleFolderTest, PluginsAreListedInNameOrderWithTheExactSuffix) {
  for (const char* name : {"d.qmmod.so", "b.qmmod.so", "c.qmmod.so", "a.qmmod.so"}) Install(name, name);
  Install("a.qmmod.so", "x.qmmod.so.bak");
  Install("a.qmmod.so", "x.qmmod");
  fs::create_directory(fs::path(folder_.Path()) / "folder.qmmod.so");

  EXPECT_EQ(TGameStatePlugin::List(folder_.Path()),
            (std::vector<std::string>{"a.qmmod.so", "b.qmmod.so", "c.qmmod.so", "d.qmmod.so", "folder.qmmod.so"}));
}

TEST_F(ModuleFolderTest, OnlyCompletePluginsThatMakeAHandlerLoad) {
  for (const char* name : {"a.qmmod.so", "b.qmmod.so", "c.qmmod.so", "d.qmmod.so"}) Install(name, name);
  std::vector<std::unique_ptr<TGameStatePlugin>> loaded;
  std::vector<std::string> names;
  for (const std::string& name : TGameStatePlugin::List(folder_.Path())) {
    if (auto plugin = TGameStatePlugin::Load(folder_.Path(), name)) {
      loaded.push_back(std::move(plugin));
      names.push_back(name);
    }
  }
  // c lacks "DestroyHandler" (its handler is never asked for); d declines.
  EXPECT_EQ(names, (std::vector<std::string>{"a.qmmod.so", "b.qmmod.so"}));
  EXPECT_EQ(Log(), "create a\ncreate b\ncreate d\n");

  TGameStatePlugin& a = *loaded[0];
  TGameStatePlugin& b = *loaded[1];
  EXPECT_TRUE(a.OnSetState("a", "1"));
  EXPECT_FALSE(a.OnSetState("b", "1"));
  EXPECT_TRUE(b.OnSetState("b", "1"));
  EXPECT_EQ(b.OnGetState("k", a.OnGetState("k", "v")), "b:a:v");
  // Null operations answer as the default handler does.
  EXPECT_FALSE(a.QueryRestartMode());
  EXPECT_FALSE(a.QueryJumpToMenu());
  EXPECT_FALSE(a.QueryMuteGame());
  EXPECT_FALSE(a.QueryPause());
  EXPECT_TRUE(b.QueryPause());

  loaded.clear();
  EXPECT_EQ(Log(), "create a\ncreate b\ncreate d\ndestroy a\ndestroy b\n");
}

TEST_F(ModuleFolderTest, NoHarnessChangesNothing) {
  char arg0[] = "game";
  char* vector[] = {arg0, nullptr};
  char** argv = vector;
  EXPECT_EQ(TTestHarness::Load(folder_.Path(), &argv), nullptr);
  EXPECT_EQ(argv, vector);
}

TEST_F(ModuleFolderTest, HarnessReplacesTheArgumentsAndGetsTheQuitFrame) {
  Install("qmHarness.so", "qmHarness.so");
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  setenv("KESTRANE_TEST_HARNESS_FD", std::to_string(pair[0]).c_str(), 1);
  char arg0[] = "game";
  char* vector[] = {arg0, nullptr};
  char** argv = vector;
  auto harness = TTestHarness::Load(folder_.Path(), &argv);
  unsetenv("KESTRANE_TEST_HARNESS_FD");
  ASSERT_NE(harness, nullptr);
  EXPECT_STREQ(argv[0], "harnessed");
  EXPECT_STREQ(argv[1], "--multiple");
  EXPECT_EQ(argv[2], nullptr);
  EXPECT_EQ(harness->QuitDescriptor(), pair[0]);

  harness->Quit();
  EXPECT_EQ(harness->QuitDescriptor(), -1);
  uint8_t bytes[kHostFrameSize + 1];
  EXPECT_EQ(read(pair[1], bytes, sizeof bytes), kHostFrameSize);
  THostFrame frame = DecodeHostFrame(bytes);
  EXPECT_EQ(frame.word0, 0u);
  EXPECT_EQ(frame.word1, 0u);
  // The harness's end was closed after the frame.
  EXPECT_EQ(read(pair[1], bytes, sizeof bytes), 0);
  close(pair[1]);
}

// Every module the program loads from its folder, with whatever may stand
// under its name: dlopen's own open of a FIFO waited for a writer, and the
// start with it, for good. Nothing is loaded, nothing waits, and the
// refusal says why for the trace log.
TEST_F(ModuleFolderTest, WhatIsNoModuleFileIsRefusedWithoutWaiting) {
  const struct {
    HostileFile kind;
    const char* said;
  } cases[] = {
      {HostileFile::kFifo, "is not a regular file"},
      {HostileFile::kLinkToFifo, "is not a regular file"},
      {HostileFile::kLinkToZero, "is not a regular file"},
      {HostileFile::kSparse, "could not be loaded: "},
      {HostileFile::kFolder, "is not a regular file"},
      {HostileFile::kUnreadable, "cannot be read"},
      {HostileFile::kLinkLoop, "is not a regular file"},
      {HostileFile::kDanglingLink, "is not a regular file"},
  };
  ASSERT_EQ(std::size(cases), AllHostileOutsideFiles().size());
  for (const char* name : {"qmHarness.so", "qmlocale.so", "qmservlet_stub.so", "a.qmmod.so"}) {
    const std::string path = folder_.Path() + "/" + name;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + " is " + HostileFileName(c.kind));
      ASSERT_TRUE(MakeHostileFile(path, c.kind, "abc"));
      bool loaded = true;
      std::string refusal;
      EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
        ASSERT_TRUE(ReadAsPlainUser());
        loaded = TPlatformModule::LoadFromFolder(folder_.Path(), name) != nullptr;
        refusal = TPlatformModule::LastRefusal();
      }));
      EXPECT_FALSE(loaded);
      EXPECT_EQ(refusal.rfind(std::string(name) + " " + c.said, 0), 0u) << refusal;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  // A missing module is no news.
  EXPECT_EQ(TPlatformModule::LoadFromFolder(folder_.Path(), "qmlocale.so"), nullptr);
  EXPECT_EQ(TPlatformModule::LastRefusal(), "");
  // The harness and the plug-ins load through the same door.
  char arg0[] = "game";
  char* vector[] = {arg0, nullptr};
  char** argv = vector;
  for (HostileFile kind : {HostileFile::kFifo, HostileFile::kLinkToZero}) {
    SCOPED_TRACE(HostileFileName(kind));
    const std::string harness = folder_.Path() + "/qmHarness.so";
    const std::string plugin = folder_.Path() + "/b.qmmod.so";
    ASSERT_TRUE(MakeHostileFile(harness, kind));
    ASSERT_TRUE(MakeHostileFile(plugin, kind));
    EXPECT_TRUE(EndsWithoutWaiting(harness, [&] { EXPECT_EQ(TTestHarness::Load(folder_.Path(), &argv), nullptr); }));
    EXPECT_TRUE(EndsWithoutWaiting(plugin, [&] {
      EXPECT_EQ(TGameStatePlugin::List(folder_.Path()), (std::vector<std::string>{"b.qmmod.so"}));
      EXPECT_EQ(TGameStatePlugin::Load(folder_.Path(), "b.qmmod.so"), nullptr);
    }));
  }
}

}  // namespace
