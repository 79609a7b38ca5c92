/*
 * Implements a slider whose value, thumb position and thickness are kept in step. Init reads the
 * style, then sets the value, rails and thumb pictures, and places the thumb last because its
 * position depends on the final sizes. Mouse input on the thumb starts a drag, whose moves become
 * values through SetValue, which places the thumb and tells the parent. Clicks elsewhere only send
 * page messages. Drawing stacks the three rail pictures along the slider's axis; the thumb is a
 * child window.
 */
#include "engine/windows/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/rect.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_data.h"
#include "engine/windows/image.h"
#include "engine/windows/message.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"

namespace {

constexpr int32_t kSliderBlendMode = 0;
constexpr int32_t kSliderCullNone = 1;
constexpr int32_t kTriangleList = 4;

int32_t ScaledWidth(const std::shared_ptr<TTexture>& picture, float scale) {
  return picture ? ClampToInt32(static_cast<double>(scale) * picture->GetWidth()) : 0;
}

int32_t PictureHeight(const std::shared_ptr<TTexture>& picture) {
  return picture ? static_cast<int32_t>(picture->GetHeight()) : 0;
}

}  // namespace

TSlider::TSlider() : thumb_(new TImage(true)) {}

TSlider::~TSlider() {
  // Before Init the thumb is no child yet and so not deleted with them.
  if (thumb_->GetParent() != this) delete thumb_;
}

TWindow* TSlider::Create() { return new TSlider(); }

void TSlider::Init(TWindowStyle* style) {
  TWindow::Init(style);
  if (initialised_) return;
  initialised_ = true;
  // The default of -1 reveals a missing key. The shape then decides: w 200 and h 20 is horizontal,
  // while equal sides give a vertical slider.
  if (style->GetNumber("hslider", -1.0) >= 0.0) {
    horizontal_ = style->GetBool("hslider", false);
  } else {
    horizontal_ = style->GetInt("h", 0) < style->GetInt("w", 0);
  }
  const TString rail_top = style->GetString("railtop", TString());
  const TString rail_middle = style->GetString("railmid", TString());
  const TString rail_bottom = style->GetString("railbot", TString());
  const TString thumb = style->GetString("sliderimage", TString());
  const TString thumb_hover = style->GetString("sliderrollimage", TString());
  SetName(style->GetString("name", TString()));
  scale_ = ClampToFloat(style->GetNumber("scale", 1.0));
  offset_ = style->GetInt("yoffset", 0);
  // Silent, so that the parent hears nothing of the initial value.
  SetValue(ClampToFloat(style->GetNumber("value", 0.0)), true);
  const std::shared_ptr<TTexture> thumb_picture = TTexture::Get(thumb, 0);
  const std::shared_ptr<TTexture> thumb_hover_picture = TTexture::Get(thumb_hover, 0);
  const std::shared_ptr<TTexture> start = TTexture::Get(rail_top, 0);
  const std::shared_ptr<TTexture> middle = TTexture::Get(rail_middle, 0);
  const std::shared_ptr<TTexture> end = TTexture::Get(rail_bottom, 0);
  SetRails(start, middle, end);
  SetThumbImages(thumb_picture, thumb_hover_picture);  // adds the thumb, sizes the slider
  PlaceThumb();
}

void TSlider::RemoveChild(TWindow* child) {
  TWindow::RemoveChild(child);
  if (child != thumb_) return;
  // The thumb being dragged is gone, so the drag ends with it.
  dragging_ = false;
  thumb_ = new TImage(true);
  thumb_->SetImage(thumb_picture_, scale_);
  // Before Init the replacement stays without a parent, and the destructor deletes it.
  if (initialised_) AddChild(thumb_, true);
  PlaceThumb();
}

void TSlider::SetValue(float value, bool silent) {
  // NaN is tested first because it compares neither below nor above a bound, so std::clamp would
  // not bring it into range.
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  PlaceThumb();
  if (!silent) Send(kSliderValChanged);
}

void TSlider::SetRails(const std::shared_ptr<TTexture>& start, const std::shared_ptr<TTexture>& middle,
                       const std::shared_ptr<TTexture>& end) {
  rail_start_ = start;
  rail_middle_ = middle;
  rail_end_ = end;
  ComputeThickness();
}

