#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>

#include "engine/render/tests/text/layout_test_support.h"

namespace {

using Lines = std::vector<std::string>;
using Heights = std::vector<int32_t>;

// At width 40 four characters fit (32 pixels and the margin, 33) and a fifth does not (41), hence
// "abcd", "efgh", "ij". An alignment tag ends the current line even when that is empty, which
// gives the line of height 0 before the centred "ab". A line is as high as its largest font, so
// size 30 beside 20 gives 30, and pad adds to the line it ends: 20 + 6 = 26. The literals split
// after \xAD because "c" would otherwise be read as another hex digit.
TEST_F(LayoutTest, LinesBreakAsTheTextAndBoxAsk) {
  const struct {
    const char* text;
    int32_t width;
    Lines lines;
    Heights heights;
  } cases[] = {
      {"", 40, {}, {}},
      {"ab cd", 100, {"ab cd"}, {20}},
      {"abc defg", 40, {"abc", "defg"}, {20, 20}},  // at the blank, which is dropped
      {" abcde", 40, {" abc", "de"}, {20, 20}},     // a leading blank is no break
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}, {20, 20, 20}},
      {"ab", 5, {"a", "b"}, {20, 20}},  // a character wider than the box takes a line
      {"a<br><br>b", 100, {"a", "", "b"}, {20, 20, 20}},
      {"a<br pad='6'>b", 100, {"a", "b"}, {26, 20}},
      {"a\nb", 100, {"a", "b"}, {20, 20}},
      {"<center>ab</center>cd", 100, {"", "ab", "cd"}, {0, 20, 20}},
      {"ab\xC2\xAD" "cd", 100, {"abcd"}, {20}},                    // a soft hyphen unbroken shows nothing
      {"ab\xC2\xAD" "cdef", 40, {"ab\xC2\xAD", "cdef"}, {20, 20}},  // broken: it ends the line
      {"\\<b>x", 100, {"\\<b>x"}, {20}},
      {"x\\", 100, {"x\\"}, {20}},  // a trailing backslash (drawn as nothing)
      {"<font size='30'>a</font>b", 100, {"ab"}, {30}},
      {"a<b", 100, {"a<b"}, {20}},  // an unclosed tag is text
  };
  for (const auto& c : cases) {
    std::unique_ptr<TTextLayout> layout = Make(c.text, c.width);
    EXPECT_EQ(LineTexts(*layout), c.lines) << c.text;
    EXPECT_EQ(LineHeights(*layout), c.heights) << c.text;
  }
  // An escaped tag is text and changes no style.
  std::unique_ptr<TTextLayout> escaped = Make("\\<b>x", 100);
  for (const TTextRun& run : escaped->GetLines()[0].runs) EXPECT_FALSE(run.bold);
}

// x is the anchor in the box (0, the middle 50, or 99, the width less the margin) and x_offset the
// shift from it. Centred text is 17 wide with its margin and starts at 50 - 8.5 + 1.5 = 43;
// right-aligned text starts at 99 - 17 + 1.5 = 83.5. In the last case the tag wins over the flag.
TEST_F(LayoutTest, AlignmentPlacesLines) {
  const struct {
    const char* text;
    int32_t flags;
    int32_t x;
    float x_offset;
  } cases[] = {
      // 2 characters: 16 pixels and the 1-pixel margin; x offsets add the
      // margin and half a pixel.
      {"ab", 0, 0, 1.5f},
      {"ab", kTextCenter, 50, -8.5f + 1.5f},
      {"ab", kTextRight, 99, -17.0f + 1.5f},
      {"<right>ab", 0, 99, -17.0f + 1.5f},
      {"<center>ab", kTextRight, 50, -8.5f + 1.5f},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TTextLayout> layout = Make(c.text, 100, c.flags);
    // An alignment tag at the start can leave an empty line before the text, so the last line is
    // the one to look at.
    const TTextLine& line = layout->GetLines().back();
    EXPECT_EQ(line.x, c.x) << c.text << " " << c.flags;
    EXPECT_FLOAT_EQ(line.x_offset, c.x_offset) << c.text << " " << c.flags;
  }
}

