#include "engine/foundation/tstring.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A read-only text of `length` "x" bytes and its NUL, made of one 1 MiB block
// mapped over and over, so that texts past 2 GiB cost next to no memory.
class LongText {
 public:
  explicit LongText(size_t length) {
    const size_t full = length / kChunk;
    size_ = (full + 1) * kChunk;
    int fd = memfd_create("long-text", 0);
    if (fd < 0 || ftruncate(fd, 2 * kChunk) != 0) return;
    // The first block is all "x"; the second holds the rest and the NUL.
    void* blocks = mmap(nullptr, 2 * kChunk, PROT_WRITE, MAP_SHARED, fd, 0);
    if (blocks != MAP_FAILED) {
      memset(blocks, 'x', kChunk + length % kChunk);
      munmap(blocks, 2 * kChunk);
      void* base = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      bool ok = base != MAP_FAILED;
      for (size_t i = 0; ok && i <= full; ++i) {
        // Populated at once: one call instead of a fault for every page.
        ok = mmap(static_cast<char*>(base) + i * kChunk, kChunk, PROT_READ,
                  MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd, i == full ? kChunk : 0) != MAP_FAILED;
      }
      if (ok) text_ = static_cast<const char*>(base);
      else if (base != MAP_FAILED) munmap(base, size_);
    }
    close(fd);
  }
  ~LongText() {
    if (text_) munmap(const_cast<char*>(text_), size_);
  }
  const char* text() const { return text_; }

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  const char* text_ = nullptr;
  size_t size_ = 0;
};

TEST(TStringTest, EmptyFormsAreAlike) {
  TString null_form;
  TString empty_text("");
  TString from_null(static_cast<const char*>(nullptr));
  EXPECT_EQ(null_form, empty_text);
  EXPECT_EQ(null_form, from_null);
  EXPECT_EQ(0, null_form.Length());
  EXPECT_EQ(0, empty_text.Length());
  ASSERT_NE(nullptr, null_form.CStr());
  EXPECT_STREQ("", null_form.CStr());
  EXPECT_EQ(16, from_null.Capacity());
  EXPECT_EQ(0, TString::Compare(null_form, empty_text));
}

TEST(TStringTest, CapacityByConstruction) {
  EXPECT_EQ(4, TString("abc").Capacity());               // exact copy of a C string
  EXPECT_EQ(16, TString("abc", 3).Capacity());           // bytes and a length
  EXPECT_EQ(21, TString(std::string(20, 'x').c_str(), 20).Capacity());
  EXPECT_EQ(16, (TString("ab") + TString("cd")).Capacity());
  EXPECT_EQ(16, (TString("ab") + 'c').Capacity());
  TString r("x");
  r.Reserve(40);
  EXPECT_EQ(40, r.Capacity());
  EXPECT_STREQ("x", r.CStr());
}

// Joining two texts of 1 GiB each takes the same refusal; it is not run
// here, as the halves alone would cost a GiB of memory.
TEST(TStringTest, TextsOf2GiBOrMoreAreRefusedAndLeaveTheStringEmpty) {
  LongText huge(size_t{1} << 31);
  ASSERT_NE(huge.text(), nullptr);
  const TString made(huge.text());
  EXPECT_EQ(made.Capacity(), 0);
  EXPECT_TRUE(TString(huge.text(), INT_MAX).IsEmpty());
}

TEST(TStringTest, CopiesShareAndWritesUnshare) {
  TString a("Hello");
  TString b = a;
  EXPECT_TRUE(a.SharesBufferWith(b));
  EXPECT_EQ(2, a.RefCount());
  b.ToLower();
  EXPECT_STREQ("Hello", a.CStr());
  EXPECT_STREQ("hello", b.CStr());
  EXPECT_EQ(1, a.RefCount());
  EXPECT_EQ(1, b.RefCount());
  EXPECT_EQ(6, b.Capacity());  // the private copy is exactly length + 1

  TString c = a;
  c += "!";
  EXPECT_STREQ("Hello", a.CStr());
  EXPECT_STREQ("Hello!", c.CStr());

  TString d = a;
  const TString& same = d;
  d = same;  // self-assignment keeps the buffer
  EXPECT_STREQ("Hello", d.CStr());
  EXPECT_EQ(2, a.RefCount());
}

