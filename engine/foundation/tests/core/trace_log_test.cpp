#include "engine/foundation/trace_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/failure.h"
#include "engine/foundation/tests/temp_folder.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TraceLogTest : ::testing::Test {
  void SetUp() override { SetLogFile(folder.Path().c_str()); }
  void TearDown() override { SetLogFile(nullptr); }
  std::string LogPath() const { return folder.Path() + "/logfile.txt"; }
  TempFolder folder;
};

TEST_F(TraceLogTest, LineFormat) {
  EXPECT_EQ(TString(LogPath().c_str()), GetLogFilePath());
  TraceLog("hello %d", 42);
  TraceLog("%s", "100% sure");
  std::string text = ReadAll(LogPath());
  std::regex line("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}: hello 42\n"
                  "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}: 100% sure\n");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

// Switches the time category to a locale whose day and month names are not
// the English ones, compiled into the folder (the system may have no locale
// but C installed). False when the system cannot compile or load it.
bool UseOtherTimeLocale(const std::string& folder) {
  std::ofstream(folder + "/other.def")
      << "LC_TIME\n"
         "abday \"Dim\";\"Lun\";\"Mar\";\"Mer\";\"Jeu\";\"Ven\";\"Sam\"\n"
         "day \"Dimanche\";\"Lundi\";\"Mardi\";\"Mercredi\";\"Jeudi\";\"Vendredi\";\"Samedi\"\n"
         "abmon \"Jv\";\"Fv\";\"Ms\";\"Av\";\"Mi\";\"Jn\";\"Jl\";\"At\";\"Sp\";\"Oc\";\"Nv\";\"Dc\"\n"
         "mon \"Janvier\";\"Fevrier\";\"Mars\";\"Avril\";\"Mai\";\"Juin\";\"Juillet\";\"Aout\";"
         "\"Septembre\";\"Octobre\";\"Novembre\";\"Decembre\"\n"
         "d_t_fmt \"%a %d %b %Y %T\"\nd_fmt \"%d/%m/%Y\"\nt_fmt \"%T\"\n"
         "am_pm \"\";\"\"\nt_fmt_ampm \"\"\n"
         "END LC_TIME\n";
  std::string command = "localedef -c -f ANSI_X3.4-1968 -i '" + folder + "/other.def' '" + folder +
                        "/xx_XX' >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1 || !std::filesystem::exists(folder + "/xx_XX/LC_TIME")) {
    return false;
  }
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_TIME, "xx_XX") != nullptr;
}

TEST_F(TraceLogTest, TheDateIsWrittenInTheCLocale) {
  bool switched = UseOtherTimeLocale(folder.Path());
  TraceLog("localised");
  std::setlocale(LC_TIME, "C");
  unsetenv("LOCPATH");
  if (!switched) GTEST_SKIP() << "no second locale could be made (localedef)";
  std::string text = ReadAll(LogPath());
  std::regex line("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                  "[ 1-3]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}: localised\n");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST_F(TraceLogTest, FailureReportsGoToTheLog) {
  TFailure::Instance().Report("bad thing", 12, "file.cpp");
  TFailure::Instance().ReportMessage("50% done");
  std::string text = ReadAll(LogPath());
  EXPECT_NE(std::string::npos, text.find(": file.cpp(12): bad thing\n"));
  EXPECT_NE(std::string::npos, text.find(": 50% done\n"));
}

TEST_F(TraceLogTest, WrapsAroundBehindTheBanner) {
  const std::string filler(200, 'x');
  long size = 0;
  int lines = 0;
  // Write until the position has passed the threshold; the file grows by
  // one line each time until then.
  while (size <= kLogWrapThreshold) {
    TraceLog("%05d %s", lines++, filler.c_str());
    size = static_cast<long>(std::filesystem::file_size(LogPath()));
  }
  const long size_before_wrap = size;
  TraceLog("after the wrap");
  std::string text = ReadAll(LogPath());
  EXPECT_EQ(static_cast<size_t>(size_before_wrap), text.size()) << "the file is never truncated";
  const std::string banner = kLogWrapBanner;
  ASSERT_EQ(62u, banner.size());
  EXPECT_EQ(banner, text.substr(kLogWrapTarget, banner.size()));
  const size_t line_at = kLogWrapTarget + banner.size();
  std::string wrapped_line = text.substr(line_at, text.find('\n', line_at) + 1 - line_at);
  EXPECT_TRUE(std::regex_match(wrapped_line, std::regex(".{24}: after the wrap\n"))) << wrapped_line;

  // The next line follows it; the banner is not written again.
  TraceLog("next");
  text = ReadAll(LogPath());
  EXPECT_EQ(line_at + wrapped_line.size(), text.find(": next\n") - 24);
}

