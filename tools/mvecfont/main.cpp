// kestrane-mvecfont FONT OUTPUT CODES
//   converts the outlines of a TrueType font into a vector font file (.mvec):
//   unhinted, unscaled quadratic outlines at 64 font units per em, stored in
//   1/128 units with y growing downwards. CODES is "bmp" (every code point
//   below U+10000 the font maps) or a list of ranges such as
//   "32-126,160-383,0x2013-0x20AC". Whatever the font holds there, U+007B is
//   written with the outline of "M" and U+007D with that of "K": the game's
//   million and thousand marks.
// The output depends on the font's bytes alone, so builds are reproducible.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/embed/whole_file.h"

namespace {

constexpr uint32_t kMaxCodePoint = 0xFFFF;
constexpr long kUnitsPerEm = 64;  // font units per em in the output
constexpr long kSubUnits = 128;   // stored values per font unit

enum Opcode : uint8_t { kFill0 = 2, kMove = 4, kLine = 5, kConic = 6, kEnd = 8 };

// The code point whose outline a code point is written with.
uint32_t SourceOf(uint32_t code) {
  if (code == '{') return 'M';
  if (code == '}') return 'K';
  return code;
}

struct Converter {
  FT_Face face = nullptr;
  std::string stream;  // the outline being built
  bool failed = false;

  // Source units to stored 1/128 units, rounded half away from zero.
  int16_t Scale(FT_Pos value) {
    const long long scaled = static_cast<long long>(value) * kUnitsPerEm * kSubUnits;
    const long long em = face->units_per_EM;
    const long long rounded = scaled >= 0 ? (scaled + em / 2) / em : -((-scaled + em / 2) / em);
    if (rounded < INT16_MIN || rounded > INT16_MAX) {
      std::fprintf(stderr, "mvecfont: a coordinate does not fit 16 bits\n");
      failed = true;
      return 0;
    }
    return static_cast<int16_t>(rounded);
  }
  void Put16(int16_t value) {
    const uint16_t bits = static_cast<uint16_t>(value);
    stream.push_back(static_cast<char>(bits & 0xFF));
    stream.push_back(static_cast<char>(bits >> 8));
  }
  void PutPoint(const FT_Vector* p) {
    Put16(Scale(p->x));
    Put16(Scale(-p->y));  // y grows downwards
  }

  static int MoveTo(const FT_Vector* to, void* self) {
    auto* c = static_cast<Converter*>(self);
    c->stream.push_back(static_cast<char>(kMove));
    c->PutPoint(to);
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* self) {
    auto* c = static_cast<Converter*>(self);
    c->stream.push_back(static_cast<char>(kLine));
    c->PutPoint(to);
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* self) {
    auto* c = static_cast<Converter*>(self);
    c->stream.push_back(static_cast<char>(kConic));
    c->PutPoint(control);
    c->PutPoint(to);
    return 0;
  }
  static int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* self) {
    std::fprintf(stderr, "mvecfont: cubic outlines are not supported\n");
    static_cast<Converter*>(self)->failed = true;
    return 1;
  }
};

struct Glyph {
  uint32_t code = 0;
  int16_t xmin = 0, xmax = 0, ymin = 0, ymax = 0, advance = 0;
  std::string outline;
};

bool ParseNumber(const std::string& text, uint32_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (*end != '\0' || value > kMaxCodePoint) return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

// "bmp" or comma-separated ranges ("32-126") and single code points.
bool SelectCodes(FT_Face face, const std::string& list, std::vector<uint32_t>* codes) {
  if (list == "bmp") {
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
      if (code <= kMaxCodePoint) codes->push_back(static_cast<uint32_t>(code));
    }
    codes->push_back('{');
    codes->push_back('}');
  } else {
    size_t start = 0;
    while (start <= list.size()) {
      const size_t comma = std::min(list.find(',', start), list.size());
      const std::string part = list.substr(start, comma - start);
      const size_t dash = part.find('-');
      uint32_t first = 0;
      uint32_t last = 0;
      if (!ParseNumber(part.substr(0, dash), &first) ||
          !ParseNumber(dash == std::string::npos ? part : part.substr(dash + 1), &last) || last < first) {
        std::fprintf(stderr, "mvecfont: bad code range '%s'\n", part.c_str());
        return false;
      }
      for (uint32_t code = first; code <= last; ++code) codes->push_back(code);
      start = comma + 1;
    }
  }
  std::sort(codes->begin(), codes->end());
  codes->erase(std::unique(codes->begin(), codes->end()), codes->end());
  return true;
}

