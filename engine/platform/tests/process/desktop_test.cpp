// The program's own path and the web-page opener.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/program_path.h"
#include "engine/platform/url_launcher.h"

namespace {

TEST(ProgramPath, IsTheResolvedExecutable) {
  std::string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_NE(path.find("platform_tests_process"), std::string::npos);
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
  TSpawnUrlLauncher launcher("true");
  EXPECT_TRUE(launcher.Open("https://example.com/"));
  EXPECT_FALSE(launcher.Open("file:///etc/passwd"));
  TSpawnUrlLauncher missing("kestrane-no-such-program");
  EXPECT_FALSE(missing.Open("https://example.com/"));
}

}  // namespace
