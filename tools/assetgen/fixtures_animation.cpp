// Animation fixtures: one four-frame strip as animation XML and as ".anm"
// files of versions 1 and 2, which read to the same frame table; and
// ".mesh" files.
#include <cairo.h>

#include <cstdio>
#include <optional>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/image_encoders.h"
#include "tools/assetgen/le_bytes.h"
#include "tools/assetgen/palette.h"

namespace {

// Builds the input files for the animation and mesh readers' tests from small tables in code.
// Frames() feeds the animation writers: WriteStrip draws its frames, WriteXml leaves out what a
// frame does not give, and WriteAnm carries those values forward itself and writes them in full. A
// change to the table therefore reaches the picture and both file forms, while the strip size and
// the script are constants that must be kept in step by hand. WriteMesh works apart from this and
// serves the three mesh files.
constexpr float kNoTransform = -10000000.0f;

struct Anchor {
  const char* name;
  int x, y;
};

// A frame as the XML writes it: registration point and transform only where
// given; the rest inherit from the frame before.
struct FrameSpec {
  const char* name;
  int x, y, w, h;
  std::optional<std::pair<int, int>> reg;
  // Kept as text because WriteXml copies it as it stands, while WriteAnm parses it into numbers.
  std::optional<const char*> xform;
  // Stated for each frame, as the anchors are: WriteAnm carries neither over from the frame
  // before.
  float alpha;
  std::vector<Anchor> anchors;
};

const std::vector<FrameSpec>& Frames() {
  // The gaps are deliberate cases: f2 takes its registration point 16, 24 from f1, f3 its
  // transform from f2, and f4 its registration point 10, 0 from f3. f4 is also wider and gives
  // four transform numbers instead of six.
  static const std::vector<FrameSpec> frames = {
      {"f1", 0, 0, 32, 24, std::pair{16, 24}, std::nullopt, 1.0f, {{"hand", 5, 6}}},
      {"f2", 32, 0, 32, 24, std::nullopt, "1 0 0 1 3 4", 0.5f, {}},
      {"f3", 64, 0, 32, 24, std::pair{10, 0}, std::nullopt, 1.0f, {{"hand", 7, 8}, {"foot", 9, 10}}},
      {"f4", 96, 0, 40, 24, std::nullopt, "2 0 0 2", 1.0f, {{"hand", 11, 12}}},
  };
  return frames;
}

// The width is the right edge of the last frame, 96 + 40 = 136. WriteXml repeats both sizes as
// literal text, so they change together.
constexpr int kStripWidth = 136, kStripHeight = 24;
// Goes into an XML attribute unescaped, so it must hold no double quote, ampersand or less-than
// sign.
constexpr const char* kScript = "function DoAnim() delay(100); frames{4,3,2,1}; end";

// A ball at a different place in every frame.
bool WriteStrip(const std::string& path) {
  return DrawPng(path, kStripWidth, kStripHeight, [](cairo_t* cr) {
    for (const FrameSpec& frame : Frames()) {
      const auto& colour = palette::kPlayer[(frame.x / 32) % 4];
      cairo_set_source_rgb(cr, colour.R(), colour.G(), colour.B());
      // The ball moves 2 pixels further into each frame: its centre is at 8, 10, 12 and 14 from
      // the frame's left edge, so f4 has it at 96 + 8 + 6 = 110.
      cairo_arc(cr, frame.x + 8 + frame.x / 16, 12, 7, 0, 6.283185307);
      cairo_fill(cr);
    }
  });
}

bool WriteXml(const std::string& path) {
  std::string xml = "<sequence name=\"walk\" source=\"walk.src\">\n";
  xml += "  <img regx=\"1\" regy=\"2\" w=\"136\" h=\"24\" name=\"strip.png\"/>\n  <framelist>\n";
  for (const FrameSpec& f : Frames()) {
    char line[256];
    std::snprintf(line, sizeof line, "    <frame name=\"%s\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"", f.name, f.x, f.y,
                  f.w, f.h);
    xml += line;
    if (f.reg) xml += " regx=\"" + std::to_string(f.reg->first) + "\" regy=\"" + std::to_string(f.reg->second) + "\"";
    if (f.xform) xml += std::string(" xform=\"") + *f.xform + "\"";
    // The text is fixed because 0.5, in f2, is the only alpha in the table other than 1.
    if (f.alpha != 1.0f) xml += " alpha=\"0.5\"";
    xml += ">\n";
    for (const Anchor& a : f.anchors)
      xml += "      <anchor name=\"" + std::string(a.name) + "\" x=\"" + std::to_string(a.x) + "\" y=\"" +
             std::to_string(a.y) + "\"/>\n";
    xml += "    </frame>\n";
  }
  xml += "  </framelist>\n  <script luascript=\"" + std::string(kScript) + "\"/>\n</sequence>\n";
  return WriteFileBytes(path, xml);
}

// The chunked form of the same table, inherited values written out. Version
// 1 carries no alpha and here no script, so its frames play by the default
// script.
bool WriteAnm(const std::string& path, int version) {
  fixture::LeBytes out;
  out.Raw("ANIM").I32(0).I32(version).Text("walk").Text("walk.src");
  // The 1 and 2 are the same values WriteXml gives as the image's regx and regy.
  out.Raw("IMGN").I32(1).I32(2).I32(kStripWidth).I32(kStripHeight);
  if (version == 1) out.F32(0).F32(0).F32(1).F32(1);
  out.Text("strip.png").Text("");
  out.Raw("FRMS").I32(static_cast<int32_t>(Frames().size()));
  std::pair<int, int> reg{0, 0};
  // Until a frame gives a transform, the first number is the marker kNoTransform; here that is f1
  // alone.
  float transform[6] = {kNoTransform, 0, 0, 0, 0, 0};
  for (const FrameSpec& f : Frames()) {
    if (f.reg) reg = *f.reg;
    if (f.xform) {
      // Starts afresh so that a short transform takes nothing from the one before: "2 0 0 2" fills
      // four numbers and leaves the last two at 0, not at the 3 and 4 of f2.
      float parsed[6] = {kNoTransform, 0, 0, 0, 0, 0};
      std::sscanf(*f.xform, "%f %f %f %f %f %f", &parsed[0], &parsed[1], &parsed[2], &parsed[3], &parsed[4],
                  &parsed[5]);
      std::copy(parsed, parsed + 6, transform);
    }
    out.I32(reg.first).I32(reg.second).I32(f.x).I32(f.y).I32(f.w).I32(f.h);
    if (version > 1) out.F32(f.alpha);
    for (float value : transform) out.F32(value);
    out.Text(f.name).I32(static_cast<int32_t>(f.anchors.size()));
    for (const Anchor& a : f.anchors) out.I32(a.x).I32(a.y).Text(a.name);
  }
  if (version > 1) out.Raw("SCRP").Text(kScript);
  return WriteFileBytes(path, out.bytes);
}

// ".mesh": "TRIS", counts, vertices of 8 stored values, triangles.
bool WriteMesh(const std::string& path, const std::vector<std::vector<int16_t>>& vertices,
               const std::vector<uint16_t>& indices) {
  fixture::LeBytes out;
  // Both counts are 16-bit, and the second counts triangles, so indices must come in threes. The
  // length of a vertex is not stored, so each one must hold exactly 8 values.
  out.Raw("TRIS").U16(static_cast<uint16_t>(vertices.size())).U16(static_cast<uint16_t>(indices.size() / 3));
  for (const auto& vertex : vertices)
    for (int16_t value : vertex) out.I16(value);
  for (uint16_t index : indices) out.U16(index);
  return WriteFileBytes(path, out.bytes);
}

bool WriteCube(const std::string& path) {
  std::vector<std::vector<int16_t>> vertices;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 has bits 0 and 2 set, giving x = 500, y = -500, z =
    // 500.
    const int16_t x = i & 1 ? 500 : -500, y = i & 2 ? 500 : -500, z = i & 4 ? 500 : -500;
    vertices.push_back({x, y, z, static_cast<int16_t>(x * 2), static_cast<int16_t>(y * 2), static_cast<int16_t>(z * 2),
                        static_cast<int16_t>(i & 1 ? 1000 : 0), static_cast<int16_t>(i & 2 ? 1000 : 0)});
  }
  // Two triangles for each of the six sides, sharing the diagonal from their first corner; all
  // sides wind in the same sense.
  return WriteMesh(path, vertices, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

KESTRANE_GENERATED_FIXTURE("anim_xml_reader/strip.png", WriteStrip);
KESTRANE_GENERATED_FIXTURE("anim_xml_reader/strip.xml", WriteXml);
KESTRANE_GENERATED_FIXTURE("anm_reader/strip.png", WriteStrip);
KESTRANE_GENERATED_FIXTURE("anm_reader/strip_v1.anm", [](const std::string& path) { return WriteAnm(path, 1); });
KESTRANE_GENERATED_FIXTURE("anm_reader/strip_v2.anm", [](const std::string& path) { return WriteAnm(path, 2); });

KESTRANE_GENERATED_FIXTURE("mesh_reader/triangle.mesh", [](const std::string& path) {
  return WriteMesh(
      path, {{1000, 0, 0, 0, 0, 1000, 0, 0}, {0, 1000, 0, 0, 0, 1000, 1000, 0}, {0, 0, 1000, 0, 0, 1000, 0, 1000}},
      {0, 1, 2});
});
// Holds both limits of a signed 16-bit value, small values of either sign, and indices in falling
// order.
KESTRANE_GENERATED_FIXTURE("mesh_reader/extremes.mesh", [](const std::string& path) {
  return WriteMesh(path, {{-32768, 32767, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 0, 0, 0}},
                   {2, 1, 0});
});
KESTRANE_GENERATED_FIXTURE("mesh_reader/cube.mesh", WriteCube);

}  // namespace
