/*
 * Turns one animation description into an XML frame table and a PNG strip. LayOutStrip fixes the
 * grid, and both AnimationXml and WriteAnimationStrip call it and place boxes through BoxX and
 * BoxY, so the listed coordinates match the painted ones. RegisterAnimation only queues two
 * writers; layout and drawing happen when those run. FrameList and PlayOnce build script text
 * whose frame numbers start at 1, while the drawing code counts from 0.
 */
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

// Works in one pass over the input, so the ampersands it adds are not escaped again. Apostrophes
// stay as they are, which suits the double-quoted attributes written here.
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

// An empty or negative size or count leaves the layout all zero, which WriteAnimationStrip takes
// as a refusal.
StripLayout LayOutStrip(const AnimationAsset& animation) {
  StripLayout layout;
  if (animation.frame_width <= 0 || animation.frame_height <= 0 || animation.frame_count <= 0) return layout;
  // The last column needs no gutter, so one gutter is added to the limit: frames 100 wide give
  // 1026 / 102 = 10 columns and a width of 1018.
  const int fit = (kMaxStripSide + kStripGutter) / (animation.frame_width + kStripGutter);
  // A frame wider than the limit still gets one column, leaving a width above the limit for
  // WriteAnimationStrip to reject.
  layout.columns = fit < 1 ? 1 : (animation.frame_count < fit ? animation.frame_count : fit);
  // Rounds up, so 25 frames in 10 columns take 3 rows.
  layout.rows = (animation.frame_count + layout.columns - 1) / layout.columns;
  layout.width = layout.columns * (animation.frame_width + kStripGutter) - kStripGutter;
  layout.height = layout.rows * (animation.frame_height + kStripGutter) - kStripGutter;
  return layout;
}

namespace {

// The top-left corner of frame i's box.
int BoxX(const AnimationAsset& animation, const StripLayout& layout, int i) {
  // Needs a layout with at least one column, as BoxY does, since both divide by it.
  return (i % layout.columns) * (animation.frame_width + kStripGutter);
}
int BoxY(const AnimationAsset& animation, const StripLayout& layout, int i) {
  return (i / layout.columns) * (animation.frame_height + kStripGutter);
}

}  // namespace

std::string AnimationXml(const AnimationAsset& animation) {
  const StripLayout layout = LayOutStrip(animation);
  const std::string name = BaseName(animation.path);
  std::string xml = "<sequence name=\"" + XmlEscaped(name) + "\" source=\"assetgen\">\n";
  xml += "  <img w=\"" + std::to_string(layout.width) + "\" h=\"" + std::to_string(layout.height) + "\" name=\"" +
         XmlEscaped(name) + ".png\"/>\n  <framelist>\n";
  const int total = animation.frame_count + static_cast<int>(animation.mirrored.size());
  for (int i = 0; i < total; ++i) {
    const bool mirror = i >= animation.frame_count;
    // With 8 drawn frames, i = 8 is named "_09" and reuses the box of drawn frame mirrored[0].
    const int box = mirror ? animation.mirrored[i - animation.frame_count] : i;
    char line[256];
    std::snprintf(line, sizeof line,
                  "    <frame name=\"%s_%02d\" x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\" regx=\"%d\" regy=\"%d\"%s",
                  XmlEscaped(name).c_str(), i + 1, BoxX(animation, layout, box), BoxY(animation, layout, box),
                  animation.frame_width, animation.frame_height, animation.regx, animation.regy,
                  mirror ? " xform=\"-1 0 0 1 0 0\"" : "");
    xml += line;
    // Only the first frame can hold anchors; the others close their tag at once.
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

bool WriteAnimationStrip(const AnimationAsset& animation, const std::string& png_path) {
  const StripLayout layout = LayOutStrip(animation);
  // Zero width marks an empty layout, so testing it also covers zero height.
  if (layout.width <= 0 || layout.width > kMaxStripSide || layout.height > kMaxStripSide || !animation.draw) {
    std::fprintf(stderr, "assetgen: %s: %d frames of %dx%d do not fit a %d-pixel strip\n", animation.path.c_str(),
                 animation.frame_count, animation.frame_width, animation.frame_height, kMaxStripSide);
    return false;
  }
  return DrawPng(png_path, layout.width, layout.height, [&](cairo_t* cr) {
    for (int i = 0; i < animation.frame_count; ++i) {
      // Save and restore keep each frame's shift, clip and drawing state from carrying over into
      // the next.
      cairo_save(cr);
      cairo_translate(cr, BoxX(animation, layout, i), BoxY(animation, layout, i));
      cairo_rectangle(cr, 0, 0, animation.frame_width, animation.frame_height);
      cairo_clip(cr);
      cairo_new_path(cr);
      animation.draw(cr, i);
      cairo_restore(cr);
    }
  });
}

void RegisterAnimation(AnimationAsset animation) {
  // Each writer holds its own copy of the description, because it runs after this call has
  // returned.
  RegisterGeneratedAsset(animation.path + ".xml",
                         [animation](const std::string& path) { return WriteFileBytes(path, AnimationXml(animation)); });
  RegisterGeneratedAsset(animation.path + ".png",
                         [animation](const std::string& path) { return WriteAnimationStrip(animation, path); });
}

std::string FrameList(int first, int last) {
  std::string list = "{";
  const int step = first <= last ? 1 : -1;
  // The end test follows the append, so both ends are included: 3 to 1 gives "{3,2,1}" and 2 to 2
  // gives "{2}".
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
