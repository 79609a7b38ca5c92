// The JPEG 2000 decoder: every component layout of the fixtures, JP2 files
// and bare code streams, the replicated border, refused headers, and size
// markers that would make the library build huge tile tables.
#include "engine/render/jp2_decoder.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "decoded_pixels.h"
#include "engine/foundation/file.h"
#include "engine/render/jp2_coding_styles.h"
#include "engine/render/jp2_size_marker.h"
#include "engine/render/tests/render_test_support.h"
#include "tools/assetgen/fixture_pattern.h"

namespace {

using fixture::kImage;

Bgra Grey(int x, int y, int alpha) {
  const int g = kImage.Grey(x, y);
  return {g, g, g, alpha};
}

// Rows continue with their last pixel, and the last row repeats below.
std::function<Bgra(int, int)> Replicated(const ExpectedPixel& pixel) {
  return [pixel](int x, int y) { return pixel(std::min(x, kImage.width - 1), std::min(y, kImage.height - 1)); };
}

std::string Big16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string Big32(uint32_t v) { return Big16(v >> 16) + Big16(v & 0xFFFF); }

// A coding style segment: COD (of `layers` quality layers), or COC of a
// component, with user precinct exponents (one byte per resolution, width
// low) when precincts is not empty; code-blocks of 2^(block + 2).
std::string Style(int component, uint8_t levels, uint8_t block, const std::string& precincts = "",
                  uint32_t layers = 1) {
  const char user = precincts.empty() ? 0 : 1;
  std::string body = component < 0 ? std::string{user, 0} + Big16(layers) + std::string(1, '\0')
                                   : std::string{static_cast<char>(component), user};
  body += std::string{static_cast<char>(levels), static_cast<char>(block), static_cast<char>(block), 0, 1} + precincts;
  return Big16(component < 0 ? 0xFF52 : 0xFF53) + Big16(2 + static_cast<uint32_t>(body.size())) + body;
}

// A tile part of the tile: SOT, the styles, SOD and eight bytes of data; its
// length as it is unless given.
std::string TilePart(uint32_t tile, const std::string& styles = "", uint32_t length = 0) {
  if (length == 0) length = 12 + static_cast<uint32_t>(styles.size()) + 2 + 8;
  return Big16(0xFF90) + Big16(10) + Big16(tile) + Big32(length) + std::string("\0\x01", 2) + styles + Big16(0xFF93) +
         std::string(8, '\0');
}

// A code stream: SOC, SIZ as the fields say, the main header's styles (a
// COD of five levels and 64 x 64 code-blocks unless given) and a QCD, one
// tile part of tile 0 with the tile part's styles and a few bytes, then EOC.
struct CodeStream {
  uint32_t x1 = 64, y1 = 64, x0 = 0, y0 = 0;
  uint32_t tile_w = 64, tile_h = 64, tile_x0 = 0, tile_y0 = 0;
  uint32_t components = 3;
  uint8_t ssiz = 7, xr = 1, yr = 1;
  int length_change = 0;
  std::string main_styles = Style(-1, 5, 4);
  std::string part_styles;
  std::string tile_parts;  // in place of the one tile part when not empty

