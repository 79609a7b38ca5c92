// Entity fixtures: still images of exact alpha for the layer's hit test
// (alpha 129 on the left half, 130 on the right), four button states of
// distinct colours, a panel, and an animation whose frames' union runs from
// (-40, -30) to (40, 30), with two named animations in its script.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/image_encoders.h"

namespace {

// Premultiplied ARGB32 pixels written one by one, so alphas are exact.
template <typename Pixel>
bool WritePixels(const std::string& path, int width, int height, Pixel pixel) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  cairo_surface_mark_dirty(surface);
  const bool ok = WriteCairoPng(surface, path);
  cairo_surface_destroy(surface);
  return ok;
}

// White at that alpha, premultiplied.
uint32_t WhiteAt(uint32_t alpha) { return alpha << 24 | alpha << 16 | alpha << 8 | alpha; }

bool WriteAlphaEdge(const std::string& path) {
  return WritePixels(path, 20, 10, [](int x, int) { return WhiteAt(x < 10 ? 129 : 130); });
}

bool WriteSolid(const std::string& path, int width, int height, uint32_t rgb) {
  return WritePixels(path, width, height, [rgb](int, int) { return 0xFF000000u | rgb; });
}

bool WriteAnimationStrip(const std::string& path) {
  // Frame 1 (0, 0, 80, 40) red, frame 2 (80, 0, 40, 60) green.
  return WritePixels(path, 120, 60, [](int x, int y) -> uint32_t {
    if (x < 80) return y < 40 ? 0xFFFF0000u : 0u;
    return 0xFF00FF00u;
  });
}

bool WriteAnimationXml(const std::string& path) {
  const std::string xml =
      "<sequence name=\"wide\" source=\"wide.src\">\n"
      "  <img w=\"120\" h=\"60\" name=\"wide.png\"/>\n"
      "  <framelist>\n"
      "    <frame name=\"f1\" x=\"0\" y=\"0\" w=\"80\" h=\"40\" regx=\"40\" regy=\"30\"/>\n"
      "    <frame name=\"f2\" x=\"80\" y=\"0\" w=\"40\" h=\"60\" regx=\"20\" regy=\"30\"/>\n"
      "  </framelist>\n"
      "  <script luascript=\"function idle() delay(40); frames{1,2}; end "
      "function walk() delay(40); frames{2,1}; end\"/>\n"
      "</sequence>\n";
  return WriteFileBytes(path, xml);
}

}  // namespace

KESTRANE_GENERATED_FIXTURE("entity/game_static/alpha_edge.png", WriteAlphaEdge);
KESTRANE_GENERATED_FIXTURE("entity/game_static/button_up.png",
                           [](const std::string& path) { return WriteSolid(path, 40, 20, 0xC00000); });
KESTRANE_GENERATED_FIXTURE("entity/game_static/button_down.png",
                           [](const std::string& path) { return WriteSolid(path, 40, 20, 0x00C000); });
KESTRANE_GENERATED_FIXTURE("entity/game_static/button_over.png",
                           [](const std::string& path) { return WriteSolid(path, 40, 20, 0x0000C0); });
KESTRANE_GENERATED_FIXTURE("entity/game_static/button_off.png",
                           [](const std::string& path) { return WriteSolid(path, 40, 20, 0x606060); });
KESTRANE_GENERATED_FIXTURE("entity/game_static/panel.png",
                           [](const std::string& path) { return WriteSolid(path, 100, 60, 0xE0C040); });
KESTRANE_GENERATED_FIXTURE("entity/game_animated/wide.png", WriteAnimationStrip);
KESTRANE_GENERATED_FIXTURE("entity/game_animated/wide.xml", WriteAnimationXml);