// False when the font lacks the glyph (it is then left out) or on failure.
bool ConvertGlyph(Converter& converter, uint32_t code, Glyph* glyph) {
  FT_Face face = converter.face;
  const FT_UInt index = FT_Get_Char_Index(face, SourceOf(code));
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    std::fprintf(stderr, "mvecfont: glyph U+%04X cannot be loaded\n", code);
    converter.failed = true;
    return false;
  }
  FT_Outline* outline = &face->glyph->outline;
  converter.stream.assign({static_cast<char>(kFill0), 1});
  const FT_Outline_Funcs funcs = {&Converter::MoveTo, &Converter::LineTo, &Converter::ConicTo, &Converter::CubicTo,
                                  0, 0};
  if (FT_Outline_Decompose(outline, &funcs, &converter) != 0) converter.failed = true;
  converter.stream.push_back(static_cast<char>(kEnd));

  FT_BBox box = {0, 0, 0, 0};
  if (outline->n_points > 0) FT_Outline_Get_BBox(outline, &box);
  glyph->code = code;
  glyph->xmin = converter.Scale(box.xMin);
  glyph->xmax = converter.Scale(box.xMax);
  glyph->ymin = converter.Scale(-box.yMax);  // the top, negative above the baseline
  glyph->ymax = converter.Scale(-box.yMin);
  glyph->advance = converter.Scale(face->glyph->metrics.horiAdvance);
  glyph->outline = converter.stream;
  return !converter.failed;
}

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Header, glyph table, then the outlines in table order.
std::string WriteFontFile(const std::vector<Glyph>& glyphs) {
  std::string out = "MVC4";
  Put(out, static_cast<uint32_t>(glyphs.size()), 2);
  out.append(6, '\0');
  uint32_t offset = static_cast<uint32_t>(12 + 18 * glyphs.size());
  for (const Glyph& g : glyphs) {
    Put(out, g.code, 4);
    for (int16_t v : {g.xmin, g.xmax, g.ymin, g.ymax, g.advance}) Put(out, static_cast<uint16_t>(v), 2);
    Put(out, offset, 4);
    offset += static_cast<uint32_t>(g.outline.size());
  }
  for (const Glyph& g : glyphs) out += g.outline;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kestrane-mvecfont FONT OUTPUT bmp|RANGES\n");
    return 2;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 1;
  Converter converter;
  if (FT_New_Face(library, argv[1], 0, &converter.face) != 0 ||
      FT_Select_Charmap(converter.face, FT_ENCODING_UNICODE) != 0) {
    std::fprintf(stderr, "mvecfont: cannot read the font %s\n", argv[1]);
    return 1;
  }
  std::vector<uint32_t> codes;
  if (!SelectCodes(converter.face, argv[3], &codes)) return 1;
  std::vector<Glyph> glyphs;
  for (uint32_t code : codes) {
    Glyph glyph;
    if (ConvertGlyph(converter, code, &glyph)) glyphs.push_back(std::move(glyph));
    if (converter.failed) return 1;
  }
  if (glyphs.empty() || glyphs.size() > 0xFFFF) {
    std::fprintf(stderr, "mvecfont: %zu glyphs cannot make a font\n", glyphs.size());
    return 1;
  }
  FT_Done_Face(converter.face);
  FT_Done_FreeType(library);
  if (!WriteWholeFile(argv[2], WriteFontFile(glyphs))) {
    std::fprintf(stderr, "mvecfont: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