TEST_F(TraceLogTest, SettingTheSameFolderAgainStartsOver) {
  TraceLog("first run");
  SetLogFile(folder.Path().c_str());
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  TraceLog("second run");
  std::string text = ReadAll(LogPath());
  EXPECT_EQ(std::string::npos, text.find("first run"));
  EXPECT_NE(std::string::npos, text.find("second run"));
}

TEST_F(TraceLogTest, CreatesAMissingFolderAndTurnsOff) {
  std::string sub = folder.Path() + "/logs";
  SetLogFile(sub.c_str());
  TraceLog("in sub");
  EXPECT_TRUE(std::filesystem::exists(sub + "/logfile.txt"));
  SetLogFile(nullptr);
  EXPECT_TRUE(GetLogFilePath().IsEmpty());
  TraceLog("dropped");  // no file, no fault
  SetLogFile("");
  EXPECT_TRUE(GetLogFilePath().IsEmpty());
}

// Lines written before the log has a file are kept once asked to, and
// reach the file when it is set, ahead of the later ones and in order.
TEST_F(TraceLogTest, HeldLinesReachTheFileWhenItIsSet) {
  SetLogFile(nullptr);
  TraceLog("before holding");
  HoldTraceLines();
  TraceLog("held %d", 1);
  TraceLog("%s", "held 2");
  SetLogFile(folder.Path().c_str());
  TraceLog("after");
  const std::string text = ReadAll(LogPath());
  EXPECT_EQ(text.find("before holding"), std::string::npos) << text;
  const size_t first = text.find(": held 1\n");
  const size_t second = text.find(": held 2\n");
  const size_t after = text.find(": after\n");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_TRUE(first < second && second < after && after != std::string::npos) << text;
  // Holding ended with the file: nothing is kept any more.
  SetLogFile(nullptr);
  TraceLog("not held");
  EXPECT_TRUE(TakeHeldTraceLines().empty());
}

TEST_F(TraceLogTest, HeldLinesAreBoundedAndDroppedWhenTheLogStaysOff) {
  SetLogFile(nullptr);
  HoldTraceLines();
  for (int i = 0; i < kMaxHeldTraceLines + 10; ++i) TraceLog("line %d", i);
  std::vector<TString> held = TakeHeldTraceLines();
  ASSERT_EQ(held.size(), static_cast<size_t>(kMaxHeldTraceLines));
  EXPECT_NE(std::string(held.front().CStr()).find(": line 0\n"), std::string::npos) << held.front().CStr();
  TraceLog("after taking");
  EXPECT_TRUE(TakeHeldTraceLines().empty()) << "taking ends holding";
  // Turning the log off drops what was held.
  HoldTraceLines();
  TraceLog("dropped");
  SetLogFile(nullptr);
  EXPECT_TRUE(TakeHeldTraceLines().empty());
}

// A log that cannot be made turned the log off with nothing said anywhere:
// a folder with files in it under the log's name, or a folder that cannot
// be made (one level only is). Standard error says so now, with what the
// start traced, and the log stays off.
TEST_F(TraceLogTest, ALogThatCannotBeMadeIsSaidOnStandardError) {
  const std::string blocked = folder.Path() + "/blocked";
  std::filesystem::create_directories(blocked + "/logfile.txt");
  std::ofstream(blocked + "/logfile.txt/held") << "held";
  const struct {
    std::string folder;
    const char* said;
  } cases[] = {
      {blocked, "/blocked/logfile.txt is a folder with files in it; this run keeps none"},
      {folder.Path() + "/missing/deeper", "/missing/deeper/logfile.txt cannot be made (No such file or directory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    SetLogFile(nullptr);
    HoldTraceLines();
    TraceLog("traced at the start");
    testing::internal::CaptureStderr();
    SetLogFile(c.folder.c_str());
    TraceLog("lost");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The trace log cannot be kept: "), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find(": traced at the start\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("lost"), std::string::npos) << said;
    EXPECT_TRUE(GetLogFilePath().IsEmpty());
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/missing/deeper/logfile.txt"));
  EXPECT_EQ(ReadAll(blocked + "/logfile.txt/held"), "held");
}

}  // namespace
