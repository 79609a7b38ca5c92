/*
 * Shows a styled label in a window and lets links inside the text press buttons. Init reads the
 * style and has CreateLayout build layout_, which the setters, measurements, drawing and link
 * tests then work through; each of them copes with a missing layout. Changes of text, color,
 * scroll position or hovered link ask the window manager for a redraw. A link click spans two
 * events: the press stores the link's command, and the release looks up the window of that name
 * and hands it to the installed runner.
 */
#include "engine/windows/text.h"

#include <cstring>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/font_cache.h"
#include "engine/render/text_device.h"
#include "engine/script/lua_table.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"

namespace {

// Shared by all text windows. While it is null, a clicked link ends in the same error as a runner
// that returns false.
TLinkButtonRunner g_link_button_runner = nullptr;

// The label counts as a number when the leading run of digits and dots spans all of it: "3.14"
// passes, while "10%" stops after 2 of 3 characters. An empty label passes too, as 0 equals 0.
bool IsNumberLabel(const TString& label) {
  return std::strspn(label.CStr(), "0123456789.") == static_cast<size_t>(label.Length());
}

void RequestRedraw() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

}  // namespace

void SetLinkButtonRunner(TLinkButtonRunner runner) { g_link_button_runner = runner; }

// The '#' test comes first, so "#play" gives "play" without a lookup. A label also stays as it is
// when there is no platform or string table.
TString TranslateLabel(const TString& label) {
  if (label.CharAt(0) == '#') return label.Substr(1);
  if (IsNumberLabel(label)) return label;
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : label;
}

TText::TText(bool is_static) {
  if (is_static) flags_ |= kWindowStatic;
}

TText::~TText() = default;

TWindow* TText::Create() { return new TText(false); }

void TText::Init(TWindowStyle* style) {
  TString font_name(kDefaultFontName);
  // There are two fallbacks: 16 when the style has no font table or no size in it, and 12 when the
  // size given comes out as 0.
  int32_t font_size = 16;
  TVec4 color(0.0f, 1.0f, 0.0f, 1.0f);
  if (std::unique_ptr<TLuaTable> font{style->GetTable("font")}) {
    font_name = font->GetStringAt(1, font_name);
    font_size = ClampToInt32(font->GetNumberAt(2, 16));
    if (font_size == 0) font_size = 12;
    color = font->GetColorAt(3, color);
  }
  const TString name = style->GetString("name", TString());
  TString label = style->GetString("label", TString());
  TWindowManager* manager = GetWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  // Translation happens before the layout is built, so the size error below logs the translated
  // label.
  if (!label.IsEmpty() && script && script->GetTranslateLabels()) label = TranslateLabel(label);
  const int32_t flags = style->GetInt("flags", style->GetInt("defflags", 0));
  const int32_t padding = style->GetInt("padding", 0);
  const double rotation = style->GetNumber("rotation", 0.0);
  int32_t pivot_x = style->GetInt("rotationOriginX", 0);
  int32_t pivot_y = style->GetInt("rotationOriginY", 0);
  const int32_t pivot_align = style->GetInt("rotationAlign", 0);
  TWindow::Init(style);
  // The size is tested only after the base Init has run. On this return a new window stays without
  // a layout and draws nothing.
  if (GetWidth() == 0 || GetHeight() == 0) {
    TraceLog("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.CStr(),
             label.CStr());
    return;
  }
  line_spacing_ = padding;
  CreateLayout(label, GetWidth(), GetHeight(), flags, font_name, font_size, color);
  if (rotation != 0.0) {
    int32_t width = GetWidth();
    int32_t height = GetHeight();
    AlignCoordinate(pivot_x, width, TAxis::kHorizontal, (pivot_align & kHAlignCenter) != 0,
                    (pivot_align & kHAlignRight) != 0, false);
    AlignCoordinate(pivot_y, height, TAxis::kVertical, (pivot_align & kVAlignCenter) != 0,
                    (pivot_align & kVAlignBottom) != 0, false);
    SetRotation(static_cast<float>(rotation), pivot_x, pivot_y);
  }
}

