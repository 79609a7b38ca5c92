#include "engine/windows/image.h"

TImage::TImage(bool is_static) {
  flags_ |= kWindowOpaque;
  if (is_static) flags_ |= kWindowStatic;
}

TImage::~TImage() = default;

TWindow* TImage::Create() { return new TImage(true); }

void TImage::Init(TWindowStyle* style) { TWindow::Init(style); }

void TImage::Draw() {}

void TImage::SetImage(const std::shared_ptr<TTexture>& texture, float scale) {
  texture_ = texture;
  scale_ = scale;
}

void TImage::SetAlpha(float alpha) { alpha_ = alpha; }

void TImage::SetFlip(uint32_t bits) { flip_ = bits; }

void TImage::SetRotate(bool on) { quarter_turn_ = on; }

void TImage::SizeToPicture() {}
