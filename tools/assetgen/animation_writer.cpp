#include "tools/assetgen/animation_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/image_encoders.h"
#include "tools/assetgen/le_bytes.h"

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

StripLayout LayOutStrip(const AnimationAsset& animation) {
  StripLayout layout;
  if (animation.shapes.empty()) {
    if (animation.frame_width <= 0 || animation.frame_height <= 0 || animation.frame_count <= 0) return layout;
    layout.boxes.assign(static_cast<size_t>(animation.frame_count),
                        {0, 0, animation.frame_width, animation.frame_height, animation.regx, animation.regy});
  } else {
    for (const FrameShape& shape : animation.shapes) {
      layout.boxes.push_back({0, 0, shape.width, shape.height, shape.regx, shape.regy});
    }
  }
  std::vector<size_t> order(layout.boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&layout](size_t a, size_t b) { return layout.boxes[a].height > layout.boxes[b].height; });
  int x = 0, y = 0, row_height = 0;
  for (size_t i : order) {
    StripBox& box = layout.boxes[i];
    if (box.width <= 0 || box.height <= 0 || box.width > kMaxStripSide) return {};
    if (x > 0 && x + box.width > kMaxStripSide) {
      y += row_height + kStripGutter;
      x = 0;
      row_height = 0;
    }
    box.x = x;
    box.y = y;
    x += box.width + kStripGutter;
    row_height = std::max(row_height, box.height);
    layout.width = std::max(layout.width, x - kStripGutter);
  }
  layout.height = y + row_height;
  return layout;
}

namespace {

// One entry of the frame table: a drawn frame's box, shown as it is or
// under a transform.
struct ListedFrame {
  StripBox box;
  std::optional<std::array<float, 6>> xform;
};

std::vector<ListedFrame> ListFrames(const AnimationAsset& animation, const StripLayout& layout) {
  std::vector<ListedFrame> frames;
  for (const StripBox& box : layout.boxes) frames.push_back({box, std::nullopt});
  const size_t drawn = layout.boxes.size();
  auto box_of = [&](int i) { return i >= 0 && static_cast<size_t>(i) < drawn ? layout.boxes[i] : StripBox{}; };
  for (int i : animation.mirrored) frames.push_back({box_of(i), std::array<float, 6>{-1, 0, 0, 1, 0, 0}});
  for (const TransformedFrame& t : animation.transformed) frames.push_back({box_of(t.drawn), t.xform});
  return frames;
}

std::string FrameName(const AnimationAsset& animation, size_t i) {
  char name[16];
  std::snprintf(name, sizeof name, "_%02zu", i + 1);
  return BaseName(animation.path) + name;
}

// The chunked form writes every frame's transform out; a first value of
// -1e7 is the reader's "no transform".
constexpr std::array<float, 6> kNoFrameTransform{-10000000.0f, 0, 0, 0, 0, 0};

std::string XformText(const std::array<float, 6>& xform) {
  std::string text;
  for (float value : xform) {
    char number[32];
    std::snprintf(number, sizeof number, "%s%g", text.empty() ? "" : " ", static_cast<double>(value));
    text += number;
  }
  return text;
}

}  // namespace

std::string AnimationXml(const AnimationAsset& animation) {
  const StripLayout layout = LayOutStrip(animation);
  const std::string name = BaseName(animation.path);
  std::string xml = "<sequence name=\"" + XmlEscaped(name) + "\" source=\"assetgen\">\n";
  xml += "  <img w=\"" + std::to_string(layout.width) + "\" h=\"" + std::to_string(layout.height) + "\" name=\"" +
         XmlEscaped(name) + ".png\"/>\n  <framelist>\n";
  const std::vector<ListedFrame> frames = ListFrames(animation, layout);
  for (size_t i = 0; i < frames.size(); ++i) {
    const StripBox& box = frames[i].box;
    char line[256];
    std::snprintf(line, sizeof line, "    <frame name=\"%s\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\" regx=\"%d\" regy=\"%d\"",
                  XmlEscaped(FrameName(animation, i)).c_str(), box.x, box.y, box.width, box.height, box.regx,
                  box.regy);
    xml += line;
    if (frames[i].xform) xml += " xform=\"" + XformText(*frames[i].xform) + "\"";
    if (i != 0 || animation.first_frame_anchors.empty()) {
      xml += "/>\n";
      continue;
    }
    xml += ">\n";
    for (const AnimationAnchor& anchor : animation.first_frame_anchors) {
      xml += "      <anchor name=\"" + XmlEscaped(anchor.name) + "\" x=\"" + std::to_string(anchor.x) + "\" y=\"" +
             std::to_string(anchor.y) + "\"/>\n";
    }
    xml += "    </frame>\n";
  }
  xml += "  </framelist>\n";
  if (!animation.script.empty()) xml += "  <script>\n" + XmlEscaped(animation.script) + "  </script>\n";
  xml += "</sequence>\n";
  return xml;
}