void TSlider::SetThumbImages(const std::shared_ptr<TTexture>& normal, const std::shared_ptr<TTexture>& hover) {
  thumb_picture_ = normal;
  thumb_hover_picture_ = hover;
  thumb_->SetImage(normal, scale_);
  // Later calls only change the pictures; the thumb is already a child then.
  if (!thumb_->GetParent()) AddChild(thumb_, true);
  ComputeThickness();
}

void TSlider::PlaceThumb() {
  if (horizontal_) {
    // The value scales the free travel, not the whole length: width 200, thumb 20 and value 0.5
    // give x = 90. The 64-bit subtraction cannot overflow.
    thumb_->SetPosition(ClampToInt32(static_cast<double>(value_) * (GetWidth() - int64_t{thumb_->GetWidth()})),
                        offset_);
  } else {
    thumb_->SetPosition(offset_,
                        ClampToInt32(static_cast<double>(value_) * (GetHeight() - int64_t{thumb_->GetHeight()})));
  }
}

void TSlider::ComputeThickness() {
  int32_t thickness = std::max({ScaledWidth(rail_start_, scale_), ScaledWidth(rail_middle_, scale_),
                                ScaledWidth(rail_end_, scale_)});
  const int32_t across = horizontal_ ? thumb_->GetHeight() : thumb_->GetWidth();
  // The offset counts by its size whatever its sign: offset -3 and a thumb 20 across need 23.
  // INT32_MIN is handled apart because its absolute value does not fit in an int32_t.
  thickness = std::max(thickness, SaturatingAdd(offset_ == INT32_MIN ? INT32_MAX : std::abs(offset_), across));
  thickness_ = thickness;
  if (horizontal_) {
    SetSize(GetWidth(), thickness_);
  } else {
    SetSize(thickness_, GetHeight());
  }
}

void TSlider::Send(int32_t type) {
  if (TWindow* parent = GetParent()) parent->SendMessage(new TMessage(type, GetName()));
}

void TSlider::ShowThumbPicture(bool hover) {
  const std::shared_ptr<TTexture>& picture = hover ? thumb_hover_picture_ : thumb_picture_;
  // Mouse moves call this repeatedly, so the image is set only when the picture differs.
  if (thumb_->GetTexture() != picture) thumb_->SetImage(picture, scale_);
}

void TSlider::Track(bool on) {
  TWindowManager* manager = GetWindowManager();
  if (!manager) return;
  if (on) {
    manager->SetCapture(this);
  } else {
    manager->ReleaseCapture(this);
  }
}

bool TSlider::OnMouseDown(TPoint point) {
  if (!thumb_) return false;
  const TRect thumb = thumb_->GetRect();
  if (RectContains(thumb, point)) {
    dragging_ = true;
    Track(true);
    return true;
  }
  // Only the position along the axis counts. With a horizontal thumb starting at 90, a click at 40
  // pages up and one at 150 pages down; the value itself stays as it is.
  const bool before = horizontal_ ? point.x < thumb.left : point.y < thumb.top;
  Send(before ? kSliderPageUp : kSliderPageDown);
  return true;
}

bool TSlider::OnMouseMove(TPoint point) {
  const bool on_thumb = RectContains(thumb_->GetRect(), point);
  ShowThumbPicture(on_thumb || dragging_);
  // Capture is held while the pointer is on the thumb or a drag runs, and given up once neither is
  // true.
  Track(on_thumb || dragging_);
  if (!dragging_) return false;
  const TRect client = GetClientRect();
  // A slider without length has nowhere to move the value to.
  const int32_t length = horizontal_ ? RectWidth(client) : RectHeight(client);
  const int32_t along = horizontal_ ? point.x - client.left : point.y - client.top;
  // A pointer 50 along a length of 200 gives 0.25. A thumb of 20 then starts at 45, so the pointer
  // stays on it. Positions beyond the ends are clamped by SetValue.
  SetValue(length > 0 ? static_cast<float>(static_cast<double>(along) / length) : 0.0f, false);
  return true;
}

