#include <gtest/gtest.h>

#include "engine/foundation/asset_scan.h"
#include "engine/render/font_cache.h"
#include "engine/render/tests/render_test_support.h"
#include "engine/render/tests/text/text_test_support.h"
#include "engine/render/vec_font.h"

namespace {

std::vector<TestGlyph> SquareFont() {
  return {BoxGlyph('A', 4, 4), BoxGlyph('W', 6, 8), TestGlyph{'_', 0, 4, 0, 5, 4, RectOutline(0, 0, 4, 5)},
          TestGlyph{'g', 0, 4, -4, 2, 4, RectOutline(0, -4, 4, 2)}};
}

// Bytes of an outline stream as the font hands it out.
std::string OutlineBytes(const TVecFont& font, uint32_t code) {
  const TGlyphOutline outline = font.GetGlyphOutline(font.FindGlyph(code));
  return std::string(reinterpret_cast<const char*>(outline.data), static_cast<size_t>(outline.size));
}

TEST(VecFontTest, MetricsComeFromWAndTheLowCodes) {
  TVecFont font(MakeFontImage(SquareFont()));
  ASSERT_EQ(font.GetGlyphCount(), 4);
  EXPECT_FLOAT_EQ(font.GetAscent(), 8.0f);   // "W"
  EXPECT_FLOAT_EQ(font.GetDescent(), 2.0f);  // "g"; "_" does not count
  EXPECT_FLOAT_EQ(font.GetPadding(true), 0.15f * 10.0f / 0.8f);
  EXPECT_FLOAT_EQ(font.GetPadding(false), 0.05f * 10.0f / 0.8f);
  EXPECT_FLOAT_EQ(font.GetAdvance(font.FindGlyph('W')), 6.0f);
  EXPECT_FLOAT_EQ(font.GetFitScale(font.FindGlyph('A')), 1.0f);
}

TEST(VecFontTest, FindGlyphMissesBetweenBelowAndAbove) {
  TVecFont font(MakeFontImage(SquareFont()));
  for (uint32_t code : {0u, uint32_t{'B'}, uint32_t{'X'}, uint32_t{'h'}, 0x10FFFFu}) EXPECT_EQ(font.FindGlyph(code), -1) << code;
  EXPECT_EQ(font.GetGlyphOutline(-1).data, nullptr);
  EXPECT_EQ(font.GetGlyphOutline(99).size, 0);
}

TEST(VecFontTest, TallGlyphIsFittedIntoTheLineBox) {
  std::vector<TestGlyph> glyphs = SquareFont();
  glyphs.push_back(BoxGlyph(0x100, 4, 30));
  TVecFont font(MakeFontImage(glyphs));
  const float top_room = 8.0f + font.GetPadding(true);
  EXPECT_FLOAT_EQ(font.GetFitScale(font.FindGlyph(0x100)), top_room / 30.0f);
}

TEST(VecFontTest, WithoutWTheAscentIsTheTallestLowCode) {
  TVecFont font(MakeFontImage({BoxGlyph('a', 4, 3), BoxGlyph('b', 4, 7), BoxGlyph(0x200, 4, 50)}));
  EXPECT_FLOAT_EQ(font.GetAscent(), 7.0f);
}

// Images that must give a font without glyphs.
TEST(VecFontTest, BadImagesHaveNoGlyphs) {
  std::vector<uint8_t> good = MakeFontImage(SquareFont());
  std::vector<uint8_t> short_table(good.begin(), good.begin() + 12 + 18 * 3);
  std::vector<uint8_t> unsorted = MakeFontImage({BoxGlyph('W', 4, 4), BoxGlyph('A', 4, 4)});
  std::vector<uint8_t> twice = MakeFontImage({BoxGlyph('A', 4, 4), BoxGlyph('A', 4, 4)});
  // Ascent + descent of 0 would divide by zero in layout.
  std::vector<uint8_t> flat = MakeFontImage({TestGlyph{'W', 0, 4, 0, 0, 4, RectOutline(0, 0, 4, 0)}});
  const struct {
    const char* name;
    std::vector<uint8_t> image;
  } cases[] = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
      {"bad magic", MakeFontImage(SquareFont(), "MVC3")},
      {"table past the end", short_table},
      {"codes not rising", unsorted},
      {"code twice", twice},
      {"no height", flat},
  };
  for (const auto& c : cases) {
    TVecFont font(c.image);
    EXPECT_EQ(font.GetGlyphCount(), 0) << c.name;
    EXPECT_EQ(font.FindGlyph('A'), -1) << c.name;
  }
}

