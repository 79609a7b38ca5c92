#pragma once
// A layout fixture over a box font: every letter a box 4 units wide, "W" 8
// units tall (the ascent), no descent. At font size 20 a unit is 2 pixels,
// so each character is 8 pixels wide and the first of a line adds a 1-pixel
// margin: a box of 40 pixels holds 4 characters (33 pixels), not 5 (41).
#include <string>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/render/font_cache.h"
#include "engine/render/tests/render_test_support.h"
#include "engine/render/tests/text/text_test_support.h"
#include "engine/render/text_layout.h"

inline constexpr const char* kBoxFontName = "fonts/box.mvec";

inline std::vector<TestGlyph> BoxFontGlyphs() {
  std::vector<TestGlyph> glyphs;
  glyphs.push_back(TestGlyph{' ', 0, 4, 0, 0, 4, std::string{static_cast<char>(kOutlineFill0), 1, 8}});
  for (uint32_t code = 'A'; code <= 'z'; ++code) {
    if (code == 'W') {
      glyphs.push_back(BoxGlyph(code, 4, 8));
    } else if (code > 'Z' && code < 'a') {
      continue;
    } else {
      glyphs.push_back(BoxGlyph(code, 4, 4));
    }
  }
  glyphs.push_back(BoxGlyph(0xAD, 4, 2));  // the soft hyphen
  return glyphs;
}

class LayoutTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    TFontCache::Instance().Clear();
    std::vector<uint8_t> image = MakeFontImage(BoxFontGlyphs());
    AddMemoryFile(kBoxFontName, std::string(image.begin(), image.end()));
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/fonts", "fonts/");
  }
  void TearDown() override {
    TFontCache::Instance().Clear();
    RenderTest::TearDown();
  }

  static std::unique_ptr<TTextLayout> Make(const char* text, int32_t width, int32_t flags = 0,
                                           int32_t height = 1000) {
    return TTextLayout::Create(TString(text), width, height, flags, TString(kBoxFontName), 20,
                               TVec4(1.0f, 1.0f, 1.0f, 1.0f));
  }

  // Each line's bytes: its runs' byte ranges put together.
  static std::vector<std::string> LineTexts(const TTextLayout& layout) {
    std::vector<std::string> texts;
    const std::string text = layout.GetText().CStr();
    for (const TTextLine& line : layout.GetLines()) {
      std::string shown;
      for (const TTextRun& run : line.runs) {
        if (run.first_byte <= run.last_byte) shown += text.substr(run.first_byte, run.last_byte - run.first_byte + 1);
      }
      texts.push_back(shown);
    }
    return texts;
  }
  static std::vector<int32_t> LineHeights(const TTextLayout& layout) {
    std::vector<int32_t> heights;
    for (const TTextLine& line : layout.GetLines()) heights.push_back(line.height);
    return heights;
  }
};