bool TSlider::OnMouseUp(TPoint point) {
  if (!dragging_) return false;
  dragging_ = false;
  ShowThumbPicture(RectContains(thumb_->GetRect(), point));
  // Released inside, the capture is kept for the next move to settle; released outside, it is
  // dropped here.
  if (!RectContains(GetClientRect(), point)) {
    Track(false);
    ShowThumbPicture(false);
  }
  Send(kSliderMouseUp);
  return true;
}

bool TSlider::OnMouseLeave() {
  // A drag goes on outside the slider, so capture and hover picture are kept until the button is
  // released.
  if (dragging_) return true;
  ShowThumbPicture(false);
  Track(false);
  return true;
}

void TSlider::Draw() {
  TRenderer* renderer = TRenderer::Instance();
  // Remembers whether this call opened the 2D section, so that a section opened by the caller is
  // left open.
  const bool began = !renderer->IsIn2d() && renderer->Begin2d();
  if (!renderer->IsIn2d()) return;
  renderer->SetBlendMode(kSliderBlendMode);
  // A horizontal rail swaps x and y, which reverses the winding of its triangles, so neither
  // winding may be culled.
  renderer->SetCullMode(kSliderCullNone);
  const int32_t length = horizontal_ ? GetWidth() : GetHeight();
  // The middle fills what the ends leave: length 200 with ends of 20 and 30 gives 150. When the
  // ends need more than the length this is negative, and DrawRail takes it as no middle.
  const int32_t middle = length - PictureHeight(rail_start_) - PictureHeight(rail_end_);
  int32_t start = DrawRail(rail_start_, 0, PictureHeight(rail_start_));
  start += DrawRail(rail_middle_, start, middle);
  DrawRail(rail_end_, start, PictureHeight(rail_end_));
  if (began) renderer->End2d();
}

int32_t TSlider::DrawRail(const std::shared_ptr<TTexture>& picture, int32_t start, int32_t length) {
  // A missing picture takes no length; a rail too short for its two ends
  // leaves no room for the middle.
  if (!picture || length < 0) return 0;
  const float width = static_cast<float>(picture->GetWidth());
  const float height = static_cast<float>(picture->GetHeight());
  const TPoint surface = picture->GetSurfaceSize();
  const int32_t thickness = horizontal_ ? GetHeight() : GetWidth();
  // Centres the picture across the slider: width 16 in thickness 23 starts at 3.
  const float across = static_cast<float>((int64_t{thickness} - static_cast<int64_t>(width)) / 2);
  const float alpha_level = rail_alpha_ * 255.0f;
  // Written as a negated comparison so that NaN gives 0, and bounded before the cast, which is
  // undefined for values out of range. A rail alpha of 0.5 gives 127.
  const uint32_t alpha = !(alpha_level > 0.0f) ? 0u : alpha_level >= 255.0f ? 255u : static_cast<uint32_t>(alpha_level);
  static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
  TVertex vertices[6];
  for (int k = 0; k < 6; ++k) {
    const float a = kCorners[k][0];
    const float b = kCorners[k][1];
    const float cross = across + a * width;
    const float along = static_cast<float>(start) + b * static_cast<float>(length);
    TVertex& vertex = vertices[k];
    vertex.x = horizontal_ ? along : cross;
    vertex.y = horizontal_ ? cross : along;
    vertex.z = 0.1f;
    vertex.w = 0.5f;
    vertex.diffuse = (alpha << 24) | 0xFFFFFFu;
    vertex.specular = 0xFF000000u;
    // The surface can be larger than the picture, so coordinates end at the picture's edge: width
    // 24 on a surface of 32 stops at 0.75.
    vertex.u = surface.x > 0 ? a * width / static_cast<float>(surface.x) : 0.0f;
    vertex.v = surface.y > 0 ? b * height / static_cast<float>(surface.y) : 0.0f;
  }
  TRenderer* renderer = TRenderer::Instance();
  renderer->SetTexture(picture);
  renderer->DrawVertices(kTriangleList, TVertexData(vertices, 6));
  return length;
}
