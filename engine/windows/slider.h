#pragma once
// TSlider: the scroll bar and value slider. A rail drawn from three
// pictures (start, stretched middle, end) and a thumb image window that the
// user drags, or pages with clicks on the rail. The value runs from 0 to 1;
// changes, releases and page clicks go to the parent at once as messages
// named with the slider's name (kSliderValChanged, kSliderMouseUp,
// kSliderPageUp, kSliderPageDown).
//
// Style keys: "hslider" (when absent, horizontal when "h" < "w"),
// "railtop", "railmid", "railbot", "sliderimage", "sliderrollimage",
// "name", "scale", "yoffset", "value" and the placement keys.
#include <cstdint>
#include <memory>

#include "engine/windows/window.h"

class TImage;
class TTexture;

class TSlider : public TWindow {
 public:
  TSlider();
  ~TSlider() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TSlider"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Configures the slider the first time; later calls only place it.
  void Init(TWindowStyle* style) override;
  void Draw() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;
  // A thumb taken away (a script destroying windows by name reaches it) is
  // replaced by a new one, so that the slider never holds a destroyed window.
  void RemoveChild(TWindow* child) override;

  float GetValue() const { return value_; }
  // Clamps to 0..1 (NaN as 0), places the thumb and, unless silent, sends
  // kSliderValChanged.
  void SetValue(float value, bool silent);
  void SetRails(const std::shared_ptr<TTexture>& start, const std::shared_ptr<TTexture>& middle,
                const std::shared_ptr<TTexture>& end);
  void SetThumbImages(const std::shared_ptr<TTexture>& normal, const std::shared_ptr<TTexture>& hover);
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool IsHorizontal() const { return horizontal_; }
  void SetRailAlpha(float alpha) { rail_alpha_ = alpha; }
  void PlaceThumb();
  void ComputeThickness();
  int32_t GetThickness() const { return thickness_; }
  bool IsDragging() const { return dragging_; }
  TImage* GetThumb() const { return thumb_; }

 private:
  void Send(int32_t type);
  void ShowThumbPicture(bool hover);
  void Track(bool on);
  // One rail picture at along-axis start; answers the length it took.
  int32_t DrawRail(const std::shared_ptr<TTexture>& picture, int32_t start, int32_t length);

  bool dragging_ = false;
  bool initialised_ = false;
  TImage* thumb_;
  std::shared_ptr<TTexture> thumb_picture_;
  std::shared_ptr<TTexture> thumb_hover_picture_;
  std::shared_ptr<TTexture> rail_start_;
  std::shared_ptr<TTexture> rail_middle_;
  std::shared_ptr<TTexture> rail_end_;
  float value_ = 0.0f;
  float scale_ = 1.0f;
  float rail_alpha_ = 1.0f;
  int32_t offset_ = 0;
  int32_t thickness_ = 0;
  bool horizontal_ = false;
};
