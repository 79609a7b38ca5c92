// The engine's reader of small files it does not write itself, and the
// machine id read through it, against what may stand under such a name.
#include <cerrno>
#include <string>

#include "engine/foundation/tests/hostile_files.h"
#include "engine/platform/machine_id.h"
#include "engine/platform/small_file_reader.h"
#include "file_test_support.h"

namespace files_test {
namespace {

using platform::SmallFileRead;

// Gives results as words, so a failed comparison prints "too large" rather than a bare number. The
// final return is reached only by a value outside the listed ones.
const char* SmallFileReadName(SmallFileRead read) {
  switch (read) {
    case SmallFileRead::kRead: return "read";
    case SmallFileRead::kCannotOpen: return "cannot open";
    case SmallFileRead::kNotRegular: return "not regular";
    case SmallFileRead::kTooLarge: return "too large";
    case SmallFileRead::kCannotRead: return "cannot read";
  }
  return "?";
}

class OutsideFilesTest : public TempFolderTest {
 protected:
  // Every case reuses this one path, so each step replaces what the step before it left there.
  std::string Path() const { return (root_ / "outside.txt").string(); }
};

TEST_F(OutsideFilesTest, OnlySmallRegularFilesAreReadAndNothingWaits) {
  const struct {
    HostileFile kind;
    SmallFileRead expected;
  } hostile[] = {
      {HostileFile::kFifo, SmallFileRead::kNotRegular},       {HostileFile::kLinkToFifo, SmallFileRead::kNotRegular},
      {HostileFile::kLinkToZero, SmallFileRead::kNotRegular}, {HostileFile::kSparse, SmallFileRead::kTooLarge},
      {HostileFile::kFolder, SmallFileRead::kNotRegular},     {HostileFile::kUnreadable, SmallFileRead::kCannotOpen},
      {HostileFile::kLinkLoop, SmallFileRead::kCannotOpen},   {HostileFile::kDanglingLink, SmallFileRead::kCannotOpen},
  };
  // Fails when a kind is added to the shared list but not to this table. It compares counts only,
  // not which kinds are present.
  ASSERT_EQ(std::size(hostile), AllHostileOutsideFiles().size());
  for (const auto& c : hostile) {
    SCOPED_TRACE(HostileFileName(c.kind));
    ASSERT_TRUE(MakeHostileFile(Path(), c.kind, "abc"));
    // Starts non-empty so that the check for "" below proves a refused read clears the caller's
    // string.
    std::string bytes = "left over";
    SmallFileRead read = SmallFileRead::kRead;
    int error = 0;
    EXPECT_TRUE(EndsWithoutWaiting(Path(), [&] {
      // Root may open a file whatever its permission bits, so the unreadable case needs an
      // ordinary user. A failed ASSERT leaves only the lambda; read then stays kRead, which no row
      // expects, so the case still fails.
      ASSERT_TRUE(ReadAsPlainUser());
      read = platform::ReadSmallFile(Path(), 1024, &bytes);
      // Copied straight after the read, since later calls may overwrite errno and the refusal text
      // below needs it.
      error = errno;
    }));
    EXPECT_STREQ(SmallFileReadName(read), SmallFileReadName(c.expected));
    EXPECT_EQ(bytes, "");
    // The trace line says what stands there.
    const std::string refusal = platform::SmallFileRefusal(Path(), read, 1024, error);
    // rfind from position 0 finding a match at 0 is a prefix test, so the text may go on after the
    // expected words.
    EXPECT_EQ(refusal.rfind(SaidOfOutsideFile(c.kind), 0), 0u) << refusal;
    if (c.kind == HostileFile::kSparse) {
      EXPECT_EQ(refusal, "is larger than 1024 bytes");
    }
  }

  const struct {
    const char* why;
    std::string bytes;
    SmallFileRead expected;
  } sizes[] = {
      {"empty", "", SmallFileRead::kRead},
      {"at the limit", std::string(1024, 'x'), SmallFileRead::kRead},
      {"a byte past it", std::string(1025, 'x'), SmallFileRead::kTooLarge},
  };
  // The limit is inclusive: 1024 bytes are read and 1025 refused, while an empty file is a
  // successful read.
  for (const auto& c : sizes) {
    WriteBytes(Path(), c.bytes);
    std::string bytes;
    EXPECT_STREQ(SmallFileReadName(platform::ReadSmallFile(Path(), 1024, &bytes)), SmallFileReadName(c.expected))
        << c.why;
    // A file past the limit yields nothing, not its first 1024 bytes.
    EXPECT_EQ(bytes, c.expected == SmallFileRead::kRead ? c.bytes : "") << c.why;
  }
  std::string bytes;
  fs::remove(Path());
  EXPECT_EQ(platform::ReadSmallFile(Path(), 1024, &bytes), SmallFileRead::kCannotOpen);
  EXPECT_EQ(errno, ENOENT);
  // kCannotOpen covers both missing and unreadable files, so the error number passed in has to
  // tell them apart.
  EXPECT_EQ(platform::SmallFileRefusal(Path(), SmallFileRead::kCannotOpen, 1024, ENOENT), "") << "a missing file is no news";
}

TEST_F(OutsideFilesTest, AMachineIdIsTheFirstLineOfASmallRegularFile) {
  std::string id;
  // The space and carriage return before the line feed must be trimmed too, leaving just the 32
  // digits.
  WriteBytes(Path(), "0123456789abcdef0123456789abcdef \r\nsecond\n");
  ASSERT_TRUE(ReadMachineIdFile(Path(), id));
  EXPECT_EQ(id, "0123456789abcdef0123456789abcdef");
  for (HostileFile kind : AllHostileOutsideFiles()) {
    SCOPED_TRACE(HostileFileName(kind));
    // The content would be a valid id, so a refusal can come only from what kind of file stands
    // there.
    ASSERT_TRUE(MakeHostileFile(Path(), kind, "0123456789abcdef0123456789abcdef\n"));
    // Starts true so that a lambda that stops early, before the read, fails the check below.
    bool found = true;
    EXPECT_TRUE(EndsWithoutWaiting(Path(), [&] {
      ASSERT_TRUE(ReadAsPlainUser());
      std::string other;
      found = ReadMachineIdFile(Path(), other);
    }));
    EXPECT_FALSE(found);
  }
}

}  // namespace
}  // namespace files_test
