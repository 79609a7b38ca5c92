/*
 * Tests the debug log, whose stream, level mask and written count are global. A line has to pass
 * the mask to reach the attached stream, where it gets a prefix for its level; warnings and errors
 * can also go to the trace log by a separate route. The tests rely on ResetDebugLog to undo all
 * this between them.
 */
#include "game/rules/debug_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"

namespace {

// Discards everything, so the cap can be reached without holding 100 MiB.
struct NullBuffer : std::streambuf {
  // Both overrides report success, since an end-of-file result or a short count would put the
  // stream into a failed state.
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
  // The mask lets all four levels through, so only the missing stream can explain a count of 0.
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
    // A combination of levels matches no single prefix, but the line is still written.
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
  // Each line counts 1048576 characters plus a line break. After 99 lines the count is 103809123;
  // the hundredth brings it to 104857700, just past 100 MiB.
  for (int i = 0; i < 99; ++i) Log(kLogTrace, "%s", big.c_str());
  EXPECT_LT(GetDebugLogWritten(), kDebugLogCapacity);
  Log(kLogTrace, "%s", big.c_str());
  EXPECT_GE(GetDebugLogWritten(), kDebugLogCapacity);
  // Attaching another stream does not start the count again, so the log stays silent.
  SetDebugLogStream(&out_);
  Log(kLogTrace, "after the cap");
  EXPECT_EQ(out_.str(), "");
}

// Sent on to the trace log, warnings and errors reach "logfile.txt"
// whatever stream a test attached (which still reads its own levels); the
// computer players' reasoning and the trace lines stay out of it.
TEST_F(DebugLogTest, WarningsAndErrorsReachTheTraceLogBesideTheStream) {
  TempFolder folder;
  SetLogFile(folder.Path().c_str());
  SetDebugLogToTraceLog(true);
  Log(kLogError, "no stream, still %s", "logged");
  SetDebugLogStream(&out_);
  // The stream now takes only AI lines. The warning below must still reach the file, because the
  // mask does not govern the trace log.
  SetDebugLogLevelMask(kLogAI);
  Log(kLogAI, "thinking");
  Log(kLogTrace, "tracing");
  Log(kLogWarning, "profiles set aside");
  EXPECT_EQ(out_.str(), "AI >> thinking\n");
  SetLogFile(nullptr);
  std::ifstream in(folder.Path() + "/logfile.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("ERROR >> no stream, still logged"), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING >> profiles set aside"), std::string::npos) << log;
  EXPECT_EQ(log.find("thinking"), std::string::npos) << log;
  EXPECT_EQ(log.find("tracing"), std::string::npos) << log;
}

}  // namespace
