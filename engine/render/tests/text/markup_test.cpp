#include "engine/render/markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MarkupTest, ReadTagCopiesLowerCasedWithoutBlanksOutsideQuotes) {
  const struct {
    const char* text;
    int pos;
    int consumed;
    const char* tag;
  } cases[] = {
      {"<B>x", 0, 3, "<b>"},
      {"ab<Font Size='20' FACE='My Font'>", 2, 31, "<fontsize='20'face='My Font'>"},
      {"<a id=Ok Color=#AbC>", 0, 20, "<aid=Okcolor=#AbC>"},
      {"<b", 0, 0, ""},    // no '>': nothing
      {"x<b>", 0, 0, ""},  // no '<' there
      {"<b>", 5, 0, ""},   // past the end
  };
  for (const auto& c : cases) {
    TTagBuffer tag;
    EXPECT_EQ(ReadTag(c.text, static_cast<int>(std::strlen(c.text)), c.pos, tag), c.consumed) << c.text;
    EXPECT_STREQ(tag, c.tag) << c.text;
  }
  // A tag longer than the buffer is cut there.
  const std::string longer = "<" + std::string(300, 'x') + ">";
  TTagBuffer tag;
  EXPECT_EQ(ReadTag(longer.c_str(), static_cast<int>(longer.size()), 0, tag), kMaxTagLength);
  EXPECT_EQ(std::strlen(tag), static_cast<size_t>(kMaxTagLength));
}

TEST(MarkupTest, TagIsTestsThePrefixAndAttributesTakeTheFirstOccurrence) {
  EXPECT_TRUE(TagIs("<br>", "b"));  // a prefix test, as the tag table relies on its order
  EXPECT_TRUE(TagIs("<center>", "center"));
  EXPECT_FALSE(TagIs("</b>", "b"));
  const struct {
    const char* tag;
    const char* name;
    bool found;
    const char* value;
  } cases[] = {
      {"<fontsize='20'color=\"#ff\">", "size", true, "#ff"},  // a double quote anywhere after wins
      {"<fontsize='20'>", "size", true, "20"},
      {"<fontsize='20>", "size", false, ""},  // unclosed quote: no value
      {"<fontsize=20>", "size", false, ""},
      {"<fontface='a'size='b'>", "face", true, "a"},
      {"<fontface='a'>", "color", false, ""},
  };
  for (const auto& c : cases) {
    TString value("unchanged");
    EXPECT_EQ(GetTagAttribute(c.tag, c.name, &value), c.found) << c.tag;
    if (c.found) {
      EXPECT_STREQ(value.CStr(), c.value) << c.tag;
    }
  }
}

TEST(MarkupTest, ColoursReadAlphaOnlyFromEightCharacters) {
  const struct {
    const char* value;
    bool allow_alpha;
    float r, g, b, a;
  } cases[] = {
      {"FF000080", true, 1, 0, 0, 128 / 255.0f},
      {"#FF0000", true, 1, 0, 0, 1},
      {"#FF000080", true, 0, 0, 128 / 255.0f, 1},  // nine characters: the low 24 bits
      {"FF000080", false, 0, 0, 128 / 255.0f, 1},
      {"00ff00", false, 0, 1, 0, 1},
      {"zz", false, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const TVec4 colour = ParseTagColor(TString(c.value), c.allow_alpha);
    EXPECT_FLOAT_EQ(colour.x, c.r) << c.value;
    EXPECT_FLOAT_EQ(colour.y, c.g) << c.value;
    EXPECT_FLOAT_EQ(colour.z, c.b) << c.value;
    EXPECT_FLOAT_EQ(colour.w, c.a) << c.value;
  }
  EXPECT_EQ(ParseTagInt(TString("99999999999")), 1000000);
  EXPECT_EQ(ParseTagInt(TString("-7x")), -7);
}

TEST(MarkupTest, DecodeUtf8NeverPassesTheTextEnd) {
  const struct {
    const char* text;
    int length;
    uint32_t code;
    int last;
  } cases[] = {
      {"A", 1, 'A', 0},
      {"\xC3\xA9", 2, 0xE9, 1},
      {"\xE2\x82\xAC", 3, 0x20AC, 2},
      {"\xF0\x9F\x98\x80", 4, 0x1F600, 3},
      {"\xE2\x82", 2, 0xFFFD, 1},  // cut short by the text's end
      {"\xF0", 1, 0xFFFD, 0},
  };
  for (const auto& c : cases) {
    int index = 0;
    EXPECT_EQ(DecodeUtf8At(c.text, c.length, &index), c.code) << c.text;
    EXPECT_EQ(index, c.last) << c.text;
  }
}

// A broken sequence is one U+FFFD and ends before the first byte that does
// not continue it: a lone lead byte before an escape or a tag leaves the
// escape or the tag whole. Overlong forms (of '<' here), surrogates and
// code points past U+10FFFF are broken too.
TEST(MarkupTest, DecodeUtf8TakesNoByteThatDoesNotContinueTheCharacter) {
  const struct {
    const char* text;
    int last;
  } cases[] = {
      {"\xC3\\<", 0},          {"\xC3<", 0},         {"\xE2\x82\\<", 1}, {"\xE2\x82<", 1},
      {"\xF0\x9F\x98\\<", 2}, {"\xF0\x9F<", 1},     {"\xC0\xBC", 1},     {"\xC1\xBC", 1},
      {"\xE0\x80\xBC", 2},     {"\xF0\x80\x80\xBC", 3}, {"\xED\xA0\x80", 2}, {"\xF4\x90\x80\x80", 3},
      {"\x80<", 0},             {"\xBF\\", 0},       {"\xF8\x88\x80\x80\x80", 0}, {"\xFF<", 0},
  };
  for (const auto& c : cases) {
    int index = 0;
    const int length = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(DecodeUtf8At(c.text, length, &index), 0xFFFDu) << testing::PrintToString(c.text);
    EXPECT_EQ(index, c.last) << testing::PrintToString(c.text);
  }
}

TEST(MarkupTest, EscapeMarkupEscapesTagsAndBackslashesOnly) {
  EXPECT_STREQ(EscapeMarkup(TString("<b>a\\b</b> > c")).CStr(), "\\<b>a\\\\b\\</b> > c");
  EXPECT_STREQ(EscapeMarkup(TString("plain é")).CStr(), "plain é");
  EXPECT_STREQ(EscapeMarkup(TString()).CStr(), "");
}

TEST(MarkupTest, StacksStayInsideTheirEntries) {
  TMarkupState state;
  state.Reset();
  state.fonts[0].size = 7;
  for (int i = 0; i < 100; ++i) state.PushFont();
  EXPECT_EQ(state.font_top, kMarkupStackSize - 1);
  EXPECT_EQ(state.TopFont().size, 7);
  for (int i = 0; i < 100; ++i) state.PopFont();
  EXPECT_EQ(state.font_top, 0);
  for (int i = 0; i < 100; ++i) state.PushAlignment(i % 3);
  EXPECT_EQ(state.align_top, kMarkupStackSize - 1);
  for (int i = 0; i < 100; ++i) state.PopAlignment();
  EXPECT_EQ(state.TopAlignment(), -1);
}

}  // namespace
