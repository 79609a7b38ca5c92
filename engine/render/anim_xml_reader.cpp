/*
 * Turns the XML form of an animation into a TAnimData: names, image, frames, then the script.
 * ReadAnimXml walks the document and gives each frame node to ReadFrame together with the frame
 * before it, so frames have to be read first to last for inherited values to be in place.
 * Attribute text becomes numbers through XmlInt and XmlFloat, which bound what the target type
 * cannot hold.
 */
#include "engine/render/anim_xml_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/foundation/trace_log.h"
#include "engine/foundation/xml_node.h"

namespace {

// atoi's reading without its undefined result out of range: clamped.
int32_t XmlInt(const TString& text) {
  // Where long has 64 bits the tests below do the clamping; where it has 32, strtol saturates by
  // itself. "3000000000" gives 2147483647 either way.
  long value = std::strtol(text.CStr(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A double beyond the float range becomes an infinity instead of an
// undefined conversion.
float ToFloat(double value) {
  // Infinities and NaN skip this branch, as the cast below carries them over unchanged.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

float XmlFloat(const TString& text) { return ToFloat(std::strtod(text.CStr(), nullptr)); }

int32_t IntAttribute(const TXmlNode& node, const char* name) { return XmlInt(node.GetAttribute(name)); }

// Up to six numbers separated by blanks, as far as they read as numbers.
void ParseTransform(const TString& text, float* transform) {
  const char* cursor = text.CStr();
  for (int i = 0; i < 6; ++i) {
    char* end = nullptr;
    double value = std::strtod(cursor, &end);
    // strtod leaves end at cursor when it reads no number. The remaining entries keep what they
    // held: "2 0 0" on a fresh frame sets three, and empty text leaves the no-transform marker in
    // place.
    if (end == cursor) break;
    transform[i] = ToFloat(value);
    cursor = end;
  }
}

void ReadImage(const TXmlNode& img, TAnimData* data) {
  // regx decides for both values: a regy without a regx is ignored.
  if (!img.GetAttribute("regx").IsEmpty()) {
    data->image_regx = IntAttribute(img, "regx");
    data->image_regy = IntAttribute(img, "regy");
  }
  data->image_width = IntAttribute(img, "w");
  data->image_height = IntAttribute(img, "h");
  data->image = img.GetAttribute("name");
  data->mask = img.GetAttribute("mask");
}

// previous is null for the first frame.
void ReadFrame(TXmlNode& node, const TAnimFrame* previous, TAnimFrame* frame) {
  frame->x = IntAttribute(node, "x");
  frame->y = IntAttribute(node, "y");
  frame->w = IntAttribute(node, "w");
  frame->h = IntAttribute(node, "h");
  frame->name = node.GetAttribute("name");
  TString alpha = node.GetAttribute("alpha");
  // Alpha is not inherited: a frame without it is opaque even after a translucent one.
  frame->alpha = alpha.IsEmpty() ? 1.0f : XmlFloat(alpha);
  if (!node.GetAttribute("regx").IsEmpty()) {
    frame->regx = IntAttribute(node, "regx");
    frame->regy = IntAttribute(node, "regy");
  } else if (previous) {
    // The previous frame already holds what it inherited, so a regx of 12 on the first frame
    // passes down the table until a frame gives its own.
    frame->regx = previous->regx;
    frame->regy = previous->regy;
  }
  TString xform = node.GetAttribute("xform");
  if (!xform.IsEmpty() || !previous) {
    ParseTransform(xform, frame->transform);
  } else {
    // Copies the no-transform marker too, so a frame after an untransformed one also has none.
    std::copy(previous->transform, previous->transform + 6, frame->transform);
  }
  TString name;
  TXmlNode* child = nullptr;
  node.BeginChildren();
  while (node.NextChild(name, child)) {
    if (name != "anchor") continue;
    // Document order is kept, which makes the first of two anchors with the same name the one
    // GetFrameAnchor finds.
    frame->anchors.push_back({child->GetAttribute("name"), IntAttribute(*child, "x"), IntAttribute(*child, "y")});
  }
}

}  // namespace

bool ReadAnimXml(const TString& file, TAnimData* data) {
  // Points into data->file_name, so that string must not be changed while this function runs.
  const char* animation = data->file_name.CStr();
  TXmlNode document;
  document.ParseFile(file);
  TXmlNode* sequence = document.FindChild("sequence");
  if (!sequence) {
    TraceLog("Animation %s does not contain a sequence node", animation);
    return false;
  }
  data->name = sequence->GetAttribute("name");
  data->source = sequence->GetAttribute("source");

  bool ok = true;
  if (TXmlNode* img = sequence->FindChild("img")) {
    ReadImage(*img, data);
  } else {
    TraceLog("Animation %s does not contain an img node", animation);
    // Only noted here, so that the frames and script are still read and a missing framelist is
    // traced as well.
    ok = false;
  }

  TXmlNode* framelist = sequence->FindChild("framelist");
  if (!framelist) {
    TraceLog("Animation %s does not contain a framelist node", animation);
    return false;
  }
  std::vector<TXmlNode*> frame_nodes;
  for (size_t i = 0; i < framelist->ChildCount(); ++i)
    if (framelist->ChildAt(i)->GetName() == "frame") frame_nodes.push_back(framelist->ChildAt(i));
  if (frame_nodes.empty()) {
    TraceLog("Animation %s does not contain any frames!", animation);
    return false;
  }
  // Sized once before the loop: the frame reference and the pointer to the previous frame would
  // dangle if the vector grew in between. It also discards frames from an earlier read.
  data->frames.assign(frame_nodes.size(), TAnimFrame());
  for (size_t i = 0; i < frame_nodes.size(); ++i) {
    TAnimFrame& frame = data->frames[i];
    ReadFrame(*frame_nodes[i], i > 0 ? &data->frames[i - 1] : nullptr, &frame);
    data->NoteFrameSize(frame.w, frame.h);
  }

  if (TXmlNode* script = sequence->FindChild("script")) {
    TString text = script->GetAttribute("luascript");
    // The attribute wins over the element's text. A script element with neither gives an empty
    // script, not the default one.
    data->script = text.IsEmpty() ? script->GetText() : text;
  } else {
    // Needs the frame table filled above, as the default script lists its frames by count.
    data->script = MakeDefaultAnimScript(data->GetFrameCount());
  }
  return ok;
}
