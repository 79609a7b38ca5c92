#include "tools/assetgen/animation_writer.h"

#include <cstdio>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/image_encoders.h"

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

StripLayout LayOutStrip(const AnimationSpec& spec) {
  StripLayout layout;
  if (spec.frame_width <= 0 || spec.frame_height <= 0 || spec.frame_count <= 0) return layout;
  const int fit = (kMaxStripSide + kStripGutter) / (spec.frame_width + kStripGutter);
  layout.columns = fit < 1 ? 1 : (spec.frame_count < fit ? spec.frame_count : fit);
  layout.rows = (spec.frame_count + layout.columns - 1) / layout.columns;
  layout.width = layout.columns * (spec.frame_width + kStripGutter) - kStripGutter;
  layout.height = layout.rows * (spec.frame_height + kStripGutter) - kStripGutter;
  return layout;
}

namespace {

// The top-left corner of frame i's box.
int BoxX(const AnimationSpec& spec, const StripLayout& layout, int i) {
  return (i % layout.columns) * (spec.frame_width + kStripGutter);
}
int BoxY(const AnimationSpec& spec, const StripLayout& layout, int i) {
  return (i / layout.columns) * (spec.frame_height + kStripGutter);
}

}  // namespace

std::string AnimationXml(const AnimationSpec& spec) {
  const StripLayout layout = LayOutStrip(spec);
  const std::string name = BaseName(spec.path);
  std::string xml = "<sequence name=\"" + XmlEscaped(name) + "\" source=\"assetgen\">\n";
  xml += "  <img w=\"" + std::to_string(layout.width) + "\" h=\"" + std::to_string(layout.height) + "\" name=\"" +
         XmlEscaped(name) + ".png\"/>\n  <framelist>\n";
  for (int i = 0; i < spec.frame_count; ++i) {
    char line[256];
    std::snprintf(line, sizeof line, "    <frame name=\"%s_%02d\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\" regx=\"%d\" regy=\"%d\"/>\n",
                  XmlEscaped(name).c_str(), i + 1, BoxX(spec, layout, i), BoxY(spec, layout, i), spec.frame_width,
                  spec.frame_height, spec.regx, spec.regy);
    xml += line;
  }
  xml += "  </framelist>\n";
  if (!spec.script.empty()) xml += "  <script>\n" + XmlEscaped(spec.script) + "  </script>\n";
  xml += "</sequence>\n";
  return xml;
}

bool WriteAnimationStrip(const AnimationSpec& spec, const std::string& png_path) {
  const StripLayout layout = LayOutStrip(spec);
  if (layout.width <= 0 || layout.width > kMaxStripSide || layout.height > kMaxStripSide || !spec.draw) {
    std::fprintf(stderr, "assetgen: %s: %d frames of %dx%d do not fit a %d-pixel strip\n", spec.path.c_str(),
                 spec.frame_count, spec.frame_width, spec.frame_height, kMaxStripSide);
    return false;
  }
  return DrawPng(png_path, layout.width, layout.height, [&](cairo_t* cr) {
    for (int i = 0; i < spec.frame_count; ++i) {
      cairo_save(cr);
      cairo_translate(cr, BoxX(spec, layout, i), BoxY(spec, layout, i));
      cairo_rectangle(cr, 0, 0, spec.frame_width, spec.frame_height);
      cairo_clip(cr);
      cairo_new_path(cr);
      spec.draw(cr, i);
      cairo_restore(cr);
    }
  });
}

void RegisterAnimation(AnimationSpec spec) {
  RegisterGeneratedAsset(spec.path + ".xml",
                         [spec](const std::string& path) { return WriteFileBytes(path, AnimationXml(spec)); });
  RegisterGeneratedAsset(spec.path + ".png",
                         [spec](const std::string& path) { return WriteAnimationStrip(spec, path); });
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
