// "user:hiscore.dat": its plain text, its stored bytes and what a damaged
// or foreign file does.
#include "engine/online/hiscore_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/byte_order.h"
#include "engine/foundation/zxml.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/online/xor_checksum.h"

namespace hiscore_test {
namespace {

// Follows the local high-score data through its stored form in both directions: data to XML text
// to enciphered bytes with a checksum trailer, and back again. FixedData supplies one account, two
// tables and two medals whose exact text stands in kFixedPlainText, so a change to either must be
// matched in the other. The writer, round-trip and encoding tests start from that data, while the
// reading tests feed in hand-made text or altered bytes and look at what survives. The decoder
// returns a check result and hands over text only on a match; the reader then fills a
// HiscoreLocalData.
HiscoreLocalData FixedData() {
  HiscoreLocalData data;
  data.RememberAccount("ann", "Ann \"A\" & co", "pw<1>");
  HiscoreEntry row;
  row.name = "ann";
  row.score = 120;
  row.guid = "0123456789abcdef0123456789abcdef";
  row.version = "1.0";
  row.submitted = true;
  data.AddScore("mode1", row, false);
  // A row's empty attributes are left out of the text, so this one is written with just rank,
  // score and submit, at rank 2 below the 120.
  HiscoreEntry bare;  // every optional attribute empty
  bare.score = 7;
  data.AddScore("mode1", bare, false);
  HiscoreEntry full;
  // The two UTF-8 bytes of the last letter are written one by one as the character references 195
  // and 169, and must read back as the same two bytes.
  full.name = "Jos\xC3\xA9";
  full.score = 7;
  full.game_data = "12345";
  full.server_data = "<x/>";
  full.guid = "g2";
  // Added after mode1 yet written before it, because tables come out in key order. The medals
  // below keep the order in which they were awarded.
  data.AddScore("mode0", full, false);
  HiscoreMedal medal;
  medal.name = "brambleton_medal2";
  medal.per = kMedalPerType;
  medal.mode = "mode1";
  medal.game_data = "12345";
  data.AwardMedal("ann", medal);
  // The same object is used again, so mode1 is still set and appears in the golden text although
  // this medal is per game. Its empty gameData is written too, unlike that of a score row.
  medal.name = "brambleton_medal1";
  medal.per = kMedalPerGame;
  medal.game_data = "";
  medal.submitted = true;
  data.AwardMedal("ann", medal);
  return data;
}

constexpr const char* kFixedPlainText =
    "<?xml version=\"1.0\"?>\n"
    "<user\n"
    "    player=\"ann\"\n"
    "    name=\"Ann &quot;A&quot; &amp; co\"\n"
    "    pass=\"pw&lt;1&gt;\">\n"
    "</user>\n"
    "<score\n"
    "    name=\"mode0\">\n"
    "    <row\n"
    "        rank=\"1\"\n"
    "        score=\"7\"\n"
    "        submit=\"0\"\n"
    "        guid=\"g2\"\n"
    "        name=\"Jos&#195;&#169;\"\n"
    "        gameData=\"12345\"\n"
    "        serverData=\"&lt;x/&gt;\">\n"
    "    </row>\n"
    "</score>\n"
    "<score\n"
    "    name=\"mode1\">\n"
    "    <row\n"
    "        rank=\"1\"\n"
    "        score=\"120\"\n"
    "        submit=\"1\"\n"
    "        guid=\"0123456789abcdef0123456789abcdef\"\n"
    "        name=\"ann\"\n"
    "        version=\"1.0\">\n"
    "    </row>\n"
    "    <row\n"
    "        rank=\"2\"\n"
    "        score=\"7\"\n"
    "        submit=\"0\">\n"
    "    </row>\n"
    "</score>\n"
    "<medals\n"
    "    user=\"ann\">\n"
    "    <medal\n"
    "        medalname=\"brambleton_medal2\"\n"
    "        type=\"type\"\n"
    "        mode=\"mode1\"\n"
    "        gameData=\"12345\"\n"
    "        submit=\"0\">\n"
    "    </medal>\n"
    "    <medal\n"
    "        medalname=\"brambleton_medal1\"\n"
    "        type=\"game\"\n"
    "        mode=\"mode1\"\n"
    "        gameData=\"\"\n"
    "        submit=\"1\">\n"
    "    </medal>\n"
    "</medals>\n";

TEST(HiscoreFileTest, FixedDataGivesTheGoldenPlainText) {
  EXPECT_EQ(std::string(BuildHiscorePlainText(FixedData()).CStr()), kFixedPlainText);
}

TEST(HiscoreFileTest, StoredBytesAreTheRawCipherOfTextAndNulThenTheEncipheredChecksum) {
  const TString plain = BuildHiscorePlainText(FixedData());
  const std::string bytes = EncodeHiscoreFile(plain, TestCipher());
  const size_t text_size = static_cast<size_t>(plain.Length()) + 1;
  // The NUL is enciphered along with the text, hence the one added above. A size of 15 gives 16
  // bytes, but 16 gives 24: text that fills its last block gains a whole block of padding.
  const size_t body_size = (text_size / 8 + 1) * 8;  // PKCS#5 always pads
  ASSERT_EQ(bytes.size(), body_size + kHiscoreTrailerSize);

  std::string body(body_size, '\0');
  // The body is enciphered here on its own, apart from the encoder, so the test fixes the layout
  // of the file and not just that encoding and decoding agree. The buffer must already have its
  // full padded size.
  ASSERT_EQ(TestCipher().Encrypt(plain.CStr(), static_cast<int>(text_size), body.data(),
                                 static_cast<int>(body_size), false), 0);
  EXPECT_EQ(bytes.substr(0, body_size), body);

  std::string checksum;
  // The checksum is taken over the enciphered body, not over the text, and is laid out low byte
  // first. Its 4 bytes pad out to a single 8-byte block, which is the whole trailer.
  AppendLe32(checksum, ComputeXorChecksum(body.data(), body.size()));
  std::string trailer(8, '\0');
  ASSERT_EQ(TestCipher().Encrypt(checksum.data(), 4, trailer.data(), 8, false), 0);
  EXPECT_EQ(bytes.substr(body_size), trailer);
}

TEST(HiscoreFileTest, XorChecksumFoldsEveryFourthByteTogether) {
  const unsigned char bytes[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF};
  EXPECT_EQ(ComputeXorChecksum(bytes, 0), 0u);
  EXPECT_EQ(ComputeXorChecksum(bytes, 4), 0x08040201u);
  // Worked by position modulo four: 01, 10 and FF fold to EE, 02 and 20 to 22, 04 and 40 to 44, 08
  // and 80 to 88. The first position gives the lowest byte, and the odd ninth byte is folded in
  // alone.
  EXPECT_EQ(ComputeXorChecksum(bytes, 9), 0x884422EEu);
}

TEST(HiscoreFileTest, PlainTextRoundTripsThroughTheReader) {
  const TString plain = BuildHiscorePlainText(FixedData());
  HiscoreLocalData read;
  // Appending the NUL as a character embeds it in the string. If reading went by the string's size
  // instead of stopping there, the ghost account would turn up in the rebuilt text.
  ReadHiscorePlainText(std::string(plain.CStr()) + '\0' + "<user player=\"ghost\"/>", &read);
  EXPECT_EQ(std::string(BuildHiscorePlainText(read).CStr()), kFixedPlainText) << "nothing past the NUL is read";
  const HiscoreTable* mode1 = read.FindTable("mode1");
  ASSERT_NE(mode1, nullptr);
  // FixedData does not set this flag and the text has no attribute for it, yet a row read back is
  // marked anonymous.
  EXPECT_TRUE(mode1->rows[0].anonymous);
  EXPECT_TRUE(mode1->rows[0].submitted);
  EXPECT_STREQ(read.FindTable("mode0")->rows[0].name.CStr(), "Jos\xC3\xA9");
}

// What the reader keeps of plain texts that are not quite what the writer
// makes.
TEST(HiscoreFileTest, ReaderTakesWhatItCanAndNormalisesTables) {
  struct Case {
    const char* why;
    std::string text;
    const char* tables;  // "name:score:rank|..." per table, in key order
  } cases[] = {
      {"a table without rows is ignored", "<score name=\"a\"></score>", ""},
      {"rows are sorted and re-ranked", "<score name=\"a\"><row score=\"1\" rank=\"9\"/><row score=\"5\"/></score>",
       "a:5:1 a:1:2"},
      {"a later table of the same name replaces the earlier",
       "<score name=\"a\"><row score=\"1\"/></score><score name=\"a\"><row score=\"2\"/></score>", "a:2:1"},
      {"numbers are clamped", "<score name=\"a\"><row score=\"99999999999\"/><row score=\"-99999999999\"/></score>",
       "a:2147483647:1 a:-2147483648:2"},
      {"a cut text keeps the complete elements", "<score name=\"a\"><row score=\"3\"/></score><score name=\"b\"><ro",
       "a:3:1"},
      {"no text at all", "", ""},
  };
  // The stored rank is not relied on: the row with score 1 claims rank 9 and comes out as 2,
  // behind the 5. Scores beyond the range of a 32-bit int stop at its ends instead of wrapping.
  for (const Case& c : cases) {
    HiscoreLocalData data;
    ReadHiscorePlainText(c.text, &data);
    // Rows are joined by a blank, across tables as well. A table without rows adds nothing, so it
    // looks the same here as no table at all.
    std::string described;
    for (const auto& [name, table] : data.tables()) {
      for (const HiscoreEntry& row : table.rows) {
        if (!described.empty()) described += ' ';
        described += std::string(name.CStr()) + ":" + std::to_string(row.score) + ":" + std::to_string(row.rank);
      }
    }
    EXPECT_EQ(described, c.tables) << c.why;
  }
}

TEST(HiscoreFileTest, MedalsAndAccountsAreReadFromTheirAttributes) {
  HiscoreLocalData data;
  ReadHiscorePlainText(
      "<medals user=\"\"><medal medalname=\"lost\"/></medals>"
      "<medals user=\"bob\"><medal medalname=\"m\" type=\"type\" mode=\"x\" gameData=\"g\" submit=\"2\"/>"
      "<medal medalname=\"n\" submit=\"0\"/></medals>"
      "<user player=\"bob\" name=\"B\" pass=\"P\"/>",
      &data);
  // This counts users with a medal list, not medals: bob's two medals make one entry.
  EXPECT_EQ(data.medals().size(), 1u) << "a medal list without a user is ignored";
  const HiscoreMedalList* medals = data.FindMedals("bob");
  ASSERT_NE(medals, nullptr);
  ASSERT_EQ(medals->size(), 2u);
  EXPECT_STREQ((*medals)[0].per.CStr(), "type");
  EXPECT_STREQ((*medals)[0].mode.CStr(), "x");
  EXPECT_STREQ((*medals)[0].game_data.CStr(), "g");
  // A submit value of 2 counts as set and 0 as not set, so the test is for zero rather than for
  // exactly 1.
  EXPECT_TRUE((*medals)[0].submitted);
  EXPECT_FALSE((*medals)[1].submitted);
  const HiscoreAccount* account = data.FindAccount("bob");
  ASSERT_NE(account, nullptr);
  EXPECT_STREQ(account->account_name.CStr(), "B");
  EXPECT_STREQ(account->password.CStr(), "P");
}

// Every damage to the stored bytes is caught before the text is read.
TEST(HiscoreFileTest, TamperedBytesAreRefused) {
  const std::string good = EncodeHiscoreFile(BuildHiscorePlainText(FixedData()), TestCipher());
  // Bytes made with this key are well formed in themselves, with a checksum that fits their body,
  // so the mismatch comes from the key alone.
  TCipher other_key("OtherKeyXyzw", kTestKeyConstant);
  struct Case {
    const char* why;
    std::string bytes;
    HiscoreFileCheck expected;
  } cases[] = {
      {"untouched", good, HiscoreFileCheck::kMatch},
      {"last 8 bytes altered", good.substr(0, good.size() - 8) + std::string(8, 'x'), HiscoreFileCheck::kMismatch},
      {"one trailer byte altered", good.substr(0, good.size() - 1) + static_cast<char>(good.back() ^ 1),
       HiscoreFileCheck::kMismatch},
      {"one body byte altered", static_cast<char>(good[0] ^ 0x40) + good.substr(1), HiscoreFileCheck::kMismatch},
      {"cut by a block", good.substr(0, 8) + good.substr(16), HiscoreFileCheck::kMismatch},
      {"odd length", good.substr(0, 3) + good.substr(good.size() - 8), HiscoreFileCheck::kMismatch},
      {"one byte more", "x" + good, HiscoreFileCheck::kMismatch},
      {"another key", EncodeHiscoreFile(BuildHiscorePlainText(FixedData()), other_key), HiscoreFileCheck::kMismatch},
      {"8 bytes", good.substr(good.size() - 8), HiscoreFileCheck::kTooShort},
      {"7 bytes", good.substr(0, 7), HiscoreFileCheck::kTooShort},
      {"empty", "", HiscoreFileCheck::kTooShort},
  };
  // Up to 8 bytes is too short, since that leaves no body beside the trailer; the 11 bytes of the
  // odd length case are already a mismatch. Leaving out the second 8-byte block keeps the length a
  // multiple of eight, so length alone cannot reveal that cut.
  for (const Case& c : cases) {
    std::string plain;
    EXPECT_EQ(DecodeHiscoreFile(c.bytes, TestCipher(), &plain), c.expected) << c.why;
    // A refused file must leave the output empty, so a caller cannot go on with half-deciphered
    // text.
    if (c.expected != HiscoreFileCheck::kMatch) {
      EXPECT_TRUE(plain.empty()) << c.why;
    }
  }
}

// A checksum that matches does not make the text trusted: a "ZXML" header
// that claims more than the text holds reads nothing, and nothing past it.
TEST(HiscoreFileTest, CompressedHeaderInsideThePlainTextIsReadWithinItsLength) {
  std::string claim_more = EncodeZxml("<score name=\"z\"><row score=\"4\"/></score>");
  // The text encoded above is 40 characters long, so a size with this byte in it claims at least
  // 127. The reader has to drop the whole text rather than keep the row that is really there.
  claim_more[8] = '\x7F';  // the stated text size, far beyond the stream
  HiscoreLocalData data;
  ReadHiscorePlainText(claim_more, &data);
  EXPECT_TRUE(data.tables().empty());
}

}  // namespace
}  // namespace hiscore_test
