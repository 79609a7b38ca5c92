// The XML reader and writer.
#include <cstring>
#include <memory>

#include "engine/foundation/byte_order.h"
#include "engine/foundation/file.h"
#include "engine/foundation/xml_char_source.h"
#include "engine/foundation/xml_escape.h"
#include "engine/foundation/xml_node.h"
#include "engine/foundation/zxml.h"
#include "file_test_support.h"

namespace files_test {
namespace {

std::string Text(const TXmlNode* node) {
  return node ? std::string(node->GetText().CStr(), static_cast<size_t>(node->GetTextLength()))
              : "<none>";
}

TEST(XmlReaderTest, BuildsElementsAttributesAndText) {
  TXmlNode root;
  root.ParseString("<settings><a>1</a><b x=\"y\"/></settings>");
  ASSERT_EQ(root.ChildCount(), 1u);
  TXmlNode* settings = root.FindChild("settings");
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->ChildCount(), 2u);
  EXPECT_EQ(Text(settings->FindChild("a")), "1");
  TXmlNode* b = settings->FindChild("b");
  ASSERT_NE(b, nullptr);
  // Starts at the opposite of the expected answer, so the check fails if GetAttribute leaves it
  // alone.
  bool quoted = false;
  EXPECT_STREQ(b->GetAttribute("x", &quoted).CStr(), "y");
  EXPECT_TRUE(quoted);
  EXPECT_EQ(Text(b), "");
  EXPECT_EQ(settings->FindChild("A"), nullptr);  // names match exactly
}

TEST(XmlReaderTest, CharacterDataBecomesWords) {
  // Text is gathered word by word and joined with single spaces: the child between x and y parts
  // them, "=" is a word of its own, and a quoted run keeps its inner spaces but loses its quotes.
  // A reference with an unknown name or without its semicolon stays as written.
  struct Case {
    const char* xml;
    const char* text;
  } cases[] = {
      {"<a>x<b/>y</a>", "x y"},
      {"<a>  one \n\t two  </a>", "one two"},
      {"<a>a=b</a>", "a = b"},
      {"<a>say \"two  words\" now</a>", "say two  words now"},
      {"<a>&lt;b&gt;</a>", "<b>"},
      {"<a>caf&#195;&#169;</a>", "caf\xC3\xA9"},
      {"<a>&unknown; &amp; &#12</a>", "&unknown; & &#12"},
      {"<a>&#321;</a>", "A"},  // the low eight bits of 321
  };
  for (const Case& c : cases) {
    TXmlNode root;
    root.ParseString(c.xml);
    EXPECT_EQ(Text(root.FindChild("a")).c_str(), std::string(c.text)) << c.xml;
  }
  // Only decimal references give their number: "&#x41;" becomes a NUL byte, so the expected text
  // needs its length of 2 stated.
  TXmlNode hex;
  hex.ParseString("<a>&#65;&#x41;</a>");
  EXPECT_EQ(Text(hex.FindChild("a")), std::string("A\0", 2));
}

TEST(XmlReaderTest, EscapedMarkupIsText) {
  TXmlNode root;
  // References must be decoded after the tags are split off; the other way round, this text would
  // become an element b.
  root.ParseString("<a>&lt;b&gt;</a>");
  TXmlNode* a = root.FindChild("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ChildCount(), 0u);
}

TEST(XmlReaderTest, TagsAndAttributes) {
  TXmlNode root;
  // The ">" inside the quotes must not end the tag. An empty value as in e keeps its attribute,
  // while b, without any value, does not.
  root.ParseString("<a b c=\"1\" d=2 e=\"\" f=\">\"><br/><hr /></a>");
  TXmlNode* a = root.FindChild("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AttributeCount(), 4u);  // b has no value and is dropped
  EXPECT_FALSE(a->HasAttribute("b"));
  bool quoted = true;
  EXPECT_STREQ(a->GetAttribute("d", &quoted).CStr(), "2");
  EXPECT_FALSE(quoted);
  EXPECT_TRUE(a->HasAttribute("e"));
  EXPECT_STREQ(a->GetAttribute("f").CStr(), ">");
  EXPECT_STREQ(a->GetAttribute("missing", TString("def")).CStr(), "def");
  EXPECT_NE(a->FindChild("br"), nullptr);
  // Found below a and not below br, which shows that "/>" closed br at once.
  EXPECT_NE(a->FindChild("hr"), nullptr);
  EXPECT_EQ(a->FindChild("br")->ChildCount(), 0u);
}

TEST(XmlReaderTest, DeclarationsAndCommentsAreChildrenWithoutContent) {
  TXmlNode root;
  root.ParseString("<?xml version=\"1.0\"?><!-- note 1 > 0 --><doc>t</doc>");
  ASSERT_GE(root.ChildCount(), 3u);
  EXPECT_STREQ(root.ChildAt(0)->GetName().CStr(), "?xml");
  EXPECT_STREQ(root.ChildAt(0)->GetAttribute("version").CStr(), "1.0");
  EXPECT_STREQ(root.ChildAt(1)->GetName().CStr(), "!--");
  // The comment ended at its first ">"; the rest is character data.
  EXPECT_EQ(Text(&root), "0 -- >");
  EXPECT_EQ(Text(root.FindChild("doc")), "t");
}

TEST(XmlReaderTest, BrokenInputGivesWhatWasBuilt) {
  const char* inputs[] = {"", "<", "<a", "<a x=", "<a><b>text", "</a></b>", "<>", "plain words",
                          "<a x=\"unterminated"};
  for (const char* input : inputs) {
    TXmlNode root;
    root.ParseString(input);
    // Nothing is asked of the tree here; the loop shows only that each parse comes to an end.
    SUCCEED() << input;
  }
  TXmlNode root;
  // Elements still open when the input ends stay in the tree with the text gathered so far.
  root.ParseString("<a><b>text");
  ASSERT_NE(root.FindChild("a"), nullptr);
  EXPECT_EQ(Text(root.FindChild("a")->FindChild("b")), "text");
}

TEST(XmlReaderTest, AnEndTagEndsTheCurrentElementWhateverItsName) {
  TXmlNode root;
  // "</c>" ends b, the innermost open element, so y falls to a, which "</a>" then ends.
  root.ParseString("<a><b>x</c>y</a>");
  TXmlNode* a = root.FindChild("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Text(a), "y");
  EXPECT_EQ(Text(a->FindChild("b")), "x");
}

TEST(XmlReaderTest, NestingDeeperThanTheLimitStopsTheParse) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  TXmlNode root;
  root.ParseString(deep.c_str());
  int depth = 0;
  // Goes down the first children in a loop, since recursion would use stack for each level. The
  // root itself is not counted.
  for (TXmlNode* node = &root; node->ChildCount() > 0; node = node->ChildAt(0)) ++depth;
  // Equality, not just a bound: the levels up to the limit are kept when the parse stops.
  EXPECT_EQ(depth, kMaxXmlDepth);
}

TEST(XmlReaderTest, ParsingAddsToWhatTheNodeHolds) {
  TXmlNode root;
  root.ParseString("<a/>");
  // A second parse appends, so a caller who wants only the new text needs a fresh node.
  root.ParseString("<b/>");
  EXPECT_EQ(root.ChildCount(), 2u);
  TString name;
  TXmlNode* child = nullptr;
  root.BeginChildren();
  ASSERT_TRUE(root.NextChild(name, child));
  EXPECT_STREQ(name.CStr(), "a");
  ASSERT_TRUE(root.NextChild(name, child));
  EXPECT_STREQ(child->GetName().CStr(), "b");
  EXPECT_FALSE(root.NextChild(name, child));
}

TEST(ZxmlTest, TheCompressedFormParsesLikeItsText) {
  std::string xml = "<settings><volume>75</volume></settings>";
  std::string packed = EncodeZxml(xml);
  TXmlNode root;
  // The length is passed because the packed bytes may hold NULs, which would end a plain string
  // early.
  root.ParseString(packed.data(), packed.size());
  TXmlNode* settings = root.FindChild("settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Text(settings->FindChild("volume")), "75");
}

// The terminator ends a text whatever a "ZXML" header claims: the sizes in
// the header hold NULs, so the compressed form needs its length.
TEST(ZxmlTest, ATerminatedTextIsNeverReadPastItsEnd) {
  std::string packed = EncodeZxml("<a/>");
  TXmlNode whole_block;
  whole_block.ParseString(packed.c_str());
  EXPECT_EQ(whole_block.ChildCount(), 0u);
  // A header claiming 300 bytes, then a stored zlib block: 40 bytes.
  const std::string stored = "<a>stored block!!</a>";
  const uint32_t size = static_cast<uint32_t>(stored.size());
  std::string claim = "ZXML";
  // 300 is 0x12C and is stored as 2C 01 00 00, so a reader that stops at the NUL sees six bytes,
  // however many the header claims.
  AppendLe32(claim, 300);
  AppendLe32(claim, size);
  claim += std::string("\x78\x01\x01", 3);
  // For the 21 bytes of text this gives 15 00 EA FF: 0x0015, then its complement 0xFFEA.
  AppendLe32(claim, size | (~size << 16));  // the block's length and its complement
  // Header, block start and lengths take 12 + 3 + 4 = 19 bytes, which leaves exactly 21, the whole
  // text. The block itself is therefore complete, and a reader that ran past the NUL would find an
  // element.
  claim += stored.substr(0, 40 - claim.size());
  ASSERT_EQ(claim.size(), 40u);
  for (const std::string& text : {claim, std::string("ZXML"), std::string("ZXML\x01\x02\x03")}) {
    // Exactly the text and its NUL, so that a read past it is a fault.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    memcpy(copy.get(), text.c_str(), text.size() + 1);
    TXmlNode root;
    root.ParseString(copy.get());
    EXPECT_EQ(root.ChildCount(), 0u);
  }
}

TEST(ZxmlTest, ABlockThatDoesNotInflateToItsSizeGivesNothing) {
  // Eleven characters: the true size that the cases below misstate as 5 or 50, or keep as 11 to
  // get another part wrong.
  std::string xml = "<a>text</a>";
  std::string good = EncodeZxml(xml);
  // Copies the good block and overwrites both sizes in its header, low byte first: the stream's at
  // bytes 4 to 7, the text's at 8 to 11.
  auto with_sizes = [&](uint32_t compressed, uint32_t uncompressed) {
    std::string block = good;
    for (int i = 0; i < 4; ++i) {
      block[4 + i] = static_cast<char>((compressed >> (8 * i)) & 0xFF);
      block[8 + i] = static_cast<char>((uncompressed >> (8 * i)) & 0xFF);
    }
    return block;
  };
  uint32_t stream = static_cast<uint32_t>(good.size() - kZxmlHeaderSize);
  std::string corrupt = good;
  // Lies past the two bytes of the zlib header, so both sizes still agree with the block and only
  // inflating it can show the damage.
  corrupt[kZxmlHeaderSize + 3] ^= 0x5A;
  std::string blocks[] = {
      with_sizes(stream, 5),                        // says shorter
      with_sizes(stream, 50),                       // says longer
      with_sizes(stream + 100, 11),                 // stream past the data
      with_sizes(stream, 0xFFFFFFFF),               // absurd size
      good.substr(0, 8),                            // header cut short
      good.substr(0, good.size() - 2),              // stream cut short
      corrupt,
  };
  for (const std::string& block : blocks) {
    TXmlNode root;
    root.ParseString(block.data(), block.size());
    EXPECT_EQ(root.ChildCount(), 0u);
    std::string text;
    // Asked as well, because an empty tree alone could also come from a decoded text without
    // elements.
    EXPECT_FALSE(DecodeZxml(block.data(), block.size(), &text));
  }
}

TEST(ZxmlTest, TheMostCompressibleTextStillInflates) {
  // Far more than a stream can state it inflates to is refused up front;
  // real streams, however well they compress, stay under that bound.
  const std::string zeros(4u << 20, '\0');
  const std::string packed = EncodeZxml(zeros);
  std::string text;
  ASSERT_TRUE(DecodeZxml(packed.data(), packed.size(), &text));
  EXPECT_EQ(text, zeros);
  std::string claims_too_much = packed;
  const uint32_t stream = static_cast<uint32_t>(packed.size() - kZxmlHeaderSize);
  // Deflate cannot grow data more than about 1032 times, so this is one byte beyond what a stream
  // of this length could give. The product stays far below 32 bits, as the packed zeros take only
  // a few kilobytes.
  const uint32_t beyond = stream * 1032 + 1;
  for (int i = 0; i < 4; ++i) claims_too_much[8 + i] = static_cast<char>((beyond >> (8 * i)) & 0xFF);
  EXPECT_FALSE(DecodeZxml(claims_too_much.data(), claims_too_much.size(), &text));
}

class XmlFileTest : public TempFolderTest {};

TEST_F(XmlFileTest, ParseFileReadsPlainAndCompressedFiles) {
  WriteBytes(root_ / "user/plain.xml", "<?xml version=\"1.0\"?>\n<root><v>1</v></root>");
  // The same ParseFile call takes both forms; the content decides, not the file's name.
  WriteBytes(root_ / "user/packed.xml", EncodeZxml("<root><v>2</v></root>"));
  TXmlNode plain;
  plain.ParseFile("user:plain.xml");
  EXPECT_EQ(Text(plain.FindChild("root")->FindChild("v")), "1");
  TXmlNode packed;
  packed.ParseFile("user:packed.xml");
  EXPECT_EQ(Text(packed.FindChild("root")->FindChild("v")), "2");
  // A file that cannot be found leaves the node empty, which is all the caller can see here.
  TXmlNode missing;
  missing.ParseFile("user:missing.xml");
  EXPECT_EQ(missing.ChildCount(), 0u);
}

TEST_F(XmlFileTest, CharSources) {
  WriteBytes(root_ / "user/s.txt", "ab");
  TGetCharFile file("user:s.txt");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Get(), 'a');
  // Unget answers with the character it put back, and the next Get returns it again.
  EXPECT_EQ(file.Unget('a'), 'a');
  EXPECT_EQ(file.Get(), 'a');
  EXPECT_EQ(file.Get(), 'b');
  EXPECT_EQ(file.Get(), -1);
  // Works after the end was reached too, so a source can be read a second time.
  file.Rewind();
  EXPECT_EQ(file.Get(), 'a');
  EXPECT_TRUE(file.Reopen());
  EXPECT_EQ(file.Get(), 'a');
  TGetCharFile none("user:none.txt");
  EXPECT_EQ(none.Get(), -1);
  EXPECT_EQ(none.Unget('x'), -1);

  TGetCharString text("<a>1</a>", 8);
  // Nothing has been read yet, so there is nothing to put back. The failed call must not move the
  // position, as the parse below needs the first "<".
  EXPECT_EQ(text.Unget('x'), -1);
  TXmlNode root;
  root.Parse(text);
  EXPECT_EQ(Text(root.FindChild("a")), "1");
}

TEST(XmlWriterTest, WritesIndentedElementsWithEndTags) {
  TXmlNode a("a");
  a.SetAttribute("x", 1);
  a.SetText("hi");
  // Each attribute goes on a line of its own, one step deeper than its tag, and the text on
  // another.
  EXPECT_STREQ(a.ToString().CStr(), "<a\n    x=\"1\">\nhi\n</a>\n");

  TXmlNode root("root");
  TXmlNode* child = root.AddChild("child");
  child->SetAttribute("name", "a&b");
  child->SetAttribute("name", "c<d");  // replaces
  // An element without content still gets a start and an end tag, not the short "/>" form.
  root.AddChild("empty");
  EXPECT_STREQ(root.ToString().CStr(),
               "<root>\n"
               "    <child\n        name=\"c&lt;d\">\n    </child>\n"
               "    <empty>\n    </empty>\n"
               "</root>\n");
}

TEST(XmlWriterTest, EscapedTextSurvivesAWriteAndARead) {
  TXmlNode original("note");
  original.SetText("line one\nline two & caf\xC3\xA9 \"q\" 'a' <x>");
  original.SetAttribute("title", "tab\there");
  TString written = original.ToString();
  // A bare line break would come back as a space, since the reader joins words with single spaces;
  // the reference keeps it.
  EXPECT_NE(std::string(written.CStr()).find("&#10;"), std::string::npos);
  // Bytes above ASCII are written one reference each, matching the reader, which turns each
  // reference back into one byte.
  EXPECT_NE(std::string(written.CStr()).find("&#195;&#169;"), std::string::npos);
  TXmlNode read;
  read.ParseString(written.CStr());
  TXmlNode* note = read.FindChild("note");
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(note->GetText().CStr(), original.GetText().CStr());
  EXPECT_STREQ(note->GetAttribute("title").CStr(), "tab\there");
}

TEST(XmlWriterTest, LongTreesRaiseTheSizeHint) {
  TXmlNode root("r");
  for (int i = 0; i < 500; ++i) root.AddChild("item")->SetAttribute("n", i);
  TString first = root.ToString();
  // Written twice because the first run's size may change the room set aside for the second, but
  // must not change the text.
  TString second = root.ToString();
  EXPECT_STREQ(first.CStr(), second.CStr());
  // An item takes at least 37 characters with its indents and line ends, so 500 of them pass
  // 18000.
  EXPECT_GT(first.Length(), 4096);
  EXPECT_GT(second.Capacity(), second.Length());
}

TEST(XmlEscapeTest, EscapesAndUnescapes) {
  // The byte 0xFF must be taken as unsigned to give 255 and not a negative number.
  EXPECT_STREQ(XmlEscape("a&<>\"'\x01\xFF").CStr(), "a&amp;&lt;&gt;&quot;&apos;&#1;&#255;");
  char text[] = "&lt;x&gt;";
  int length = 9;
  bool escaped = false;
  // Works in place: the 9 characters shrink to 3 and length is updated, so the result is read by
  // length.
  XmlUnescape(text, &length, &escaped);
  EXPECT_EQ(std::string(text, length), "<x>");
  EXPECT_TRUE(escaped);
  char plain[] = "x&lt;";
  length = 5;
  XmlUnescape(plain, &length, &escaped);
  EXPECT_EQ(std::string(plain, length), "x<");
  // The flag does not mean that some reference was found, as this text holds one too. It was true
  // from the call before, so the call has to clear it.
  EXPECT_FALSE(escaped);
}

}  // namespace
}  // namespace files_test