std::string AnimationAnm(const AnimationAsset& animation) {
  constexpr int kVersion = 2;
  const StripLayout layout = LayOutStrip(animation);
  const std::string name = BaseName(animation.path);
  fixture::LeBytes out;
  out.Raw("ANIM").I32(0).I32(kVersion).Text(name).Text("assetgen");
  out.Raw("IMGN").I32(0).I32(0).I32(layout.width).I32(layout.height).Text(name + ".png").Text("");
  const std::vector<ListedFrame> frames = ListFrames(animation, layout);
  out.Raw("FRMS").I32(static_cast<int32_t>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    const StripBox& box = frames[i].box;
    out.I32(box.regx).I32(box.regy).I32(box.x).I32(box.y).I32(box.width).I32(box.height).F32(1.0f);
    for (float value : frames[i].xform.value_or(kNoFrameTransform)) out.F32(value);
    const bool anchored = i == 0;
    out.Text(FrameName(animation, i)).I32(anchored ? static_cast<int32_t>(animation.first_frame_anchors.size()) : 0);
    if (!anchored) continue;
    for (const AnimationAnchor& anchor : animation.first_frame_anchors) out.I32(anchor.x).I32(anchor.y).Text(anchor.name);
  }
  if (!animation.script.empty()) out.Raw("SCRP").Text(animation.script);
  return out.bytes;
}

bool WriteAnimationStrip(const AnimationAsset& animation, const std::string& png_path) {
  const StripLayout layout = LayOutStrip(animation);
  if (layout.width <= 0 || layout.width > kMaxStripSide || layout.height > kMaxStripSide || !animation.draw) {
    std::fprintf(stderr, "assetgen: %s: %zu frames do not fit a %d-pixel strip (%dx%d)\n", animation.path.c_str(),
                 layout.boxes.size(), kMaxStripSide, layout.width, layout.height);
    return false;
  }
  return DrawPng(png_path, layout.width, layout.height, [&](cairo_t* cr) {
    for (size_t i = 0; i < layout.boxes.size(); ++i) {
      const StripBox& box = layout.boxes[i];
      cairo_save(cr);
      cairo_translate(cr, box.x, box.y);
      cairo_rectangle(cr, 0, 0, box.width, box.height);
      cairo_clip(cr);
      cairo_new_path(cr);
      animation.draw(cr, static_cast<int>(i));
      cairo_restore(cr);
    }
  });
}

void RegisterAnimation(AnimationAsset animation) {
  RegisterGeneratedAsset(animation.path + ".xml",
                         [animation](const std::string& path) { return WriteFileBytes(path, AnimationXml(animation)); });
  RegisterGeneratedAsset(animation.path + ".png",
                         [animation](const std::string& path) { return WriteAnimationStrip(animation, path); });
}

void RegisterAnmAnimation(AnimationAsset animation) {
  RegisterGeneratedAsset(animation.path + ".anm",
                         [animation](const std::string& path) { return WriteFileBytes(path, AnimationAnm(animation)); });
  RegisterGeneratedAsset(animation.path + ".png",
                         [animation](const std::string& path) { return WriteAnimationStrip(animation, path); });
}

std::string FrameList(int first, int last) {
  std::string list = "{";
  const int step = first <= last ? 1 : -1;
  for (int i = first;; i += step) {
    list += std::to_string(i);
    if (i == last) break;
    list += ",";
  }
  return list + "}";
}

std::string PlayOnce(const std::string& function, int delay_ms, int first, int last) {
  return "function " + function + "()\n  delay(" + std::to_string(delay_ms) + ");\n  frames" +
         FrameList(first, last) + ";\nend\n";
}
