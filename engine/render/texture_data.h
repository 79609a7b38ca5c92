#pragma once
// TTextureData: the surface object of a texture, which keeps its pixels on
// the display device. The record is shared with the texture loader, which
// fills the names, sizes, margins and flags; the display back end's
// implementation is TDxTextureData.
//
// Pixel buffers exchanged with a surface: 32 bits per pixel, 0xAARRGGBB as a
// little-endian word (bytes blue, green, red, alpha), rows top to bottom.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/foundation/rect.h"

class TTexture;

// The flag byte. Loading only sets bits, apart from alpha and automatic
// alpha, which a file or its mask decides.
inline constexpr uint8_t kTextureAlpha = 0x02;
inline constexpr uint8_t kTextureAutoAlpha = 0x04;  // decide alpha from the file
inline constexpr uint8_t kTextureMipmap = 0x08;
inline constexpr uint8_t kTextureSimple = 0x10;  // a blit source, never drawn as a quad
inline constexpr uint8_t kTextureSlow = 0x20;
inline constexpr uint8_t kTextureRenderTarget = 0x80;

class TDxTextureData;

class TTextureData {
 public:
  virtual ~TTextureData();
  // The device form of the data, or null: asked for every textured draw,
  // where a dynamic_cast costs more than the rest of the binding.
  virtual TDxTextureData* AsDxData() { return nullptr; }
  // Gives up the device surface (before a display rebuild).
  virtual void Release() = 0;
  // Rebuilds the surface after a rebuild.
  virtual bool Restore() = 0;
  virtual bool SetPixels(uint32_t buffer_width, uint32_t buffer_height, const uint32_t* buffer) = 0;
  virtual bool Create(uint32_t width, uint32_t height, bool clear) = 0;
  // Copies the image (or the rectangle of it) to (x, y) of the target
  // texture, or of the back buffer without one.
  virtual void Blit(int32_t x, int32_t y, const TRect* source, TTexture* target) = 0;
  virtual void Clear() = 0;
  // Direct or copied access to the pixels; pitch in pixels.
  virtual bool Lock(uint32_t** pixels, int32_t* pitch) = 0;
  virtual void Unlock() = 0;
  // A mipmapped surface makes its lower levels now rather than at the first
  // draw that shows it smaller.
  virtual void MakeMipmaps() {}

  // Sets the surface up from image files (the texture loader's work).
  bool Load(const TString& image, const TString& mask);

  bool HasFlag(uint8_t flag) const { return (flags & flag) != 0; }

  TString image_name;  // options included; empty for a surface made by size
  TString mask_name;
  uint32_t image_width = 0;
  uint32_t image_height = 0;
  uint32_t surface_width = 0;
  uint32_t surface_height = 0;
  int32_t margin_x = 0;
  int32_t margin_y = 0;
  uint8_t flags = 0;
};

// The smallest power of two not below n, at least 2.
uint32_t NextPowerOfTwo(uint32_t n);
// The name without anything from its first "?" on, as given or with ".jp2",
// ".png" or ".jpg" appended, names a file.
bool ImageFileExists(const TString& name);
