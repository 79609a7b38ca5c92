// The command line: a table of argument vectors and what each gives, and
// the settings the record writes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/file_system.h"
#include "engine/startup/command_line.h"

namespace {

// Builds an argument vector like the one main receives, with the program name in front. The name
// is inserted before the pointers are gathered, because inserting moves the strings and would
// leave earlier pointers dangling. The closing null is not part of the count.
TCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "kestrane");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// The record as one line of text, so each table row states all of it.
std::string Describe(const TCommandLine& c) {
  // The words come out in this fixed order, whatever the order of the arguments, and each is
  // followed by a blank; the status is always last and ends the text without one.
  std::string d;
  auto flag = [&](bool on, const char* name) {
    if (on) d += std::string(name) + " ";
  };
  flag(c.embedded, "embedded");
  // A negative descriptor means none was accepted, so a refused "-wnd=" shows as "embedded" with
  // no "fd=" after it.
  if (c.host_fd >= 0) d += "fd=" + std::to_string(c.host_fd) + " ";
  flag(c.multiple, "multiple");
  // The brackets keep an empty code visible: "cheat=[]" differs from no cheat option at all.
  if (c.cheat) d += "cheat=[" + c.cheat_code + "] ";
  flag(c.orv, "orv");
  flag(c.quindo, "quindo");
  flag(c.ubr, "ubr");
  flag(c.axtest, "axtest");
  flag(c.host_page, "pq");
  flag(c.string_test, "stringtest");
  if (c.has_working_folder) d += "wd=[" + c.working_folder + "] ";
  if (!c.host_program.empty()) d += "host=[" + c.host_program + "] ";
  // A pair with a refusal text stays in the list but is shown as "refuse", so a row also proves
  // that refused pairs keep their place among the others.
  for (const TOptionPair& p : c.options) d += (p.refusal.empty() ? "set " : "refuse ") + p.key + "=[" + p.value + "] ";
  // This is derived from the other switches: the rows expect it with "--multiple" and with an
  // embedded start, even when the host descriptor was refused.
  flag(c.SkipsSingleInstance(), "skip");
  d += "status=" + std::to_string(c.status);
  return d;
}

struct Case {
  std::vector<std::string> args;
  const char* expected;
  const char* why;
};

