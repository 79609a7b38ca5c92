#pragma once
// TTextSprite: a node of the sprite tree that shows a block of marked-up
// text instead of a texture. It draws its layout with the combined
// transform's translation, uniform scale and angle, the anchor (the point of
// the block placed at the sprite's position) following the alignment flags.
// The text block takes no part in GetRect or HitTest: a text sprite without
// children measures empty and is never hit.
#include <cstdint>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/render/sprite.h"

class TTextLayout;

class TTextSprite : public TSprite {
 public:
  static const void* ClassId();

  // The sprite on the layer, in the colour, with the flags when not 0, the
  // font when the name is not empty, and the font size.
  static std::shared_ptr<TTextSprite> Create(uint32_t width, uint32_t height, int32_t flags,
                                             const TString& font_name, int32_t font_size, const TVec4& color,
                                             int32_t layer);

  // An empty text in "__DEFAULT" at 10 pixels, opaque black, flags 0, laid
  // out in sprite render mode.
  TTextSprite(uint32_t width, uint32_t height, int32_t layer);
  ~TTextSprite() override;

  const char* GetClassName() const override { return "TTextSprite"; }
  bool IsKindOf(const void* class_id) const override { return class_id == ClassId() || TSprite::IsKindOf(class_id); }
  void Draw(const TDrawParams& parent, int32_t depth) override;
  // Inside GetRect (the children's, as the sprite has no texture); no alpha
  // test.
  bool HitTest(const TPoint& point, const TDrawParams& parent, int32_t threshold, int32_t depth) override;

  // Passed to the layout, which lays out again when the value changed.
  void SetText(const TString& text);
  // Empty means "__DEFAULT".
  void SetFont(const TString& name);
  void SetFontSize(int32_t pixels);
  void SetColor(const TVec4& color);
  // Stores the flags, passes them to the layout and moves the anchor.
  void SetFlags(int32_t flags);
  // Stores the size, passes it to the layout and reapplies the flags.
  void SetSize(uint32_t width, uint32_t height);

  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  int32_t GetFlags() const { return flags_; }
  // The point of the text block placed at the sprite's position.
  const TVec2& GetAnchor() const { return anchor_; }
  TTextLayout& GetLayout() { return *layout_; }
  const TTextLayout& GetLayout() const { return *layout_; }

 private:
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int32_t flags_ = 0;
  int32_t line_spacing_ = 0;
  TVec2 anchor_;
  // The rotation last given to the layout.
  float drawn_degrees_ = 0.0f;
  int32_t drawn_pivot_x_ = 0;
  int32_t drawn_pivot_y_ = 0;
  std::unique_ptr<TTextLayout> layout_;
};