  std::string Bytes() const {
    std::string out = Big16(0xFF4F) + Big16(0xFF51);
    out += Big16(38 + 3 * components + length_change) + Big16(0);
    for (uint32_t v : {x1, y1, x0, y0, tile_w, tile_h, tile_x0, tile_y0}) out += Big32(v);
    out += Big16(components);
    for (uint32_t i = 0; i < components; ++i)
      out += std::string{static_cast<char>(ssiz), static_cast<char>(xr), static_cast<char>(yr)};
    out += main_styles + Big16(0xFF5C) + Big16(19) + "\x40" + std::string(16, '\x40');
    return out + (tile_parts.empty() ? TilePart(0, part_styles) : tile_parts) + Big16(0xFFD9);
  }
};

// A JP2 file around a code stream: signature, file type and header boxes,
// then the code-stream box, its length in 32 or 64 bits or 0 (to the end).
enum class BoxLength { k32, k64, kToEnd };
std::string Jp2File(const std::string& stream, BoxLength length = BoxLength::k32) {
  std::string out = Big32(12) + "jP  \r\n\x87\n";
  out += Big32(20) + "ftypjp2 " + Big32(0) + "jp2 ";
  const std::string ihdr = Big32(22) + "ihdr" + Big32(64) + Big32(64) + Big16(3) + std::string("\x07\x07\0\0", 4);
  const std::string colr = Big32(15) + std::string("colr\x01\0\0", 7) + Big32(16);
  out += Big32(8 + static_cast<uint32_t>(ihdr.size() + colr.size())) + "jp2h" + ihdr + colr;
  switch (length) {
    case BoxLength::k32: return out + Big32(8 + static_cast<uint32_t>(stream.size())) + "jp2c" + stream;
    case BoxLength::k64:
      return out + Big32(1) + "jp2c" + Big32(0) + Big32(16 + static_cast<uint32_t>(stream.size())) + stream;
    default: return out + Big32(0) + "jp2c" + stream;
  }
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class Jp2DecoderTest : public RenderTest {
 protected:
  // The coding counts of a code stream; both UINT64_MAX when it is refused.
  TJp2CodingCounts Counts(const CodeStream& stream) {
    const std::string name = "records" + std::to_string(serial_++) + ".j2k";
    AddMemoryFile(name, stream.Bytes());
    TFile* file = FileOpen(name.c_str(), kFileReadBinary);
    EXPECT_NE(file, nullptr);
    TJp2SizeMarker size;
    TJp2CodingCounts counts;
    const bool read = file && ReadJp2SizeMarker(file, false, &size) && CountJp2CodingRecords(file, size, &counts);
    FileClose(file);
    return read ? counts : TJp2CodingCounts{UINT64_MAX, UINT64_MAX};
  }
  uint64_t Records(const CodeStream& stream) { return Counts(stream).records; }

 private:
  int serial_ = 0;
};

TEST_F(Jp2DecoderTest, ComponentsBecomePixelsWithAReplicatedBorder) {
  const struct {
    const char* file;
    bool has_alpha;
    ExpectedPixel pixel;
  } cases[] = {
      {"rgb.jp2", false, [](int x, int y) { return PatternColour(x, y, 255); }},
      {"rgba.jp2", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }},
      {"gray.jp2", false, [](int x, int y) { return Grey(x, y, 255); }},
      {"gray_alpha.jp2", true, [](int x, int y) { return Grey(x, y, kImage.Alpha(x, y)); }},
      {"gray12.jp2", false, [](int x, int y) { return Grey(x, y, 255); }},  // 12 bits shifted right by 4
      {"signed.j2k", false, [](int x, int y) { return Grey(x, y, 255); }},  // offset by 128
      {"rgb.j2k", false, [](int x, int y) { return PatternColour(x, y, 255); }},
      {"rgba.j2k", true, [](int x, int y) { return PatternColour(x, y, kImage.Alpha(x, y)); }},  // alpha by count
      // Subsampled green and blue are unreadable: their bytes stay 0.
      {"subsampled.jp2", false,
       [](int x, int y) {
         return Bgra{0, 0, kImage.Red(x, y), 255};
       }},
      // An unreadable grey component leaves the whole square 0.
      {"gray_subsampled.jp2", false,
       [](int, int) {
         return Bgra{0, 0, 0, 0};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TDecodedImage image;
    ASSERT_TRUE(DecodeJp2File(TString("fixtures/jp2_decoder/") + c.file, kMaxTextureSide, &image));
    ExpectPatternSize(image);
    EXPECT_EQ(image.has_alpha, c.has_alpha);
    ExpectSquare(image, c.pixel, 0, Replicated(c.pixel));
  }
}

// The code stream's SIZ segment: Xsiz at byte 8, Ysiz at 12, the first
// component's Ssiz (signedness and precision - 1) at 42.
TEST_F(Jp2DecoderTest, RefusedFilesFail) {
  const std::string stream = FixtureBytes("jp2_decoder/rgb.j2k");
  const std::string file = FixtureBytes("jp2_decoder/rgb.jp2");
  ASSERT_GT(stream.size(), 43u);
  std::string precision17 = stream;
  precision17[42] = 16;
  AddMemoryFile("precision17.j2k", precision17);
  std::string no_components = stream;
  no_components[40] = no_components[41] = 0;  // Csiz
  AddMemoryFile("no_components.j2k", no_components);
  std::string huge = stream;
  huge[8] = huge[12] = '\x01';  // 16 million pixels a side
  AddMemoryFile("huge.j2k", huge);
  AddMemoryFile("cut_header.j2k", stream.substr(0, 40));
  AddMemoryFile("cut_file.jp2", file.substr(0, 60));
  AddMemoryFile("signature_only.jp2", file.substr(0, 12));
  AddMemoryFile("empty.jp2", "");
  AddMemoryFile("garbage.jp2", std::string(500, '\x33'));
  for (const char* name : {"precision17.j2k", "no_components.j2k", "fixtures/jp2_decoder/five_components.j2k",
                           "huge.j2k", "cut_header.j2k", "cut_file.jp2", "signature_only.jp2", "empty.jp2",
                           "garbage.jp2", "fixtures/png_decoder/rgb8.png", "fixtures/jp2_decoder/missing.jp2"}) {
    SCOPED_TRACE(name);
    TDecodedImage image;
    EXPECT_FALSE(DecodeJp2File(name, kMaxSlowTextureSide, &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
  TDecodedImage image;
  EXPECT_FALSE(DecodeJp2File("fixtures/jp2_decoder/rgb.jp2", 32, &image));  // square side 64
}

// Each of these files is under a kilobyte, and the library would build
// hundreds of megabytes to gigabytes of tile, precinct and code-block
// records from its headers; the size marker and the coding styles refuse
// them first. The process's peak memory shows whether anything was built.
TEST_F(Jp2DecoderTest, TileComponentAndPrecinctBombsAreRefusedFromTheHeaders) {
  CodeStream tiny_tiles;  // 1000 x 1000 in 4 x 4 tiles: 62,500 of them
  tiny_tiles.x1 = tiny_tiles.y1 = 1000;
  tiny_tiles.tile_w = tiny_tiles.tile_h = 4;
  CodeStream huge;  // 100000 x 100000 in 62,500 tiles of 64 components
  huge.x1 = huge.y1 = 100000;
  huge.tile_w = huge.tile_h = 400;
  huge.components = 64;
  CodeStream precincts;  // 1024 x 1024 and four components in precincts of 2 x 2: a code-block a pixel
  precincts.x1 = precincts.y1 = precincts.tile_w = precincts.tile_h = 1024;
  precincts.components = 4;
  precincts.main_styles = Style(-1, 5, 4, std::string(1, '\0') + std::string(5, '\x11'));
  CodeStream part_precincts = precincts;  // the same from a tile part's header
  part_precincts.main_styles = Style(-1, 5, 4);
  part_precincts.part_styles = precincts.main_styles;
  CodeStream component_precincts = part_precincts;  // and from a COC
  component_precincts.part_styles = Style(2, 5, 4, std::string(1, '\0') + std::string(5, '\x11'));
  CodeStream layers = precincts;  // 19,457 quality layers over code-blocks of 16 x 16
  layers.main_styles = Style(-1, 5, 2, "", 19457);
  CodeStream many_components;  // a small image of 64 components in 62,500 tiles
  many_components.x1 = many_components.y1 = 1000;
  many_components.tile_w = many_components.tile_h = 4;
  many_components.components = 64;
  AddMemoryFile("tiny_tiles.j2k", tiny_tiles.Bytes());
  AddMemoryFile("huge.j2k", huge.Bytes());
  AddMemoryFile("many_components.j2k", many_components.Bytes());
  AddMemoryFile("tiny_tiles.jp2", Jp2File(tiny_tiles.Bytes()));
  AddMemoryFile("tiny_tiles_64.jp2", Jp2File(tiny_tiles.Bytes(), BoxLength::k64));
  AddMemoryFile("tiny_tiles_to_end.jp2", Jp2File(tiny_tiles.Bytes(), BoxLength::kToEnd));
  AddMemoryFile("precincts.j2k", precincts.Bytes());
  AddMemoryFile("part_precincts.j2k", part_precincts.Bytes());
  AddMemoryFile("component_precincts.j2k", component_precincts.Bytes());
  AddMemoryFile("layers.j2k", layers.Bytes());
  const long before = PeakMemoryKb();
  for (const char* name : {"tiny_tiles.j2k", "huge.j2k", "many_components.j2k", "tiny_tiles.jp2", "tiny_tiles_64.jp2",
                           "tiny_tiles_to_end.jp2", "precincts.j2k", "part_precincts.j2k", "component_precincts.j2k",
                           "layers.j2k"}) {
    SCOPED_TRACE(name);
    TDecodedImage image;
    EXPECT_FALSE(DecodeJp2File(name, kMaxSlowTextureSide, &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
  EXPECT_LT(PeakMemoryKb() - before, 64 * 1024) << "kilobytes more at the peak";
  for (const CodeStream* stream : {&precincts, &part_precincts, &component_precincts})
    EXPECT_GT(Records(*stream), MaxJp2CodingRecords(kMaxSlowTextureSide));  // refused for their records
  EXPECT_LE(Records(layers), MaxJp2CodingRecords(kMaxTextureSide));  // refused for its layers
}

// What the reader makes of a size marker, and whether the decoder takes it
// at a limit of 256 (at most 16 tiles).
TEST_F(Jp2DecoderTest, SizeMarkersReadAndJudged) {
  const struct {
    const char* why;
    void (*change)(CodeStream&);
    bool boxed;
    bool read;
    bool acceptable;
  } cases[] = {
      {"one tile", [](CodeStream&) {}, false, true, true},
      {"in a JP2 file", [](CodeStream&) {}, true, true, true},
      {"256 a side in 64 x 64 tiles: 16", [](CodeStream& c) { c.x1 = c.y1 = 256; }, false, true, true},
      {"256 a side in 64 x 63 tiles: 20", [](CodeStream& c) { c.x1 = c.y1 = 256; c.tile_h = 63; }, false, true, false},
      {"an image offset inside the first tile",
       [](CodeStream& c) { c.x0 = c.y0 = 60; c.x1 = c.y1 = 316; c.tile_x0 = c.tile_y0 = 0; }, false, true, false},
      {"a grid offset inside the image",
       [](CodeStream& c) { c.x0 = c.y0 = 10; c.x1 = c.y1 = 74; c.tile_x0 = c.tile_y0 = 5; }, false, true, true},
      {"the first tile misses the image", [](CodeStream& c) { c.x0 = 64; c.x1 = 128; }, false, false, false},
      {"the grid starts after the image", [](CodeStream& c) { c.tile_x0 = 1; }, false, false, false},
      {"a zero tile", [](CodeStream& c) { c.tile_w = 0; }, false, false, false},
      {"a zero width", [](CodeStream& c) { c.x1 = 0; }, false, false, false},
      {"257 a side", [](CodeStream& c) { c.x1 = 257; }, false, true, false},
      {"five components", [](CodeStream& c) { c.components = 5; }, false, true, false},
      {"no components", [](CodeStream& c) { c.components = 0; }, false, false, false},
      {"17 bits", [](CodeStream& c) { c.ssiz = 16; }, false, true, false},
      {"16 bits, signed", [](CodeStream& c) { c.ssiz = 0x8F; }, false, true, true},
      {"a zero subsampling", [](CodeStream& c) { c.yr = 0; }, false, false, false},
      {"a length that does not fit the components", [](CodeStream& c) { c.length_change = 3; }, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CodeStream stream;
    c.change(stream);
    AddMemoryFile("marker.j2k", c.boxed ? Jp2File(stream.Bytes()) : stream.Bytes());
    TFile* file = FileOpen("marker.j2k", kFileReadBinary);
    ASSERT_NE(file, nullptr);
    TJp2SizeMarker marker;
    EXPECT_EQ(ReadJp2SizeMarker(file, c.boxed, &marker), c.read);
    FileClose(file);
    if (c.read) {
      EXPECT_EQ(Jp2SizeAcceptable(marker, 256), c.acceptable);
    }
  }
  EXPECT_EQ(MaxJp2Tiles(256), 16u);
  EXPECT_EQ(MaxJp2Tiles(kMaxTextureSide), 256u);
  EXPECT_EQ(MaxJp2Tiles(100), 4u);
}

// Precinct and code-block records of one 64 x 64 component: per resolution
// the precincts of each band and the code-blocks they cut the band into.
TEST_F(Jp2DecoderTest, CodingRecordsCounted) {
  const struct {
    const char* why;
    std::string styles;
    uint64_t records;
  } cases[] = {
      {"one resolution, one code-block", Style(-1, 0, 4), 2},
      {"one resolution, 16 code-blocks of 16", Style(-1, 0, 2), 1 + 16},
      {"two resolutions: a quarter, then three bands of 32", Style(-1, 1, 4), 2 + 3 * 2},
      {"precincts of 16 at the first resolution, each a code-block", Style(-1, 0, 4, "\x44"), 16 + 16},
      // At the second, the bands' precincts of 8 x 8 each hold a code-block.
      {"precincts of 16 at the second resolution", Style(-1, 1, 4, std::string("\xFF\x44")), 2 + 3 * (16 + 16)},
      {"a component's style over the COD", Style(-1, 0, 4) + Style(0, 0, 2), 17},
      {"the larger of a COD after a COC", Style(0, 0, 2) + Style(-1, 0, 4), 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CodeStream stream;
    stream.components = 1;
    stream.main_styles = c.styles;
    EXPECT_EQ(Records(stream), c.records);
    CodeStream in_part = stream;  // the same styles from the tile part replace the main header's
    in_part.main_styles = Style(-1, 5, 0);
    in_part.part_styles = c.styles;
    EXPECT_EQ(Records(in_part), c.records);
  }
  EXPECT_EQ(MaxJp2CodingRecords(kMaxTextureSide), 65536u);
  EXPECT_EQ(MaxJp2CodingRecords(256), 4096u);
  EXPECT_EQ(MaxJp2LayeredRecords(256), 16 * 4096u);
}

// Every record is visited once per quality layer: the layers of the tile
// part's COD, else of the main header's.
TEST_F(Jp2DecoderTest, LayeredRecordsCounted) {
  CodeStream stream;
  stream.components = 1;
  stream.main_styles = Style(-1, 0, 2, "", 3);
  EXPECT_EQ(Counts(stream).records, 17u);
  EXPECT_EQ(Counts(stream).layered_records, 3 * 17u);
  stream.part_styles = Style(-1, 0, 2, "", 5);
  EXPECT_EQ(Counts(stream).layered_records, 5 * 17u);
  stream.part_styles = Style(0, 0, 4);  // a COC carries no layers: the main header's over its 2 records
  EXPECT_EQ(Counts(stream).layered_records, 3 * 2u);
  TJp2CodingCounts counts{MaxJp2CodingRecords(256), MaxJp2LayeredRecords(256)};
  EXPECT_TRUE(Jp2CodingAcceptable(counts, 256));
  ++counts.records;
  EXPECT_FALSE(Jp2CodingAcceptable(counts, 256));
  --counts.records;
  ++counts.layered_records;
  EXPECT_FALSE(Jp2CodingAcceptable(counts, 256));
}

// Headers the walk refuses, as the library would.
TEST_F(Jp2DecoderTest, CodingStylesThatCannotBeWalked) {
  const struct {
    const char* why;
    std::string main_styles;
    std::string tile_parts;
  } cases[] = {
      {"no COD", Style(0, 5, 4), ""},
      {"no layers", Style(-1, 5, 4, "", 0), ""},
      {"a COD cut short", Big16(0xFF52) + Big16(6) + std::string("\0\0\0\x01", 4), ""},
      {"a COD without its precincts", Style(-1, 5, 4, "\x11\x11"), ""},
      {"a precinct of 1 past the first resolution", Style(-1, 1, 4, std::string("\x00\x01", 2)), ""},
      {"code-blocks over 4096 samples", Style(-1, 5, 6), ""},
      {"33 levels", Style(-1, 33, 4), ""},
      {"a COC of a component that does not exist", Style(-1, 5, 4) + Style(3, 5, 4), ""},
      {"a marker without a length", Style(-1, 5, 4) + Big16(0xFF30), ""},
      {"two CODs", Style(-1, 5, 4) + Style(-1, 0, 4), ""},
      {"two COCs of a component", Style(-1, 5, 4) + Style(1, 0, 4) + Style(1, 0, 2), ""},
      {"no tile part", Style(-1, 5, 4), Big16(0xFFD9)},
      {"a tile part of a tile that does not exist", Style(-1, 5, 4), TilePart(1)},
      {"a tile part shorter than its header", Style(-1, 5, 4), TilePart(0, "", 13)},
      {"bytes where the next tile part should start", Style(-1, 5, 4), TilePart(0) + std::string(20, 'x')},
      {"a tile part cut in its SOT", Style(-1, 5, 4), TilePart(0) + TilePart(0).substr(0, 6)},
      {"a tile part's header without SOD", Style(-1, 5, 4), TilePart(0).substr(0, 12)},
      {"styles in two tile parts of a tile", Style(-1, 5, 4),
       TilePart(0, Style(-1, 0, 4)) + TilePart(0, Style(-1, 0, 4))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CodeStream stream;
    stream.main_styles = c.main_styles;
    stream.tile_parts = c.tile_parts;
    EXPECT_EQ(Records(stream), UINT64_MAX);
  }
  CodeStream two_parts;  // the control: two tile parts of a tile, styles in one
  two_parts.tile_parts = TilePart(0) + TilePart(0, Style(-1, 0, 4));
  EXPECT_EQ(Records(two_parts), 3 * 2u);
  // The stream these cases change is one the library decodes.
  AddMemoryFile("crafted.j2k", CodeStream().Bytes());
  TDecodedImage image;
  EXPECT_TRUE(DecodeJp2File("crafted.j2k", kMaxTextureSide, &image));
}

// The walk over a JP2 file's boxes to its code stream.
TEST_F(Jp2DecoderTest, BoxWalksThatFindNoCodeStream) {
  const std::string stream = CodeStream().Bytes();
  const std::string file = Jp2File(stream);
  const size_t jp2c = file.find("jp2c") - 4;
  const struct {
    const char* why;
    std::string bytes;
  } cases[] = {
      {"no code-stream box", file.substr(0, jp2c)},
      {"a box running to the end before it", file.substr(0, 12) + Big32(0) + "xml " + file.substr(12)},
      {"a box longer than the file", file.substr(0, 12) + Big32(1000) + "xml " + file.substr(12)},
      {"a box shorter than its header", file.substr(0, 12) + Big32(4) + "xml " + file.substr(12)},
      {"a code stream cut in its size marker", file.substr(0, jp2c + 8 + 30)},
      {"a code-stream box without a code stream", file.substr(0, jp2c) + Big32(16) + "jp2c" + std::string(8, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    AddMemoryFile("walk.jp2", c.bytes);
    TFile* handle = FileOpen("walk.jp2", kFileReadBinary);
    ASSERT_NE(handle, nullptr);
    TJp2SizeMarker marker;
    EXPECT_FALSE(ReadJp2SizeMarker(handle, true, &marker));
    FileClose(handle);
    TDecodedImage image;
    EXPECT_FALSE(DecodeJp2File("walk.jp2", kMaxTextureSide, &image));
  }
}

}  // namespace