// Each row holds the arguments without the program name, the exact text Describe must give, and a
// note printed on failure. Descriptors are hexadecimal: "1f" is 1 * 16 + 15 = 31, and "123456789"
// has nine digits, so it needs more than 32 bits. "ffffffff" fits 32 bits but is above 2147483647,
// the largest int. In options, a blank belongs to the value only when a later & closes it: "a=x
// y&b=2" gives "x y", while "a=x y" gives "x".
const Case kCases[] = {
    {{}, "status=0", "nothing given"},
    {{"--multiple"}, "multiple skip status=0", ""},
    {{"-wnd=1f"}, "embedded fd=31 skip status=0", "a hexadecimal descriptor"},
    {{"-wnd=0x10"}, "embedded fd=16 skip status=0", "with its prefix"},
    {{"-wnd=0"}, "embedded skip status=-1", "0 names no host"},
    {{"-wnd="}, "embedded skip status=-1", "no number"},
    {{"-wnd=12g"}, "embedded skip status=-1", "not a whole hexadecimal token"},
    {{"-wnd=123456789"}, "embedded skip status=-1", "more than 32 bits"},
    {{"-wnd=ffffffff"}, "embedded skip status=-1", "no descriptor is that large"},
    {{"-wnd=5", "-wnd=0"}, "embedded fd=5 skip status=0", "the first occurrence counts"},
    {{"--cheat", "CODE", "--multiple"}, "multiple cheat=[CODE] skip status=0", ""},
    {{"--cheat", "--multiple"}, "cheat=[--multiple] status=0", "the code is a value, never an option"},
    {{"--cheat"}, "cheat=[] status=0", "no code after it"},
    {{"--cheat", "A", "--cheat", "B"}, "cheat=[A] status=0", "the first code counts"},
    {{"--multiplex", "x--multiple", "-orvx", "--cheatcode"}, "status=0", "options are whole arguments"},
    {{"-wd=--multiple"}, "wd=[--multiple] status=0", "a value containing an option switches nothing"},
    {{"options=k=--multiple"}, "set k=[--multiple] status=0", ""},
    {{"-orv", "-quindo", "-ubr", "--axtest", "--stringtest", "-pq=1"},
     "orv quindo ubr axtest pq stringtest status=0", "switches"},
    {{"-pq"}, "status=0", "\"-pq=\" needs its equals sign"},
    {{"-wd=/tmp/a b"}, "wd=[/tmp/a b] status=0", "an argument may hold blanks"},
    {{"-wd=\"/tmp/a b\" rest"}, "wd=[/tmp/a b] status=0", "a quoted folder ends at its quote"},
    {{"-wd=a", "-wd=b"}, "wd=[a] status=0", ""},
    {{"-host=firefox"}, "host=[firefox] status=0", "any length"},
    {{"options=a=1&b=2", "--multiple"}, "multiple set a=[1] set b=[2] skip status=0", ""},
    {{"options=a=x y&b=2"}, "set a=[x y] set b=[2] status=0", "a blank inside a value followed by &"},
    {{"options=a=x y"}, "set a=[x] status=0", "the last value ends at a blank"},
    {{"options= a=1"}, "status=0", "a blank first sets nothing"},
    {{"options=a"}, "status=0", "a key without = sets nothing"},
    {{"options=a="}, "set a=[] status=0", "an empty value"},
    {{"options=a=1&"}, "set a=[1] status=0", "nothing after the last &"},
    {{"options=a=1", "options=b=2"}, "set a=[1] status=0", "the first options= counts"},
    {{"options=encryptionkey=k&cheatmode=1&z=3&computerid=c&encryptionkeysuffix=s&cheatcode=d&installkey=i"},
     "refuse encryptionkey=[k] refuse cheatmode=[1] set z=[3] refuse computerid=[c] "
     "refuse encryptionkeysuffix=[s] set cheatcode=[d] set installkey=[i] status=0",
     "identity and secrets are refused, later pairs still apply"},
    {{"options=viewportscale=2&viewportscale=1.5&viewportscale=0&viewportscale=-1"},
     "set viewportscale=[2] set viewportscale=[1.5] refuse viewportscale=[0] refuse viewportscale=[-1] status=0", ""},
    {{"options=viewportscale=inf&viewportscale=nan&viewportscale=abc&viewportscale=1e999"},
     "refuse viewportscale=[inf] refuse viewportscale=[nan] refuse viewportscale=[abc] "
     "refuse viewportscale=[1e999] status=0",
     "not finite or not a number"},
};

TEST(CommandLine, TableOfArgumentVectors) {
  for (const Case& c : kCases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " | ";
    // Expected rather than asserted, so one failing row does not hide the rest; the joined
    // arguments tell which row it was.
    EXPECT_EQ(Describe(Parse(c.args)), c.expected) << joined << c.why;
  }
}

TEST(CommandLine, ArgumentsAreKeptAndJoinedWithSingleBlanks) {
  TCommandLine line = Parse({"-orv", "a b", "", "c"});
  EXPECT_EQ(line.arguments, (std::vector<std::string>{"-orv", "a b", "", "c"}));
  // The empty argument still gets its separators, hence two blanks before "c". The blank inside "a
  // b" looks like any other, so only the arguments list keeps the boundaries.
  EXPECT_EQ(line.joined, "-orv a b  c");
  EXPECT_EQ(Parse({}).joined, "");
  // A vector shorter than its count ends at its null.
  const char* argv[] = {"kestrane", "--multiple", nullptr};
  // The array has three entries while the count says 5, so trusting the count alone would read
  // past its end.
  EXPECT_TRUE(ParseCommandLine(5, argv).multiple);
}

