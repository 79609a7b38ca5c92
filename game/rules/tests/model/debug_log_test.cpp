#include "game/rules/debug_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace {

// Discards everything, so the cap can be reached without holding 100 MiB.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class DebugLogTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetDebugLog(); }
  std::ostringstream out_;
};

TEST_F(DebugLogTest, WithoutStreamNothingIsWrittenOrCounted) {
  ResetDebugLog();
  SetDebugLogLevelMask(0xF);
  Log(kLogTrace, "hello %d", 1);
  EXPECT_EQ(GetDebugLogWritten(), 0);
}

TEST_F(DebugLogTest, MaskSelectsLevelsAndPrefixes) {
  SetDebugLogStream(&out_);
  SetDebugLogLevelMask(kLogTrace);
  Log(kLogAI, "dropped");
  Log(kLogTrace, "kept %s", "line");
  EXPECT_EQ(out_.str(), "TRACE >> kept line\n");

  struct Case {
    int level;
    const char* prefix;
  } cases[] = {{kLogAI, "AI >> "}, {kLogWarning, "WARNING >> "}, {kLogError, "ERROR >> "},
               {kLogTrace, "TRACE >> "}, {kLogAI | kLogTrace, ""}};
  SetDebugLogLevelMask(0xF);
  for (const Case& c : cases) {
    out_.str("");
    Log(c.level, "x");
    EXPECT_EQ(out_.str(), std::string(c.prefix) + "x\n") << c.level;
  }
}

TEST_F(DebugLogTest, CountsMessageAndLineBreakButNotPrefix) {
  SetDebugLogStream(&out_);
  SetDebugLogLevelMask(0xF);
  Log(kLogError, "0123456789");
  EXPECT_EQ(GetDebugLogWritten(), 11);
}

TEST_F(DebugLogTest, FallsSilentOnceTheCapIsReached) {
  NullBuffer null_buffer;
  std::ostream sink(&null_buffer);
  SetDebugLogStream(&sink);
  SetDebugLogLevelMask(0xF);
  const std::string big(1 << 20, 'a');
  for (int i = 0; i < 99; ++i) Log(kLogTrace, "%s", big.c_str());
  EXPECT_LT(GetDebugLogWritten(), kDebugLogCapacity);
  Log(kLogTrace, "%s", big.c_str());
  EXPECT_GE(GetDebugLogWritten(), kDebugLogCapacity);
  SetDebugLogStream(&out_);
  Log(kLogTrace, "after the cap");
  EXPECT_EQ(out_.str(), "");
}

}  // namespace
