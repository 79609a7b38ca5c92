#pragma once
// TDxTextureData: the display back end's texture surface. It chooses the
// surface's size, memory and pixel format for the device at hand, uploads
// and reads 32-bit pixel buffers with conversion to the surface's format,
// blits to other surfaces, gives direct or copied pixel access, and
// rebuilds itself from its image files after the display was rebuilt.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/dx_interfaces.h"
#include "engine/render/texture_data.h"

class TDxDisplayHandler;

class TDxTextureData : public TTextureData {
 public:
  explicit TDxTextureData(TDxDisplayHandler* handler) : handler_(handler) {}
  ~TDxTextureData() override;
  TDxTextureData* AsDxData() override { return this; }

  void Release() override;
  bool Restore() override;
  bool SetPixels(uint32_t buffer_width, uint32_t buffer_height, const uint32_t* buffer) override;
  bool Create(uint32_t width, uint32_t height, bool clear) override;
  void Blit(int32_t x, int32_t y, const TRect* source, TTexture* target) override;
  void Clear() override;
  bool Lock(uint32_t** pixels, int32_t* pitch) override;
  void Unlock() override;
  void MakeMipmaps() override;
  // The reverse of SetPixels: the image's pixels as 0xAARRGGBB, copied only
  // where the image, the buffer and the surface all hold them.
  bool GetPixels(uint32_t buffer_width, uint32_t buffer_height, uint32_t* buffer);

  const std::shared_ptr<IDxSurface>& Surface() const { return surface_; }
  bool MadeByLibrary() const { return made_by_library_; }
  int32_t MipLevel() const { return mip_level_; }

 private:
  bool CreateSimple(uint32_t width, uint32_t height, const DxSurfaceDesc& display, DxResult* error);
  bool CreateWithLibrary(uint32_t width, uint32_t height, uint32_t request_width, uint32_t request_height,
                         const DxSurfaceDesc& display, DxResult* error);
  bool FindAlphaFormat(uint32_t bits, DxPixelFormat* format);
  bool SetPixelsPlain(uint32_t buffer_width, uint32_t buffer_height, const uint32_t* buffer);
  // What follows a blit's result: a lost surface marks the display broken,
  // another failure is traced once and the copy made by locking.
  void AfterBlit(DxResult r, bool* traced, int line, IDxSurface* dest, const DxRect& to, const DxRect& from);

  TDxDisplayHandler* handler_;
  std::shared_ptr<IDxSurface> surface_;
  int32_t mip_level_ = 0;
  bool made_by_library_ = false;
  std::vector<uint32_t> lock_copy_;
  bool locked_ = false;
  bool locked_directly_ = false;
};