// Outlines are cut before whatever would read outside the image or is no
// opcode; layer, fill and colour opcodes are kept.
TEST(VecFontTest, OutlinesAreCutAtTheFirstBadOpcode) {
  std::string layered{static_cast<char>(kOutlineLayer), static_cast<char>(kOutlineFill1), 1,
                      static_cast<char>(kOutlineColor), 10, 20, 30};
  layered += RectOutline(0, -4, 4, 0);
  std::string bad = RectOutline(0, -4, 4, 0);
  bad.insert(bad.size() - 1, "\x09\x05");  // opcode 9 before the end
  std::vector<TestGlyph> glyphs = {TestGlyph{'A', 0, 4, -4, 0, 4, layered}, TestGlyph{'B', 0, 4, -4, 0, 4, bad},
                                   BoxGlyph('W', 4, 4)};
  std::vector<uint8_t> image = MakeFontImage(glyphs);
  // The last glyph's stream loses its end and half an operand.
  image.resize(image.size() - 3);
  TVecFont font(image);
  ASSERT_EQ(font.GetGlyphCount(), 3);
  EXPECT_EQ(OutlineBytes(font, 'A'), layered.substr(0, layered.size() - 1));
  EXPECT_EQ(OutlineBytes(font, 'B'), bad.substr(0, bad.size() - 3));
  const std::string w = RectOutline(0, -4, 4, 0);
  EXPECT_EQ(OutlineBytes(font, 'W'), w.substr(0, w.size() - 6));  // the last line opcode dropped whole
}

TEST(VecFontTest, OutlineOffsetPastTheImageIsEmpty) {
  std::vector<uint8_t> image = MakeFontImage(SquareFont());
  image[12 + 14] = 0xFF;  // the first glyph's offset
  image[12 + 17] = 0x7F;
  TVecFont font(image);
  EXPECT_EQ(font.GetGlyphOutline(font.FindGlyph('A')).data, nullptr);
  EXPECT_NE(font.GetGlyphOutline(font.FindGlyph('W')).data, nullptr);
}

class FontCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    TFontCache::Instance().Clear();
  }
  void TearDown() override {
    TFontCache::Instance().Clear();
    RenderTest::TearDown();
  }
};

TEST_F(FontCacheTest, NamesFallBackToTheDefaultFileThenTheBuiltInFont) {
  TVecFont* builtin = FindFont(kDefaultFontName);
  ASSERT_NE(builtin, nullptr);
  EXPECT_GT(builtin->GetGlyphCount(), 400);
  EXPECT_LT(builtin->GetGlyphCount(), 500);
  EXPECT_EQ(FindFont(kDefaultFontName), builtin);  // cached
  // No assets: a missing file is the built-in font's image.
  EXPECT_EQ(FindFont("fonts/missing.mvec")->GetGlyphCount(), builtin->GetGlyphCount());

  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/fonts", "fonts/");
  TVecFont* fallback = FindFont("fonts/other.mvec");
  EXPECT_GT(fallback->GetGlyphCount(), 3000);  // every BMP glyph of the default file
  EXPECT_TRUE(fallback->HasGlyph(0x416));      // Cyrillic, not built in
  EXPECT_FALSE(builtin->HasGlyph(0x416));

  std::vector<uint8_t> square = MakeFontImage(SquareFont());
  AddMemoryFile("fonts/square.mvec", std::string(square.begin(), square.end()));
  EXPECT_EQ(FindFont("fonts/square.mvec")->GetGlyphCount(), 4);
  // The built-in font, the default file and the square: missing names
  // share the fallback.
  EXPECT_EQ(TFontCache::Instance().GetCount(), 3);
}

// Names that read no file, as any tag of a text may carry, all share the
// fallback's one font: the cache does not grow with them.
TEST_F(FontCacheTest, NamesWithoutAFileShareTheFallback) {
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/fonts", "fonts/");
  TVecFont* fallback = FindFont(kFallbackFontFile);
  const int count = TFontCache::Instance().GetCount();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(FindFont(TString::Format("no font %d", i)), fallback) << i;
  }
  EXPECT_EQ(TFontCache::Instance().GetCount(), count);
}

// The game's money marks: "{" is drawn as "M" and "}" as "K" in every font.
TEST_F(FontCacheTest, MoneyMarksUseTheOutlinesOfMAndK) {
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/fonts", "fonts/");
  for (const char* name : {kDefaultFontName, "fonts/default.mvec", "fonts/bold.mvec"}) {
    TVecFont* font = FindFont(name);
    ASSERT_GT(font->GetGlyphCount(), 0) << name;
    EXPECT_EQ(OutlineBytes(*font, '{'), OutlineBytes(*font, 'M')) << name;
    EXPECT_EQ(OutlineBytes(*font, '}'), OutlineBytes(*font, 'K')) << name;
    EXPECT_NE(OutlineBytes(*font, 'M'), OutlineBytes(*font, 'K')) << name;
    // 64 units per em: "W" stands about 47 units tall.
    EXPECT_NEAR(font->GetAscent(), 47.0f, 1.0f) << name;
  }
}

}  // namespace
