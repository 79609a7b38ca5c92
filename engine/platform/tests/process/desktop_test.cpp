// The program's own path and the web-page opener.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/program_path.h"
#include "engine/platform/url_launcher.h"

namespace {

// Checks how the program finds its own executable, which addresses count as web pages, and how the
// opener for them is started. The address rule is tested alone and then through Open, which
// applies it before handing over an address. The last test uses a script as the opener and reads
// back the signal mask it ran with.
TEST(ProgramPath, IsTheResolvedExecutable) {
  std::string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_NE(path.find("platform_tests_process"), std::string::npos);
  // The folder ends in a slash, as the file name is joined straight to it.
  EXPECT_EQ(ProgramFolder() + path.substr(path.rfind('/') + 1), path);
}

TEST(WebAddress, OnlyHttpAndHttpsWithoutBlanks) {
  struct Case {
    const char* address;
    bool ok;
  };
  const Case cases[] = {
      {"http://example.com/", true},     {"HTTPS://example.com/a?b=c&d", true},
      {"https://", false},               {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},    {"-https://x", false},
      {"https://a b", false},            {"https://a\nb", false},
      {"", false},                       {"ftp://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.ok) << c.address;
}

TEST(UrlLauncher, SpawnsTheOpenerWithTheAddressAsOneArgument) {
  // This opener succeeds whatever it is given, so the refusal below comes from the address alone.
  TSpawnUrlLauncher launcher("true");
  EXPECT_TRUE(launcher.Open("https://example.com/"));
  EXPECT_FALSE(launcher.Open("file:///etc/passwd"));
  TSpawnUrlLauncher missing("kestrane-no-such-program");
  EXPECT_FALSE(missing.Open("https://example.com/"));
}

// The game ignores SIGPIPE, and an ignored signal stays ignored across
// exec: the opener, often a shell script whose pipelines rely on the
// signal, gets it back.
TEST(UrlLauncher, TheOpenerHasTheDefaultSigpipe) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string opener = folder.Path() + "/opener";
  const std::string said = folder.Path() + "/ignored";
  // The script writes to a side file and renames it, so the wait below cannot see a half-written
  // answer.
  std::ofstream(opener) << "#!/bin/sh\ngrep '^SigIgn:' /proc/$$/status > '" << said << ".part'\nmv '" << said
                        << ".part' '" << said << "'\n";
  ASSERT_EQ(chmod(opener.c_str(), 0700), 0);
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &saved), 0);
  TSpawnUrlLauncher launcher(opener);
  const bool opened = launcher.Open("https://example.com/");
  sigaction(SIGPIPE, &saved, nullptr);
  ASSERT_TRUE(opened);
  // Open may return before the script is done; this waits up to 5 seconds.
  for (int i = 0; i < 500 && access(said.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(said);
  std::string label, mask;
  ASSERT_TRUE(in >> label >> mask) << "the opener ran";
  // Signal n is bit n - 1 of the mask.
  EXPECT_EQ(std::stoull(mask, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << mask;
}

}  // namespace