TEST(TStringTest, AssignFromOwnText) {
  TString a("abcdef");
  a = a.CStr() + 2;
  EXPECT_STREQ("cdef", a.CStr());
}

TEST(TStringTest, AppendToItselfGivesTheTextTwice) {
  TString a("abc");
  a += a;
  EXPECT_STREQ("abcabc", a.CStr());
  TString big;
  big.Reserve(64);
  big += "xyz";
  big += big;  // room enough: no growth
  EXPECT_STREQ("xyzxyz", big.CStr());
  TString shared("pq");
  TString copy = shared;
  shared += copy;
  EXPECT_STREQ("pqpq", shared.CStr());
  EXPECT_STREQ("pq", copy.CStr());
}

TEST(TStringTest, AppendStopsAtNulAndAddsChars) {
  TString a("ab");
  a.Append("c\0d", 3);
  EXPECT_STREQ("abc", a.CStr());
  a += 'e';
  EXPECT_STREQ("abce", a.CStr());
  TString grown("ab");
  grown += TString("cdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(27, grown.Capacity());  // exact growth, no spare room
}

// A loop of appends reallocates a number of times that grows with the
// logarithm of the text, not with the number of appends.
TEST(TStringTest, AppendLoopsGrowTheBufferGeometrically) {
  const struct {
    const char* how;
    void (*append)(TString&);
  } cases[] = {
      {"one character", [](TString& t) { t += 'x'; }},
      {"a string", [](TString& t) { t += TString(",123"); }},
      {"bytes", [](TString& t) { t.Append("abcdefg", 7); }},
  };
  for (const auto& c : cases) {
    TString t("start");
    int regrowths = 0;
    for (int i = 0; i < 100000; ++i) {
      const int before = t.Capacity();
      c.append(t);
      if (t.Capacity() != before) ++regrowths;
    }
    EXPECT_LE(regrowths, 40) << c.how;
    EXPECT_EQ(static_cast<size_t>(t.Length()), std::strlen(t.CStr())) << c.how;
  }
}

// Random edits checked against std::string after every step: the length
// kept in the buffer, appends of the string's own text or of a copy that
// shares its buffer, and snapshots taken along the way that no later write
// may change.
TEST(TStringTest, EditsMatchAStdStringModel) {
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const pieces[] = {"", "a", "bc", "xyz!", "0123456789abcdef0123", "Q"};
  TString t;
  std::string model;
  std::vector<std::pair<TString, std::string>> snapshots;
  for (int step = 0; step < 4000; ++step) {
    const std::string piece = pieces[pick(6)];
    const int len = static_cast<int>(model.size());
    switch (pick(11)) {
      case 0:
        t += TString(piece.c_str());
        model += piece;
        break;
      case 1: {  // a NUL character appends nothing
        const char ch = pick(2) ? 'k' : '\0';
        t += ch;
        if (ch) model += ch;
        break;
      }
      case 2: {  // bytes with a NUL inside: the append stops there
        const std::string bytes = piece + std::string(1, '\0') + "tail";
        t.Append(bytes.data(), static_cast<int>(bytes.size()));
        model += piece;
        break;
      }
      case 3:
        if (len < 3000) {
          t += t;
          model += model;
        }
        break;
      case 4:  // a stretch of its own text
        if (len > 0) {
          const int from = pick(len);
          const int n = pick(len - from + 1);
          t.Append(t.CStr() + from, n);
          model += model.substr(static_cast<size_t>(from), static_cast<size_t>(n));
        }
        break;
      case 5:  // a copy sharing the buffer
        if (len < 3000) {
          const TString copy = t;
          t += copy;
          model += model;
        }
        break;
      case 6:
        snapshots.emplace_back(t, model);
        break;
      case 7:
        if (len > 0) {
          const int at = pick(len);
          const int n = pick(len - at + 1);
          t.Erase(at, n);
          model.erase(static_cast<size_t>(at), static_cast<size_t>(n));
        }
        break;
      case 8: {
        const int at = pick(len + 1);
        t.WriteAt(at, piece.c_str(), static_cast<int>(piece.size()), true);
        model = model.substr(0, static_cast<size_t>(at)) + piece;
        break;
      }
      case 9:
        t.Replace("a", "AA", kStringAll);
        for (size_t p = model.find('a'); p != std::string::npos; p = model.find('a', p + 2)) model.replace(p, 1, "AA");
        break;
      default:
        t.Reserve(len + 1 + pick(40));
        break;
    }
    if (model.size() > 6000) {
      t = TString();
      model.clear();
    }
    ASSERT_EQ(t.Length(), static_cast<int>(model.size())) << "step " << step;
    ASSERT_EQ(std::string(t.CStr()), model) << "step " << step;
  }
  for (const auto& [copy, text] : snapshots) EXPECT_EQ(std::string(copy.CStr()), text);
}

// The length after a write that does not terminate: the text ends at a NUL
// among the bytes, else at the old end when the write stays inside the
// text or starts past it, else at the first NUL after the written bytes.
TEST(TStringTest, WriteAtKeepsTheLengthOfWhatTheBlockHolds) {
  const struct {
    int pos;
    const char* bytes;
    int count;
    const char* expected;
  } cases[] = {
      {0, "XY", 2, "XYcdef"},      // inside the text
      {4, "XYZ", 3, "abcdXYZ"},    // over the terminator, zeros after it
      {2, "X\0Y", 3, "abX"},       // a NUL among the bytes
      {8, "XY", 2, "abcdef"},      // past the end: the gap keeps the old end
      {6, "", 0, "abcdef"},
  };
  for (const auto& c : cases) {
    TString t;
    t.WriteAt(0, "abcdef", 6, true);
    t.WriteAt(c.pos, c.bytes, c.count, false);
    EXPECT_STREQ(c.expected, t.CStr()) << c.pos;
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), t.Length()) << c.pos;
  }
  // Erased bytes still in the block come back when the terminator is
  // written over.
  TString erased("abcdef");
  erased.Erase(2);
  erased.WriteAt(2, "X", 1, false);
  EXPECT_STREQ("abXdef", erased.CStr());
  EXPECT_EQ(6, erased.Length());
  // Its own text written where the buffer must grow.
  TString own;
  own.WriteAt(0, "0123456789abcde", 15, true);
  own.WriteAt(-1, own.CStr(), own.Length(), true);
  EXPECT_STREQ("0123456789abcde0123456789abcde", own.CStr());
}