// Settings and the log file are process-wide, so each test starts with empty settings and a log in
// a folder of its own.
class ApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearConfig();
    SetLogFile(folder_.Path().c_str());
  }
  void TearDown() override {
    // The log is let go here, before folder_ is destroyed along with the fixture.
    SetLogFile(nullptr);
    ClearConfig();
  }
  // Reads the whole log so far; a file that cannot be opened gives an empty string.
  std::string Log() const {
    std::ifstream in(folder_.Path() + "/logfile.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempFolder folder_;
};

TEST_F(ApplyTest, PairsAreWrittenInOrderAndRefusalsTraced) {
  SetConfig("encryptionkey", "original");
  SetConfig("x", "from settings.xml");
  // x appears twice with a refused pair between: the later value wins, and the refusal does not
  // stop the pairs after it.
  ApplyOptionPairs(Parse({"options=x=1&encryptionkey=evil&x=2&viewportscale=0"}));
  EXPECT_STREQ(GetConfig("x").CStr(), "2");
  EXPECT_STREQ(GetConfig("encryptionkey").CStr(), "original");
  // The fallback comes back only if the refused scale was never written; a stored "0" would show
  // here.
  EXPECT_STREQ(GetConfig("viewportscale", "unset").CStr(), "unset");
  std::string log = Log();
  EXPECT_NE(log.find("\"encryptionkey\" cannot be given on the command line"), std::string::npos) << log;
  EXPECT_NE(log.find("viewportscale \"0\" is not a positive number"), std::string::npos) << log;
}

TEST_F(ApplyTest, TheDeveloperModeNeedsTheCheckFromEitherPath) {
  // These settings are in place before the expected code is computed, so the test and the check
  // work from the same values.
  SetConfig(kCipherKeyConstantSetting, "Qz7");
  SetConfig("encryptionkey", "KeyTextHere!");
  SetConfig("computerid", "0123456789ABCDEF");
  // The right code is the computer id encrypted with the encryption key, which is why both of
  // those settings are refused on the command line.
  const std::string right = TCipher("KeyTextHere!").EncryptString("0123456789ABCDEF").CStr();

  // A wrong code is no error to the caller; the mode simply reads 0 afterwards.
  ApplyCheatCode(Parse({"--cheat", "wrong"}));
  EXPECT_STREQ(GetConfig("cheatmode").CStr(), "0");
  // Neither a mode nor an id of one's own passes the check.
  ApplyOptionPairs(Parse({"options=cheatmode=1&computerid=x"}));
  EXPECT_STREQ(GetConfig("cheatmode").CStr(), "0");
  EXPECT_STREQ(GetConfig("computerid").CStr(), "0123456789ABCDEF");

  // ApplyOptionPairs runs the check itself: the mode turns on here with no call to ApplyCheatCode
  // in between.
  ApplyOptionPairs(Parse({"options=cheatcode=" + right}));
  EXPECT_STREQ(GetConfig("cheatmode").CStr(), "1");
  // The mode is already 1, so this shows that a right code on the other path keeps it on.
  ApplyCheatCode(Parse({"--cheat", right}));
  EXPECT_STREQ(GetConfig("cheatmode").CStr(), "1");
  // With no "--cheat" given, the code stored earlier must survive rather than be overwritten with
  // an empty one.
  ApplyCheatCode(Parse({}));
  EXPECT_STREQ(GetConfig("cheatcode").CStr(), right.c_str());
}

TEST_F(ApplyTest, WorkingFolderIsTracedAndAFailureToo) {
  // The current directory belongs to the whole process, so it is remembered here and put back
  // before the temporary folder goes away.
  const std::string before = platform::CurrentDirectory();
  // No folder given counts as success.
  EXPECT_TRUE(ApplyWorkingFolder(Parse({})));
  EXPECT_TRUE(ApplyWorkingFolder(Parse({"-wd=" + folder_.Path()})));
  EXPECT_EQ(platform::CurrentDirectory(), folder_.Path());
  // A failed switch reports false and leaves the process in the folder it was in.
  EXPECT_FALSE(ApplyWorkingFolder(Parse({"-wd=" + folder_.Path() + "/missing"})));
  EXPECT_EQ(platform::CurrentDirectory(), folder_.Path());
  // Restored before the log is read, which works because the log is opened by the temporary
  // folder's own path.
  ASSERT_TRUE(platform::ChangeDirectory(before));
  std::string log = Log();
  EXPECT_NE(log.find("Switching current directory to: " + folder_.Path()), std::string::npos) << log;
  EXPECT_NE(log.find("Could not switch to " + folder_.Path() + "/missing"), std::string::npos) << log;
}

}  // namespace