TEST_F(LayoutTest, VerticalAlignmentAndBounds) {
  std::unique_ptr<TTextLayout> layout = Make("ab<br>cd", 100, kTextCenterVertical, 100);
  EXPECT_EQ(layout->GetTop(), 50);
  // Two lines of 20 are moved up by half their height from the middle: 50 - 20 = 30, and they end
  // at 70. Bottom alignment puts the same 40 pixels at 60 to 100.
  EXPECT_FLOAT_EQ(layout->GetVerticalOffset(), -20.0f);
  EXPECT_EQ(layout->GetBounds(1.0f), (TRect{1, 30, 18, 70}));
  layout->SetFlags(kTextBottom);
  EXPECT_EQ(layout->GetBounds(1.0f), (TRect{1, 60, 18, 100}));
  layout->SetFlags(0);
  // Across, the text runs from 1.5 to 1.5 + 17 = 18.5, cut to 1 and 18 at scale 1. At scale 2 the
  // edges are 3 and 37, and the height doubles to 80.
  EXPECT_EQ(layout->GetBounds(2.0f), (TRect{3, 0, 37, 80}));
}

TEST_F(LayoutTest, TagsSetRunStyles) {
  std::unique_ptr<TTextLayout> layout =
      Make("<b>a</b><i>b</i><u>c</u><font color='FF000080'>d</font><font color='#FF000080'>e</font>"
           "<a id='ok' color='00FF00'>f</a><outline>g</outline>",
           1000);
  ASSERT_EQ(layout->GetLineCount(), 1);
  std::map<char, TTextRun> by_char;
  const std::string text = layout->GetText().CStr();
  for (const TTextRun& run : layout->GetLines()[0].runs) {
    // last_byte is inclusive, so a run of one character has equal ends, while an empty run left by
    // a tag does not. Each letter is styled alone and can be looked up by its character.
    if (run.first_byte == run.last_byte) by_char[text[run.first_byte]] = run;
  }
  ASSERT_EQ(by_char.size(), 7u);
  EXPECT_TRUE(by_char['a'].bold);
  EXPECT_TRUE(by_char['b'].italic);
  EXPECT_TRUE(by_char['c'].underline);
  // Eight digits carry alpha: 0x80 / 255 is about 0.502.
  EXPECT_NEAR(by_char['d'].color.w, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(by_char['e'].color.w, 1.0f);
  // With the "#" the value has nine characters, so only its low 24 bits, 000080, count: blue 128 /
  // 255 and full alpha.
  EXPECT_FLOAT_EQ(by_char['e'].color.z, 128 / 255.0f);
  EXPECT_STREQ(by_char['f'].link_id.CStr(), "ok");
  EXPECT_FLOAT_EQ(by_char['f'].link_color.y, 1.0f);
  // An outline tag without a size gets a width of 2.
  EXPECT_FLOAT_EQ(by_char['g'].outline_size, 2.0f);
  EXPECT_FALSE(by_char['g'].bold);
}

TEST_F(LayoutTest, AnOutlineIsAtMostItsLargestWidthEitherWay) {
  const struct {
    const char* text;
    float size;
  } cases[] = {
      {"<outline size='64'>a</outline>", 64.0f},
      {"<outline size='2004'>a</outline>", 64.0f},
      {"<outline size='-2004'>a</outline>", -64.0f},
      {"<outline size='99999999999'>a</outline>", 64.0f},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TTextLayout> layout = Make(c.text, 1000);
    ASSERT_EQ(layout->GetLineCount(), 1) << c.text;
    // The loop passes over runs that are not one character long; without this flag a layout
    // lacking the "a" run would pass unchecked.
    bool seen = false;
    for (const TTextRun& run : layout->GetLines()[0].runs) {
      if (run.first_byte != run.last_byte) continue;
      EXPECT_FLOAT_EQ(run.outline_size, c.size) << c.text;
      seen = true;
    }
    EXPECT_TRUE(seen) << c.text;
  }
}

TEST_F(LayoutTest, CharactersOutsideTheFontUseTheDefaultFileAndReturn) {
  // D0 96 is U+0416 in UTF-8, a character the box font lacks. The literal is split because "b" is
  // a hex digit and would join the escape.
  std::unique_ptr<TTextLayout> layout = Make("a\xD0\x96" "b", 1000);
  const std::vector<TTextRun>& runs = layout->GetLines()[0].runs;
  TVecFont* box = FindFont(kBoxFontName);
  TVecFont* fallback = FindFont(kFallbackFontFile);
  std::vector<TVecFont*> shown;
  for (const TTextRun& run : runs) {
    // Leaves out empty runs, whose first byte lies after their last, so the list holds only fonts
    // that show a character.
    if (run.first_byte <= run.last_byte) shown.push_back(run.font);
  }
  // The fallback lasts for one character: the "b" after it is back in the layout's own font.
  EXPECT_EQ(shown, (std::vector<TVecFont*>{box, fallback, box}));
}

TEST_F(LayoutTest, MoneyMarksLayOutAsMAndK) {
  for (const char* money : {"$37.7{", "$500}"}) {
    std::unique_ptr<TTextLayout> layout = TTextLayout::Create(TString(money), 400, 100, 0, TString(), 20, TVec4());
    const TTextRun& run = layout->GetLines()[0].runs[0];
    // The mark is the last character of the text: "{" must look like M and "}" like K.
    const char mark = money[std::strlen(money) - 1];
    const TVecFont* font = run.font;
    const TGlyphOutline shown = font->GetGlyphOutline(font->FindGlyph(mark));
    const TGlyphOutline letter = font->GetGlyphOutline(font->FindGlyph(mark == '{' ? 'M' : 'K'));
    // Has to stop the test on a mismatch, or memcmp could read past the end of the shorter
    // outline.
    ASSERT_EQ(shown.size, letter.size) << money;
    EXPECT_EQ(std::memcmp(shown.data, letter.data, shown.size), 0) << money;
    EXPECT_FLOAT_EQ(font->GetAdvance(font->FindGlyph(mark)), font->GetAdvance(font->FindGlyph(mark == '{' ? 'M' : 'K')));
  }
}

TEST_F(LayoutTest, LinksHoverAndScrollLimits) {
  std::unique_ptr<TTextLayout> layout = Make("<a id='ok'>ab</a> cd<br>e<br>f<br>g<br>h", 1000, 0, 50);
  // "ab" spans about 1.5 to 17.5 across in the first line, so (5, 5) hits the link. (30, 5) falls
  // on the "c" after it, and (5, 25) on the second line.
  EXPECT_STREQ(layout->LinkAt(TPoint{5, 5}, 0).CStr(), "ok");
  EXPECT_STREQ(layout->LinkAt(TPoint{30, 5}, 0).CStr(), "");
  EXPECT_STREQ(layout->LinkAt(TPoint{5, 25}, 0).CStr(), "");
  const TPoint over{5, 5};
  // The result tells whether the hovered link changed: true on entering, false for the same point
  // again, true on leaving.
  EXPECT_TRUE(layout->SetHoverPoint(&over, 0));
  EXPECT_FALSE(layout->SetHoverPoint(&over, 0));
  EXPECT_STREQ(layout->GetHoverLink().CStr(), "ok");
  EXPECT_TRUE(layout->SetHoverPoint(nullptr, 0));
  // Five lines of 20 in a box of 50: the last two fit from line 3.
  EXPECT_EQ(layout->GetMaxFirstLine(1.0f, 0), 3);
  EXPECT_EQ(layout->GetMaxFirstLine(1.0f, 10), 4);
  layout->SetFirstLine(3.5f);
  // "g" and "h" are one character each: 1.5 + 8 + 1 = 10.5, cut to 10. Had the scrolled-off first
  // line still counted, its five characters would give 42.
  EXPECT_EQ(layout->GetBounds(1.0f).right, 10);  // lines from "g" on
}

TEST_F(LayoutTest, SettersLayOutOnlyOnChange) {
  std::unique_ptr<TTextLayout> layout = Make("abcdefgh", 40);
  // Eight characters break into four and four at width 40. At width 100 they need 65 pixels and
  // fit on one line.
  ASSERT_EQ(layout->GetLineCount(), 2);
  layout->SetSize(100, 1000);
  EXPECT_EQ(layout->GetLineCount(), 1);
  layout->SetText(TString("a<br>b<br>c"));
  EXPECT_EQ(layout->GetLineCount(), 3);
  layout->SetFontSize(40);
  // The line heights follow the new size straight away; no separate call is needed to lay the text
  // out again.
  EXPECT_EQ(LineHeights(*layout), (Heights{40, 40, 40}));
  layout->SetFont(TString());  // the built-in font
  EXPECT_STREQ(layout->GetFont().CStr(), kDefaultFontName);
  EXPECT_EQ(layout->GetLines()[0].runs[0].font, FindFont(kDefaultFontName));
}

// A new colour ends as a fresh layout in that colour would, whether the text
// is plain (recoloured in place) or tagged (laid out again), after text and
// size changes too.
TEST_F(LayoutTest, NewColourMatchesAFreshLayout) {
  const TVec4 red(1.0f, 0.0f, 0.0f, 1.0f);
  // Differs from red in alpha as well, so a recolouring that forgot alpha would be caught.
  const TVec4 blue(0.0f, 0.0f, 1.0f, 0.5f);
  auto same_runs = [](const TTextLayout& a, const TTextLayout& b) {
    // The counts are asserted before the loops index into both layouts. A failed assertion leaves
    // only this lambda, and the calling test goes on.
    ASSERT_EQ(a.GetLineCount(), b.GetLineCount());
    for (int i = 0; i < a.GetLineCount(); ++i) {
      const TTextLine& la = a.GetLines()[static_cast<size_t>(i)];
      const TTextLine& lb = b.GetLines()[static_cast<size_t>(i)];
      EXPECT_EQ(la.x, lb.x);
      EXPECT_EQ(la.height, lb.height);
      ASSERT_EQ(la.runs.size(), lb.runs.size());
      for (size_t k = 0; k < la.runs.size(); ++k) {
        const TTextRun& ra = la.runs[k];
        const TTextRun& rb = lb.runs[k];
        SCOPED_TRACE(testing::Message() << "line " << i << " run " << k);
        // Positions and colours are compared exactly, without a tolerance, because both layouts
        // must come from the same arithmetic.
        EXPECT_EQ(ra.first_byte, rb.first_byte);
        EXPECT_EQ(ra.start_x, rb.start_x);
        EXPECT_EQ(ra.end_x, rb.end_x);
        for (const auto& [x, y] : {std::pair{ra.color, rb.color}, std::pair{ra.link_color, rb.link_color},
                                   std::pair{ra.outline_color, rb.outline_color}}) {
          EXPECT_EQ(x.x, y.x);
          EXPECT_EQ(x.y, y.y);
          EXPECT_EQ(x.z, y.z);
          EXPECT_EQ(x.w, y.w);
        }
      }
    }
  };
  auto fresh = [](const char* text, int32_t width, const TVec4& color) {
    return TTextLayout::Create(TString(text), width, 1000, 0, TString(kBoxFontName), 20, color);
  };
  for (const char* text : {"abcdefgh ijkl", "", "ab<font color='00FF00'>cd</font>ef",
                           "<a id='x'>ab</a> cd", "a<br>b<font size='30'>c</font>"}) {
    SCOPED_TRACE(text);
    std::unique_ptr<TTextLayout> layout = fresh(text, 40, red);
    layout->SetColor(blue);
    same_runs(*layout, *fresh(text, 40, blue));
    // New text must take the colour set last, not the one the layout was created with.
    layout->SetText(TString("plain words here"));
    same_runs(*layout, *fresh("plain words here", 40, blue));
    layout->SetColor(red);
    same_runs(*layout, *fresh("plain words here", 40, red));
    // The tagged text returns after a change to plain text and back to red, and then width and
    // colour change as well. Only the last value of each setting may show in the result.
    layout->SetText(TString(text));
    layout->SetSize(100, 1000);
    layout->SetColor(blue);
    same_runs(*layout, *fresh(text, 100, blue));
  }
}

// A broken UTF-8 sequence never takes the backslash of an escape or the
// "<" of a tag after it: an escaped tag stays text (all its bytes shown, no
// style), a tag after it acts (its bytes not shown, "x" bold).
TEST_F(LayoutTest, BrokenUtf8LeavesTheEscapeOrTheTagAfterIt) {
  const struct {
    const char* text;
    const char* shown;
    bool bold;
  } cases[] = {
      {"\xC3\\<b>x", "\xC3\\<b>x", false},
      {"\xE2\x82\\<b>x", "\xE2\x82\\<b>x", false},
      {"\xF0\x9F\x98\\<b>x", "\xF0\x9F\x98\\<b>x", false},
      {"\xC3<b>x", "\xC3x", true},
      {"\xE2\x82<b>x", "\xE2\x82x", true},
      {"\xF0\x9F\x98<b>x", "\xF0\x9F\x98x", true},
      {"\xC0\xBC<b>x", "\xC0\xBCx", true},  // an overlong "<" before a tag
      {"Mal1\xC3\\<font face=\"user:PROFILES\">x", "Mal1\xC3\\<font face=\"user:PROFILES\">x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    std::unique_ptr<TTextLayout> layout = Make(c.text, 1000);
    ASSERT_EQ(layout->GetLineCount(), 1);
    // Compares raw bytes: an escaped tag keeps its backslash and brackets here, while the bytes of
    // a tag that acted are gone.
    EXPECT_EQ(LineTexts(*layout), Lines{c.shown});
    // The last run holds the "x", so its style tells whether the tag before it acted.
    const TTextRun& last = layout->GetLines()[0].runs.back();
    EXPECT_EQ(last.bold, c.bold);
    // The broken bytes and the escaped font tag must not leave another font in force for the "x".
    EXPECT_EQ(last.font, FindFont(kBoxFontName));
  }
}

// A face in markup names a font the game has, never another file: markup
// may carry a name from a saved game.
TEST_F(LayoutTest, AFontFaceInMarkupNamesOnlyTheGamesFonts) {
  // Both files hold the same valid font, so a refused face is refused for its name and not for
  // unreadable contents.
  const std::vector<uint8_t> image = MakeFontImage(BoxFontGlyphs());
  AddMemoryFile("secret.mvec", std::string(image.begin(), image.end()));
  AddMemoryFile("fonts/two.mvec", std::string(image.begin(), image.end()));
  // These fonts, and the default one named in the table, are loaded before the first count, so
  // that a layout using them does not look like a file read.
  TVecFont* box = FindFont(kBoxFontName);
  FindFont(kFallbackFontFile);  // every layout has it
  const struct {
    const char* face;
    TVecFont* font;  // null: a font of its own
  } cases[] = {
      {"secret.mvec", box},       {"user:PROFILES", box},          {"fonts/../secret.mvec", box},
      {"fonts/", box},            {"/etc/passwd", box},            {"fonts/two.mvec:x", box},
      {"fonts/two.mvec", nullptr}, {"__DEFAULT", FindFont(kDefaultFontName)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const int fonts = TFontCache::Instance().GetCount();
    std::unique_ptr<TTextLayout> layout = Make(("a<font face='" + std::string(c.face) + "'>b").c_str(), 1000);
    // The last run is the "b", the text after the font tag.
    TVecFont* shown = layout->GetLines()[0].runs.back().font;
    if (c.font) {
      // A refused face leaves the font in force before the tag, and the unchanged count shows that
      // nothing was loaded for it.
      EXPECT_EQ(shown, c.font);
      EXPECT_EQ(TFontCache::Instance().GetCount(), fonts) << "no file read";
    } else {
      // The accepted face gives the very font the cache returns for that name. Loading it may add
      // an entry, so the count is not compared here.
      EXPECT_EQ(shown, FindFont("fonts/two.mvec"));
      EXPECT_NE(shown, box);
    }
  }
}

// Lines always consume text, whatever the width: no endless layout.
TEST_F(LayoutTest, DegenerateBoxesStillEnd) {
  // No character fits in these widths, and each line must still take at least one for the layout
  // to end.
  for (int32_t width : {0, -5, 1}) {
    std::unique_ptr<TTextLayout> layout = Make("ab cd <b>e</b>\xC2\xAD" "f", width);
    EXPECT_GE(layout->GetLineCount(), 1);
    // The text has nine characters outside its tags, blanks and the soft hyphen included, so one
    // character to a line stays well under 16.
    EXPECT_LE(layout->GetLineCount(), 16);
  }
}

}  // namespace
