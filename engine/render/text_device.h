#pragma once
// TTextDevice: the renderer and texture calls that text drawing makes, in
// one place. The glyph rasteriser draws its spans as pre-transformed
// coloured lines, blends them into locked target textures and calibrates
// its line placement on a render target; text windows open 2D brackets.
//
// The program's start-up installs the device that forwards to TRenderer and
// TTexture (MakeRendererTextDevice); tests install CPU devices of their own.
// Without a device nothing is drawn and no target can be locked.
#include <cstdint>
#include <memory>

#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"

class TTexture;

// A vertex of kind 3 (pre-transformed, lighting off): 32 bytes.
struct TSpanVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float rhw = 0.0f;
  uint32_t diffuse = 0;  // 0xAARRGGBB
  uint32_t specular = 0;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(TSpanVertex) == 32);

// A texture's pixels while it is locked: 0xAARRGGBB, rows top to bottom,
// pitch in pixels.
struct TLockedPixels {
  uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};

class TTextDevice {
 public:
  virtual ~TTextDevice() = default;

  // TRenderer::Begin2d and End2d.
  virtual bool Begin2d() = 0;
  virtual void End2d() = 0;
  // TRenderer::SetTexture with none, so that spans draw untextured.
  virtual void ClearTexture() = 0;
  // TRenderer::DrawVertices: a line list (primitive type 2) of vertices of
  // kind 3, two per span.
  virtual void DrawLineList(const TSpanVertex* vertices, int count) = 0;

  // TTexture::GetWidth, GetHeight and Lock; false when the texture cannot be
  // locked. TTexture::Unlock.
  virtual bool LockTexture(TTexture* texture, TLockedPixels* locked) = 0;
  virtual void UnlockTexture(TTexture* texture) = 0;

  // For calibration: TTexture::CreateRenderTarget with alpha (empty on
  // failure), TRenderer::BeginRenderTarget and EndRenderTarget, and
  // TRenderer::FillRect into the target's pixels.
  virtual std::shared_ptr<TTexture> CreateRenderTarget(int32_t width, int32_t height) = 0;
  virtual bool BeginRenderTarget(const std::shared_ptr<TTexture>& target) = 0;
  virtual void EndRenderTarget() = 0;
  virtual void FillRect(const TRect& rect, const TVec4& colour, const std::shared_ptr<TTexture>& target) = 0;
};

// The installed device (not owned), or null.
TTextDevice* GetTextDevice();
void SetTextDevice(TTextDevice* device);

// The device over the renderer and its textures.
std::unique_ptr<TTextDevice> MakeRendererTextDevice();
