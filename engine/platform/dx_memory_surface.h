#pragma once
// DxMemorySurface: a display surface whose pixels live in memory, rows top
// to bottom. The fake's surfaces are these; the OpenGL implementation keeps
// each texture's pixels in one (a copy in the surface's own format) and
// derives its device-backed buffers from it through the three hooks.
//
// Copies between surfaces of the same bit count move the bits unchanged, as
// DirectDraw does; between different depths each pixel is converted through
// 0xAARRGGBB. A stretching copy samples the nearest source pixel.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/dx_interfaces.h"

class DxMemorySurface : public IDxSurface {
 public:
  DxMemorySurface(uint32_t width, uint32_t height, const DxPixelFormat& format, const DxSurfaceCaps& caps);
  ~DxMemorySurface() override;

  DxResult GetSurfaceDesc(DxSurfaceDesc* desc) override;
  DxResult Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) override;
  DxResult Unlock(const DxRect* rect) override;
  DxResult Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
               const DxBltFx* fx) override;
  DxResult BltFast(uint32_t x, uint32_t y, IDxSurface* source, const DxRect* source_rect, uint32_t flags) override;
  // Exchanges the pixels with the attached back buffer.
  DxResult Flip(IDxSurface* target_override, uint32_t flags) override;
  DxResult GetAttachedSurface(const DxSurfaceCaps& caps, std::shared_ptr<IDxSurface>* out) override;
  DxResult AddAttachedSurface(const std::shared_ptr<IDxSurface>& surface) override;
  DxResult DeleteAttachedSurface(IDxSurface* surface) override;
  DxResult IsLost() override;
  DxResult Restore() override;
  DxResult GetFlipStatus(uint32_t flags) override;
  DxResult GetBltStatus(uint32_t flags) override;

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  const DxPixelFormat& Format() const { return format_; }
  const DxSurfaceCaps& Caps() const { return caps_; }
  int BytesPerPixel() const { return bytes_per_pixel_; }
  int Pitch() const { return pitch_; }
  // The memory as it stands (without the read hook): for the back end.
  uint8_t* Row(uint32_t y) { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  const uint8_t* Row(uint32_t y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  // The pixel as 0xAARRGGBB, from memory as it stands (0 without any): for
  // tests.
  uint32_t PixelAt(uint32_t x, uint32_t y) const;
  bool IsLocked() const { return locked_; }
  void SetLost(bool lost) { lost_ = lost; }
  bool Lost() const { return lost_; }
  const std::vector<std::shared_ptr<IDxSurface>>& Attached() const { return attached_; }

  // The whole surface as a rectangle; a rectangle checked against it.
  DxRect Bounds() const;
  bool Contains(const DxRect& r) const;

 protected:
  // Brings what a device holds of the area into memory before it is read.
  virtual void BeforeRead(const DxRect& area) { (void)area; }
  // Finishes device work that still reads the surface before it changes.
  virtual void BeforeWrite(const DxRect& area) { (void)area; }
  // The memory of the area has changed.
  virtual void AfterWrite(const DxRect& area) { (void)area; }
  // Exchanges the pixel memory with another memory surface of the same size.
  void SwapPixels(DxMemorySurface& other) { pixels_.swap(other.pixels_); }
  // For a back end whose device holds the pixels: gives the memory up, and
  // takes it back (zeroed) before the memory is used again. Row() needs it.
  void ReleasePixelMemory() { std::vector<uint8_t>().swap(pixels_); }
  void RetakePixelMemory() { pixels_.assign(static_cast<size_t>(pitch_) * height_, 0); }
  bool HasPixelMemory() const { return !pixels_.empty() || height_ == 0; }
  void FillMemory(const DxRect& area, uint32_t value);

 private:
  DxResult CopyInto(const DxRect& dest, IDxSurface* source, const DxRect* source_rect);

  uint32_t width_;
  uint32_t height_;
  DxPixelFormat format_;
  DxSurfaceCaps caps_;
  int bytes_per_pixel_;
  int pitch_;
  std::vector<uint8_t> pixels_;
  std::vector<std::shared_ptr<IDxSurface>> attached_;
  bool lost_ = false;
  bool locked_ = false;
  bool locked_read_only_ = false;
  DxRect lock_rect_;
};

// Copies a rectangle of pixels between two memory blocks, stretching by the
// nearest pixel and converting when the bit counts differ.
void DxCopyPixels(uint8_t* dest, int dest_pitch, const DxPixelFormat& dest_format, int dest_width, int dest_height,
                  const uint8_t* source, int source_pitch, const DxPixelFormat& source_format, int source_width,
                  int source_height);

// The texture library's upload: pixels of `format` (rows `pitch` bytes
// apart, D3DX_DEFAULT for packed rows) into the destination rectangle of
// the surface (all of it without one), converted to the surface's format.
DxResult DxLoadSurfaceFromMemory(IDxSurface* surface, const void* data, DxTextureFormat format, uint32_t pitch,
                                 const DxRect* dest);