TEST(TStringTest, BytesWithNulsKeepLengthAtFirstNul) {
  TString t("a\0b", 3);
  EXPECT_EQ(1, t.Length());
  EXPECT_EQ('a', t.CharAt(0));
  EXPECT_EQ(0, t.CharAt(1));
  EXPECT_EQ(0, t.CharAt(-1));
  EXPECT_EQ(0, t.CharAt(100));
}

struct FindCase {
  const char* text;
  const char* needle;
  int flags;
  int start;
  int expected;
  const char* why;
};

TEST(TStringTest, FindTable) {
  const FindCase cases[] = {
      {"abcb", "b", kStringBackward, 0, 3, "backward from the end"},
      {"abcb", "cb", kStringBackward, 0, 2, "a match ending at the last byte"},
      {"abcb", "b", kStringBackward, 1, 1, "start counts from the end"},
      {"abcb", "b", 0, 0, 1, "forward"},
      {"abcb", "b", 0, 2, 3, "forward from start"},
      {"abc", "", 0, 1, 1, "empty needle matches at the first candidate"},
      {"", "a", 0, 0, -1, "empty text"},
      {"", "", 0, 0, -1, "empty text, empty needle"},
      {"abc", "a", 0, 3, -1, "start at the end"},
      {"abc", "a", 0, -1, -1, "negative start"},
      {"abc", "abcd", 0, 0, -1, "needle longer than the text"},
      {"xABc", "ab", kStringNoCase, 0, 1, "no case"},
      {"xABc", "ab", 0, 0, -1, "case matters"},
      {"abab", "AB", kStringNoCase | kStringBackward, 0, 2, "no case, backward"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, TString(c.text).Find(c.needle, c.flags, c.start)) << c.why;
}

TEST(TStringTest, FindCharTable) {
  const FindCase cases[] = {
      {"xa", "A", kStringNoCase, 0, 1, "no case"},
      {"xa", "A", 0, 0, -1, "case matters"},
      {"abca", "a", kStringBackward, 0, 3, "backward"},
      {"abca", "a", kStringBackward, 1, 0, "backward, start from the end"},
      {"abca", "a", 0, 1, 3, "forward from start"},
      {"abc", "c", 0, 5, -1, "start past the end"},
      {"", "a", 0, 0, -1, "empty"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, TString(c.text).FindChar(c.needle[0], c.flags, c.start)) << c.why;
  EXPECT_EQ(-1, TString("abc").FindChar('\0'));
}

TEST(TStringTest, SubstrTable) {
  struct Case {
    const char* text;
    int start, count;
    const char* expected;
  } cases[] = {
      {"++score", 2, -1, "score"}, {"abc", 5, 2, ""},   {"abc", 1, 0, ""},   {"abc", 1, 100, "bc"},
      {"abc", 0, 2, "ab"},         {"abc", -1, 2, ""},  {"abc", 3, -1, ""},  {"abc", 1, -5, "bc"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.expected, TString(c.text).Substr(c.start, c.count).CStr()) << c.text << " " << c.start;
}

TEST(TStringTest, ReplaceTable) {
  struct Case {
    const char* text;
    const char* find;
    const char* with;
    int flags, start;
    const char* expected;
    const char* why;
  } cases[] = {
      {"aaa", "a", "bb", kStringAll, 0, "bbbbbb", "growth, inserted text never searched"},
      {"xabab", "ab", "", 0, 0, "xab", "first only"},
      {"xabab", "ab", "", kStringAll, 0, "x", "every one, shrinking"},
      {"abc", "", "z", kStringAll, 0, "abc", "empty find matches nothing"},
      {"abc", "", "", kStringAll, 0, "abc", "empty find and with ends"},
      {"", "a", "b", kStringAll, 0, "", "empty text"},
      {"aXbxc", "x", "-", kStringAll | kStringNoCase, 0, "a-b-c", "no case"},
      {"abab", "ab", "cd", kStringAll, 1, "abcd", "from start"},
      {"a.b.c", ".", "..", kStringAll | kStringBackward, 0, "a..b..c", "backward, every one"},
      {"a.b.c", ".", "::", kStringBackward, 0, "a.b::c", "backward, the last one"},
  };
  for (const auto& c : cases) {
    TString t(c.text);
    t.Replace(c.find, c.with, c.flags, c.start);
    EXPECT_STREQ(c.expected, t.CStr()) << c.why;
  }
}

TEST(TStringTest, ReplaceWithItselfAndInSharedBuffer) {
  TString t("ab");
  t.Replace("a", t, kStringAll);
  EXPECT_STREQ("abb", t.CStr());
  TString original("one two");
  TString copy = original;
  copy.Replace("two", "three");
  EXPECT_STREQ("one two", original.CStr());
  EXPECT_STREQ("one three", copy.CStr());
}

TEST(TStringTest, EraseTable) {
  struct Case {
    const char* text;
    int start, count;
    const char* expected;
  } cases[] = {
      {"abcdef", 1, 100, "a"}, {"abcdef", 1, -1, "a"}, {"abcdef", 1, 2, "adef"},
      {"abcdef", 6, 1, "abcdef"}, {"abcdef", -2, 1, "abcdef"}, {"abcdef", 0, 0, "abcdef"},
  };
  for (const auto& c : cases) {
    TString t(c.text);
    t.Erase(c.start, c.count);
    EXPECT_STREQ(c.expected, t.CStr()) << c.start << "," << c.count;
  }
}

TEST(TStringTest, WriteAtBuildsTextByDoubling) {
  TString t;
  int pos = t.WriteAt(-1, "abc", 3, true);
  EXPECT_EQ(3, pos);
  EXPECT_EQ(16, t.Capacity());  // empty: exactly the needed size, not below 16
  std::string expected = "abc";
  for (int i = 0; i < 10; ++i) {
    pos = t.WriteAt(pos, "0123456789", 10, false);
    expected += "0123456789";
  }
  t.WriteAt(pos, "", 0, true);
  EXPECT_STREQ(expected.c_str(), t.CStr());
  EXPECT_EQ(128, t.Capacity());  // 16 doubled until 104 fits
  // Overwrite in the middle without terminating keeps the rest.
  t.WriteAt(0, "XY", 2, false);
  EXPECT_EQ('X', t.CharAt(0));
  EXPECT_EQ(static_cast<int>(expected.size()), t.Length());
}

TEST(TStringTest, WriteAtUnterminatedNeverRunsPastTheBlock) {
  TString t;
  t.Reserve(16);
  t.WriteAt(0, "0123456789abcde", 15, false);  // fills the block but its last byte
  EXPECT_EQ(15, t.Length());
}

TEST(TStringTest, FormatSizes) {
  std::string five_thousand(5000, 'q');
  TString big = TString::Format("%s", five_thousand.c_str());
  EXPECT_EQ(5000, big.Length());
  EXPECT_EQ(5001, big.Capacity());
  std::string edge(4095, 'e');
  TString at_edge = TString::Format("%s", edge.c_str());
  EXPECT_EQ(4095, at_edge.Length());
  EXPECT_EQ(4096, at_edge.Capacity());
  std::string just_over(4096, 'o');
  EXPECT_EQ(4096, TString::Format("%s", just_over.c_str()).Length());
  EXPECT_STREQ("7-x-2.50", TString::Format("%d-%s-%.2f", 7, "x", 2.5).CStr());
  TString p("old");
  p.Printf("%05d", 42);
  EXPECT_STREQ("00042", p.CStr());
}

TEST(TStringTest, NumbersAndCodePoints) {
  EXPECT_EQ(12, TString("12abc").ToInt());
  EXPECT_EQ(0, TString().ToInt());
  EXPECT_EQ(-7, TString("-7").ToInt());
  EXPECT_FLOAT_EQ(2.5f, TString("2.5").ToFloat());
  EXPECT_FLOAT_EQ(0.0f, TString().ToFloat());
  EXPECT_TRUE(TString::FromCodePoint(0x110000).IsEmpty());
  EXPECT_TRUE(TString::FromCodePoint(0xFEFF).IsEmpty());
  EXPECT_STREQ("\xC3\xA9", TString::FromCodePoint(0xE9).CStr());
}

TEST(TStringTest, ComparisonAndMapOrder) {
  EXPECT_LT(TString::Compare("B", "a"), 0);  // byte order: upper case first
  EXPECT_GT(TString::Compare("\xC3\xA9", "z"), 0);  // bytes are unsigned
  EXPECT_LT(TString::Compare("", "a"), 0);
  EXPECT_GT(TString::Compare("a", TString()), 0);
  EXPECT_EQ(0, TString::Compare("abc", "abc"));
  EXPECT_LT(TString::Compare("ab", "abc"), 0);
  // C strings compare as the strings made of them, null as empty.
  const char* const texts[] = {nullptr, "", "a", "B", "ab", "\xC3\xA9"};
  for (const char* a : texts)
    for (const char* b : texts) EXPECT_EQ(TString::Compare(TString(a), TString(b)), TString::Compare(a, b));
  EXPECT_TRUE(TString("x") == "x");
  EXPECT_TRUE(TString("x") != "y");
  std::map<TString, int> m{{"b", 1}, {"B", 2}, {"a", 3}};
  std::string order;
  for (auto& [k, v] : m) order += k.CStr();
  EXPECT_EQ("Bab", order);
}

}  // namespace
