/*
 * Draws a hint as a flat, outlined box sized to its text, and keeps that box inside the parent.
 * PostInit finds the text child, without which SetText and Draw do nothing. Draw and SetPosition
 * both measure through GetBoxRect, so the text should be set before the position: a later text
 * changes the box but does not move the window again. The background colour is one value shared by
 * all tooltip windows.
 */
#include "game/base/tooltip_window.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/render/renderer.h"
#include "engine/render/vertex_data.h"
#include "engine/windows/text.h"
#include "game/base/kestrane_button.h"

namespace {

constexpr int32_t kLineStrip = 3;
constexpr int32_t kTriangleFan = 6;
constexpr int32_t kTooltipMargin = 2;

float g_tooltip_background[4] = {0.95f, 0.95f, 0.95f, 1.0f};

uint32_t TruncatedAlphaByte(float alpha) {
  const float level = alpha * 255.0f;
  // Written as a negated comparison so that a NaN alpha also gives 0 and never reaches the cast.
  if (!(level > 0.0f)) return 0;
  return level >= 255.0f ? 255u : static_cast<uint32_t>(level);
}

uint32_t RoundedAlphaByte(float alpha) {
  const float level = std::round(alpha * 255.0f);
  if (!(level > 0.0f)) return 0;
  return level >= 255.0f ? 255u : static_cast<uint32_t>(level);
}

// How far a span [from, to) moves to lie within [0, size): to the far
// edge first, then to the near one.
int64_t ShiftInside(int64_t from, int64_t to, int64_t size) {
  int64_t shift = 0;
  if (to > size) shift = size - to;
  // Checked second, so the near edge wins when the span is too long. For [-5, 120) in a size of
  // 100 the far edge asks for -20, which would start at -25, so the shift becomes 5 and the span
  // starts at 0.
  if (from + shift < 0) shift = -from;
  return shift;
}

uint32_t ColourByte(float channel) { return TruncatedAlphaByte(channel); }

TVertex FlatVertex(int32_t x, int32_t y, uint32_t diffuse) {
  TVertex vertex;
  vertex.x = static_cast<float>(x);
  vertex.y = static_cast<float>(y);
  vertex.z = 0.1f;
  vertex.w = 0.5f;
  vertex.diffuse = diffuse;
  vertex.specular = 0xFF000000u;
  return vertex;
}

}  // namespace

TooltipWindow::~TooltipWindow() {
  // The game buttons share this window: a later hover must not reach it.
  if (KestraneButton::GetTooltipWindow() == this) KestraneButton::SetTooltipWindow(nullptr);
}

TWindow* TooltipWindow::Create() { return new TooltipWindow(); }

void TooltipWindow::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  TWindow* child = FindChild("tooltip_text", -1);
  // A child with the right name but of another kind counts as no text, which keeps the cast valid.
  text_window_ = child && child->IsKindOf(TText::GetFactory()) ? static_cast<TText*>(child) : nullptr;
  Hide();
}

TRect TooltipWindow::GetBoxRect() const {
  if (!text_window_) return TRect{};
  // The text's bounds are in the text window's coordinates.
  TRect box = text_window_->GetTextBounds();
  // Climbs from the text window to this one and adds each window's offset, so the text may sit at
  // any depth below the tooltip.
  for (const TWindow* w = text_window_; w && w != this; w = w->GetParent())
    box = OffsetRect(box, w->GetRect().left, w->GetRect().top);
  return TRect{box.left - kTooltipMargin, box.top - kTooltipMargin, box.right + kTooltipMargin,
               box.bottom + kTooltipMargin};
}

void TooltipWindow::Draw() {
  if (!text_window_) return;
  TRenderer* renderer = TRenderer::Existing();
  if (!renderer) return;
  const TRect box = GetBoxRect();

  // Begins a 2D pass only when none is open, and below ends only a pass it began itself, so a
  // caller's pass stays open.
  const bool opened = !renderer->IsIn2d() && renderer->Begin2d();
  const uint32_t fill = (TruncatedAlphaByte(draw_alpha) << 24) | (ColourByte(g_tooltip_background[0]) << 16) |
                        (ColourByte(g_tooltip_background[1]) << 8) | ColourByte(g_tooltip_background[2]);
  const uint32_t outline = RoundedAlphaByte(draw_alpha) << 24;
  // The fan takes the first four corners. The fifth repeats the first and serves only to close the
  // outline's line strip.
  TVertex corners[5] = {FlatVertex(box.left, box.top, fill), FlatVertex(box.right, box.top, fill),
                        FlatVertex(box.right, box.bottom, fill), FlatVertex(box.left, box.bottom, fill),
                        FlatVertex(box.left, box.top, fill)};
  renderer->SetTexture(nullptr);
  renderer->DrawVertices(kTriangleFan, TVertexData(corners, 4));
  // The same corners are drawn again with only their colour changed, so the outline follows the
  // fill's edges exactly.
  for (TVertex& corner : corners) corner.diffuse = outline;
  renderer->DrawVertices(kLineStrip, TVertexData(corners, 5));
  if (opened) renderer->End2d();
}

void TooltipWindow::SetText(const TString& text) {
  if (!text_window_) return;
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // Without a platform or string table the key itself becomes the label.
  text_window_->SetLabel(strings ? strings->GetString(text) : text);
}

void TooltipWindow::SetPosition(int x, int y) {
  // Taken in 64 bits, since subtracting from an x or y near the lowest int would overflow.
  int64_t left = int64_t{x} - 400;
  int64_t top = int64_t{y} - 300;
  // A hint near an edge of its parent moves in to be read whole; one
  // larger than the parent keeps its top-left corner in.
  const TWindow* parent = GetParent();
  const TRect box = GetBoxRect();
  if (parent && text_window_) {
    // The box, not the whole window, is kept inside. With a parent 800 wide, a left of 780 and a
    // box from 8 to 110, the box would end at 890, so the window moves by -90 to 690.
    left += ShiftInside(left + box.left, left + box.right, parent->GetWidth());
    top += ShiftInside(top + box.top, top + box.bottom, parent->GetHeight());
  }
  // Brought back into the 32-bit range before the narrowing casts, so an extreme position stops at
  // the limit instead of changing sign.
  TWindow::SetPosition(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)),
                       static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX)));
}

void TooltipWindow::SetBackgroundColor(float red, float green, float blue, float alpha) {
  g_tooltip_background[0] = red;
  g_tooltip_background[1] = green;
  g_tooltip_background[2] = blue;
  g_tooltip_background[3] = alpha;
}

// Points at the shared four floats themselves, so a later SetBackgroundColor shows through a
// pointer that was kept.
const float* TooltipWindow::GetBackgroundColor() { return g_tooltip_background; }