bool TText::CreateLayout(const TString& label, int32_t width, int32_t height, int32_t flags,
                         const TString& font_name, int32_t font_size, const TVec4& color) {
  // Tested before anything is replaced, so a refused call leaves the present layout and size
  // alone.
  if (width == 0 || height == 0) return false;
  layout_ = TTextLayout::Create(TString(), width, height, flags, font_name, font_size, color);
  SetSize(width, height);
  SetLabel(label);
  return true;
}

// Every change asks for a redraw, the first text of an empty label too, so
// that a label filled later shows.
void TText::SetLabel(const TString& text) {
  if (!layout_ || layout_->GetText() == text) return;
  layout_->SetText(text);
  RequestRedraw();
}

TString TText::GetLabel() const { return layout_ ? layout_->GetText() : TString(); }

void TText::SetColor(const TVec4& color) {
  if (!layout_) return;
  const TVec4& current = layout_->GetColor();
  if (current.x == color.x && current.y == color.y && current.z == color.z && current.w == color.w) return;
  layout_->SetColor(color);
  RequestRedraw();
}

void TText::SetRotation(float degrees, int32_t pivot_x, int32_t pivot_y) {
  if (layout_) layout_->SetRotation(degrees, pivot_x, pivot_y);
}

TRect TText::GetTextBounds() const { return layout_ ? layout_->GetBounds(1.0f) : TRect{}; }

int TText::GetMaxFirstLine() const { return layout_ ? layout_->GetMaxFirstLine(scale_, line_spacing_) : 0; }

void TText::Draw() {
  if (!layout_) return;
  TTextDevice* device = GetTextDevice();
  // End2d is called only if Begin2d returned true; the text is laid out in either case.
  const bool in_2d = device && device->Begin2d();
  LayoutTextInRect(layout_.get(), GetClientRect(), scale_, line_spacing_, alpha_, nullptr);
  if (in_2d) device->End2d();
}

void TText::SetScrollPosition(float fraction, float) {
  if (!layout_) return;
  const float first_line = (static_cast<float>(GetMaxFirstLine()) + scroll_extra_) * fraction;
  if (first_line == layout_->GetFirstLine()) return;
  layout_->SetFirstLine(first_line);
  RequestRedraw();
}

bool TText::OnMouseDown(TPoint point) {
  pressed_command_ = layout_ ? layout_->LinkAt(point, line_spacing_) : TString();
  return !pressed_command_.IsEmpty();
}

bool TText::OnMouseMove(TPoint point) {
  if (!layout_ || !layout_->SetHoverPoint(&point, line_spacing_)) return false;
  RequestRedraw();
  // The capture taken here is held until OnMouseLeave releases it.
  if (TWindowManager* manager = GetWindowManager()) manager->SetCapture(this);
  return true;
}

bool TText::OnMouseLeave() {
  if (layout_) layout_->SetHoverPoint(nullptr, line_spacing_);
  RequestRedraw();
  if (TWindowManager* manager = GetWindowManager()) manager->ReleaseCapture(this);
  return true;
}

bool TText::OnMouseUp(TPoint point) {
  if (pressed_command_.IsEmpty()) return false;
  // The command is copied and the member cleared before the runner is called, so the button's
  // action finds no press pending, and the error below needs only the local copy.
  const TString command = pressed_command_;
  pressed_command_ = TString();
  // Releasing off the link, or on one with another command, cancels the click.
  if (layout_ && layout_->LinkAt(point, line_spacing_) == command) {
    TModalWindow* modal = GetModalParent();
    TWindow* window = modal ? modal->FindChild(command, -1) : nullptr;
    if (!window) {
      TraceLog("ERROR: Command window %s not found", command.CStr());
    } else if (!g_link_button_runner || !g_link_button_runner(window)) {
      TraceLog("ERROR: Command window %s not a derived class of TButton", command.CStr());
    }
  }
  // The press was taken by this window, so its release counts as handled even when the click was
  // cancelled or failed.
  return true;
}
