#pragma once
// TImage: the window showing one texture, scaled, flipped, turned by a
// quarter turn and faded. It takes its size from the picture and is opaque
// (kWindowOpaque) while nothing shows through it, which lets the window
// manager skip what lies below a full-screen picture.
//
// Style keys: "image", "mask" (only with "image"), "scale", "alpha",
// "mipmap", "hflip", "vflip", "rotate", "autoscale", "stretch", "fill" and
// the placement keys ("w" and "h" only matter while the window has no
// picture, or with "stretch": the picture is stretched over w x h).
// "fill", a colour {r, g, b, a}, stands for a picture of one colour over
// the window's w x h: without an image the window fills its rectangle
// with it, which an opaque fill does without drawing a picture at all.
#include <cstdint>
#include <memory>

#include "engine/foundation/vector.h"
#include "engine/windows/window.h"

class TTexture;

class TImage : public TWindow {
 public:
  enum TFlipBit : uint32_t {
    kFlipHorizontal = 1,
    kFlipVertical = 2,
  };

  // A static image window gets kWindowStatic. Every image window starts
  // opaque.
  explicit TImage(bool is_static);
  ~TImage() override;

  // The factory of the script type "Bitmap": a static image window.
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TImage"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void Draw() override;

  // Stores both; with a texture the window takes the picture's size times
  // the scale (rounded), swapped by the quarter turn.
  void SetImage(const std::shared_ptr<TTexture>& texture, float scale);
  // Opaque only at alpha exactly 1 with a texture that has no alpha, or
  // with an opaque fill.
  void SetAlpha(float alpha);
  // TFlipBit bits.
  void SetFlip(uint32_t bits);
  void SetRotate(bool on);

  const std::shared_ptr<TTexture>& GetTexture() const { return texture_; }
  // The fill colour; alpha 0 without one.
  const TVec4& GetFill() const { return fill_; }
  float GetScale() const { return scale_; }
  float GetAlpha() const { return alpha_; }
  uint32_t GetFlip() const { return flip_; }
  bool GetRotate() const { return quarter_turn_; }

 private:
  void SizeToPicture();
  void DrawFill();

  std::shared_ptr<TTexture> texture_;
  float scale_ = 1.0f;
  // With "stretch": the window's size, which the picture is stretched over.
  int32_t stretch_width_ = 0;
  int32_t stretch_height_ = 0;
  float alpha_ = 1.0f;
  TVec4 fill_{0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t flip_ = 0;
  bool quarter_turn_ = false;
};
