#include "engine/render/dx_texture_data.h"

#include <algorithm>

#include "engine/foundation/trace_log.h"
#include "engine/platform/dx_memory_surface.h"
#include "engine/platform/dx_pixel_format.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_trace.h"

namespace {

bool IsArgb32(const DxPixelFormat& f) {
  return f.rgb_bit_count == 32 && f.r_mask == 0x00FF0000u && f.g_mask == 0x0000FF00u && f.b_mask == 0x000000FFu &&
         f.a_mask == 0xFF000000u;
}

// The lock-and-convert copy that stands in for a device-context blit;
// rectangles are clipped to both surfaces.
void CopyByLocking(IDxSurface* dest, const DxRect& to, IDxSurface* source, const DxRect& from) {
  DxSurfaceDesc dd;
  DxSurfaceDesc sd;
  if (DxFailed(dest->GetSurfaceDesc(&dd)) || DxFailed(source->GetSurfaceDesc(&sd))) return;
  if (to.Width() <= 0 || to.Height() <= 0 || from.Width() <= 0 || from.Height() <= 0) return;
  const bool stretch = to.Width() != from.Width() || to.Height() != from.Height();
  DxRect d = to;
  DxRect s = from;
  if (!stretch) {
    // Cut both rectangles by the same amounts where either leaves its surface.
    const int32_t cut_left = std::max({0, -d.left, -s.left});
    const int32_t cut_top = std::max({0, -d.top, -s.top});
    d.left += cut_left;
    s.left += cut_left;
    d.top += cut_top;
    s.top += cut_top;
    const int32_t w = std::min({d.Width(), static_cast<int32_t>(dd.width) - d.left,
                                static_cast<int32_t>(sd.width) - s.left});
    const int32_t h = std::min({d.Height(), static_cast<int32_t>(dd.height) - d.top,
                                static_cast<int32_t>(sd.height) - s.top});
    if (w <= 0 || h <= 0) return;
    d.right = d.left + w;
    d.bottom = d.top + h;
    s.right = s.left + w;
    s.bottom = s.top + h;
  } else if (d.left < 0 || d.top < 0 || s.left < 0 || s.top < 0 || d.right > static_cast<int32_t>(dd.width) ||
             d.bottom > static_cast<int32_t>(dd.height) || s.right > static_cast<int32_t>(sd.width) ||
             s.bottom > static_cast<int32_t>(sd.height)) {
    return;
  }
  if (DxFailed(source->Lock(&s, &sd, DDLOCK_WAIT | DDLOCK_READONLY))) return;
  if (DxSucceeded(dest->Lock(&d, &dd, DDLOCK_WAIT))) {
    DxCopyPixels(static_cast<uint8_t*>(dd.surface), dd.pitch, dd.format, d.Width(), d.Height(),
                 static_cast<const uint8_t*>(sd.surface), sd.pitch, sd.format, s.Width(), s.Height());
    dest->Unlock(&d);
  }
  source->Unlock(&s);
}

}  // namespace

TDxTextureData::~TDxTextureData() {
  lock_copy_.clear();
  if (surface_) {
    std::shared_ptr<IDxSurface> depth;
    if (DxSucceeded(surface_->GetAttachedSurface(DxSurfaceCaps{DDSCAPS_ZBUFFER, 0}, &depth)) && depth)
      surface_->DeleteAttachedSurface(depth.get());
    surface_.reset();
  }
}

void TDxTextureData::Release() { surface_.reset(); }

// [SECTION] Creation

bool TDxTextureData::Create(uint32_t width, uint32_t height, bool clear) {
  TPlatformData& d = handler_->Data();
  margin_x = margin_y = 0;
  uint32_t w = width;
  uint32_t h = height;
  if (!HasFlag(kTextureSimple) && d.square_textures_only && w != h) {
    const uint32_t side = std::max(NextPowerOfTwo(w), NextPowerOfTwo(h));
    margin_x = static_cast<int32_t>((side - width) / 2);
    margin_y = static_cast<int32_t>((side - height) / 2);
    w = h = side;
  }
  if (!d.direct_draw || !d.device) {
    // A render target waits for the restore; any other surface fails.
    image_width = NextPowerOfTwo(w);
    image_height = NextPowerOfTwo(h);
    return HasFlag(kTextureRenderTarget);
  }
  surface_.reset();
  made_by_library_ = false;
  mip_level_ = 0;
  DxSurfaceDesc display;
  DxResult error = d.back_buffer ? d.back_buffer->GetSurfaceDesc(&display) : DDERR_INVALIDOBJECT;
  bool made = false;
  if (DxSucceeded(error)) {
    made = HasFlag(kTextureSimple) ? CreateSimple(w, h, display, &error)
                                   : CreateWithLibrary(w, h, width, height, display, &error);
  }
  if (!made && error == DDERR_UNSUPPORTEDMODE && HasFlag(kTextureSimple)) {
    image_width = NextPowerOfTwo(width);
    image_height = NextPowerOfTwo(height);
    return HasFlag(kTextureRenderTarget);
  }
  if (made && clear) Clear();
  image_width = width;
  image_height = height;
  if (made) return true;
  // The device is being lost: the restore makes the surface again.
  if (!handler_->IsDeviceValid() || error == DDERR_UNSUPPORTEDMODE) return true;
  ReportDxError(error, kUnitTextureData, 10);
  Release();
  return false;
}

bool TDxTextureData::FindAlphaFormat(uint32_t bits, DxPixelFormat* format) {
  TPlatformData& d = handler_->Data();
  if (d.alpha_format_cached && d.alpha_format_bits == bits) {
    *format = d.alpha_format;
    return true;
  }
  bool found = false;
  DxPixelFormat best;
  ReportDxError(d.device->EnumTextureFormats([&](const DxPixelFormat& f) {
    if (!(f.flags & DDPF_ALPHAPIXELS) || !(f.flags & DDPF_RGB) || (f.flags & DDPF_LUMINANCE)) return true;
    if (f.rgb_bit_count != bits) return true;
    // More alpha bits win, with at least 3 blue bits: A4R4G4B4 over A1R5G5B5.
    if (!found || (DxMaskBits(f.a_mask) > DxMaskBits(best.a_mask) && DxMaskBits(f.b_mask) >= 3)) {
      best = f;
      found = true;
    }
    return true;
  }), kUnitTextureData, 11);
  if (!found) return false;
  d.alpha_format_cached = true;
  d.alpha_format_bits = bits;
  d.alpha_format = best;
  *format = best;
  return true;
}

bool TDxTextureData::CreateSimple(uint32_t width, uint32_t height, const DxSurfaceDesc& display, DxResult* error) {
  TPlatformData& d = handler_->Data();
  DxSurfaceDesc desc;
  desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  if (d.separate_texture_memories) desc.flags |= DDSD_TEXTURESTAGE;
  desc.width = width;
  desc.height = height;
  const bool video = d.context->hardware_device_found && !HasFlag(kTextureSlow);
  desc.caps.caps = DDSCAPS_OFFSCREENPLAIN | (video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
  std::shared_ptr<IDxSurface> made;
  if (HasFlag(kTextureAlpha)) {
    const uint32_t bits = display.format.rgb_bit_count;
    DxResult r = DDERR_INVALIDPIXELFORMAT;
    if (FindAlphaFormat(bits, &desc.format)) r = ReportDxError(d.direct_draw->CreateSurface(desc, &made), kUnitTextureData, 12);
    if (DxFailed(r)) {
      desc.format = display.format;
      desc.format.flags |= DDPF_ALPHAPIXELS;
      if (bits == 16) {
        desc.format.a_mask = 0xF000;
        desc.format.r_mask = 0x0F00;
        desc.format.g_mask = 0x00F0;
        desc.format.b_mask = 0x000F;
      } else {
        desc.format.rgb_bit_count = 32;
        desc.format.a_mask = 0xFF000000u;
      }
      r = d.direct_draw->CreateSurface(desc, &made);
      if (DxFailed(r)) {
        desc.caps.caps = (desc.caps.caps & ~DDSCAPS_SYSTEMMEMORY) | DDSCAPS_VIDEOMEMORY;
        r = d.direct_draw->CreateSurface(desc, &made);
      }
      if (DxFailed(r)) {
        desc.caps.caps = DDSCAPS_TEXTURE;
        desc.format = display.format;
        r = d.direct_draw->CreateSurface(desc, &made);
      }
    }
    *error = r;
    if (DxFailed(r)) return false;
    DxSurfaceDesc got;
    if (DxSucceeded(made->GetSurfaceDesc(&got)) && !(got.format.flags & DDPF_ALPHAPIXELS))
      TraceLog("SURFACE request FAILED to get DDPF_ALPHAPIXELS.");
  } else {
    desc.format = display.format;
    DxResult r = d.direct_draw->CreateSurface(desc, &made);
    if (r == DDERR_UNSUPPORTEDMODE) {
      *error = r;
      return false;
    }
    if (DxFailed(r)) {
      ReportDxError(r, kUnitTextureData, 13);
      desc.caps.caps ^= DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY;
      r = d.direct_draw->CreateSurface(desc, &made);
    }
    *error = r;
    if (DxFailed(r)) return false;
  }
  surface_ = made;
  DxSurfaceDesc got;
  if (DxSucceeded(surface_->GetSurfaceDesc(&got))) {
    surface_width = got.width;
    surface_height = got.height;
  }
  return true;
}

bool TDxTextureData::CreateWithLibrary(uint32_t width, uint32_t height, uint32_t request_width,
                                       uint32_t request_height, const DxSurfaceDesc& display, DxResult* error) {
  TPlatformData& d = handler_->Data();
  const bool high_color = display.format.rgb_bit_count <= 16;
  const bool alpha = HasFlag(kTextureAlpha);
  const DxTextureFormat wanted = high_color ? (alpha ? DxTextureFormat::kA4R4G4B4 : DxTextureFormat::kR5G6B5)
                                            : (alpha ? DxTextureFormat::kA8R8G8B8 : DxTextureFormat::kX8R8G8B8);
  const bool mipmap = HasFlag(kTextureMipmap);
  uint32_t flags = mipmap ? 0 : D3DX_TEXTURE_NOMIPMAP;
  uint32_t w = width;
  uint32_t h = height;
  DxTextureFormat format = wanted;
  uint32_t mips = mipmap ? 0 : 1;
  std::shared_ptr<IDxSurface> made;
  DxResult r = handler_->System()->D3DXCreateTexture(d.device.get(), &flags, &w, &h, &format, &mips, &made);
  *error = r;
  if (DxFailed(r) || !made) return false;
  surface_ = made;
  margin_x = static_cast<int32_t>((w - request_width) / 2);
  margin_y = static_cast<int32_t>((h - request_height) / 2);
  surface_width = w;
  surface_height = h;
  if (!high_color && format != wanted) {
    TraceLog("D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. Switching to 16 bit mode");
    handler_->OutOfVideoMemory();
  }
  made_by_library_ = true;
  mip_level_ = mipmap ? -1 : 0;
  return true;
}

// [SECTION] Pixels

bool TDxTextureData::SetPixels(uint32_t buffer_width, uint32_t buffer_height, const uint32_t* buffer) {
  if (!surface_ || !buffer) return false;
  if (made_by_library_) {
    TPlatformData& d = handler_->Data();
    DxRect dest{0, 0, static_cast<int32_t>(buffer_width), static_cast<int32_t>(buffer_height)};
    ReportDxError(handler_->System()->D3DXLoadTextureFromMemory(
                      d.device.get(), surface_.get(), static_cast<uint32_t>(mip_level_), buffer,
                      DxTextureFormat::kA8R8G8B8, D3DX_DEFAULT, &dest, mip_level_ != 0 ? D3DX_FT_LINEAR : D3DX_FT_POINT),
                  kUnitTextureData, 20);
    return true;
  }
  return SetPixelsPlain(buffer_width, buffer_height, buffer);
}

void TDxTextureData::MakeMipmaps() {
  if (!surface_ || !made_by_library_ || mip_level_ == 0) return;
  ReportDxError(handler_->System()->D3DXMakeMipmaps(surface_.get()), kUnitTextureData, 24);
}

bool TDxTextureData::SetPixelsPlain(uint32_t buffer_width, uint32_t buffer_height, const uint32_t* buffer) {
  DxSurfaceDesc desc;
  if (DxFailed(ReportDxError(surface_->Lock(nullptr, &desc, DDLOCK_WAIT), kUnitTextureData, 21))) return false;
  const int bpp = DxBytesPerPixel(desc.format);
  if (bpp >= 2 && bpp <= 4) {
    // Only what lies in the image, the buffer and the surface alike.
    const uint32_t rows = std::min({image_height, buffer_height, desc.height});
    const uint32_t cols = std::min({image_width, buffer_width, desc.width});
    const uint32_t force_alpha = HasFlag(kTextureAlpha) ? 0u : 0xFF000000u;
    for (uint32_t y = 0; y < rows; ++y) {
      const uint32_t* src = buffer + static_cast<size_t>(y) * buffer_width;
      auto* dst = static_cast<uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch;
      for (uint32_t x = 0; x < cols; ++x, dst += bpp)
        DxWritePixel(dst, bpp, DxPackPixel(desc.format, src[x] | force_alpha));
    }
  }
  return DxSucceeded(ReportDxError(surface_->Unlock(nullptr), kUnitTextureData, 22));
}

bool TDxTextureData::GetPixels(uint32_t buffer_width, uint32_t buffer_height, uint32_t* buffer) {
  if (!surface_ || !buffer) return false;
  DxSurfaceDesc desc;
  if (DxFailed(ReportDxError(surface_->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY), kUnitTextureData, 23)))
    return false;
  const int bpp = DxBytesPerPixel(desc.format);
  if (bpp >= 2 && bpp <= 4) {
    const uint32_t rows = std::min({image_height, buffer_height, desc.height});
    const uint32_t cols = std::min({image_width, buffer_width, desc.width});
    const uint32_t force_alpha = HasFlag(kTextureAlpha) && bpp != 3 ? 0u : 0xFF000000u;
    for (uint32_t y = 0; y < rows; ++y) {
      const auto* src = static_cast<const uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch;
      uint32_t* dst = buffer + static_cast<size_t>(y) * buffer_width;
      for (uint32_t x = 0; x < cols; ++x, src += bpp)
        dst[x] = DxUnpackPixel(desc.format, DxReadPixel(src, bpp)) | force_alpha;
    }
  }
  surface_->Unlock(nullptr);
  return true;
}

bool TDxTextureData::Lock(uint32_t** pixels, int32_t* pitch) {
  if (!surface_ || !pixels || !pitch) return false;
  if (locked_) {
    TraceLog("TDxTextureData::Lock: the texture is locked already");
    return false;
  }
  DxSurfaceDesc desc;
  if (DxFailed(surface_->GetSurfaceDesc(&desc))) return false;
  if (IsArgb32(desc.format) && DxSucceeded(surface_->Lock(nullptr, &desc, DDLOCK_WAIT))) {
    *pixels = static_cast<uint32_t*>(desc.surface);
    *pitch = desc.pitch / 4;
    locked_ = true;
    locked_directly_ = true;
    return true;
  }
  lock_copy_.assign(static_cast<size_t>(desc.width) * desc.height, 0);
  GetPixels(desc.width, desc.height, lock_copy_.data());
  *pixels = lock_copy_.data();
  *pitch = static_cast<int32_t>(desc.width);
  locked_ = true;
  locked_directly_ = false;
  return true;
}

void TDxTextureData::Unlock() {
  if (!locked_) {
    TraceLog("TDxTextureData::Unlock: the texture is not locked");
    return;
  }
  locked_ = false;
  if (locked_directly_) {
    if (surface_) surface_->Unlock(nullptr);
    return;
  }
  DxSurfaceDesc desc;
  if (!surface_ || DxFailed(surface_->GetSurfaceDesc(&desc)) ||
      !SetPixelsPlain(desc.width, static_cast<uint32_t>(lock_copy_.size() / std::max(1u, desc.width)),
                      lock_copy_.data()))
    handler_->MarkDirectXBrokenThrottled();
  lock_copy_.clear();
  lock_copy_.shrink_to_fit();
}

void TDxTextureData::Clear() {
  if (!surface_) return;
  DxBltFx fx;
  fx.fill_color = 0;
  DxResult r = surface_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  if (r == DDERR_SURFACELOST) {
    surface_->Restore();
    r = surface_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }
  ReportDxError(r, kUnitTextureData, 30);
}

// [SECTION] Blit

void TDxTextureData::Blit(int32_t x, int32_t y, const TRect* source, TTexture* target) {
  if (!surface_) return;
  TPlatformData& d = handler_->Data();
  const DxRect from = source ? DxRect{source->left, source->top, source->right, source->bottom}
                             : DxRect{0, 0, static_cast<int32_t>(image_width), static_cast<int32_t>(image_height)};
  std::shared_ptr<IDxSurface> dest = target ? handler_->SurfaceOf(target) : d.back_buffer;
  if (!dest) return;
  TDisplayHost& host = handler_->Host();
  if (target || !host.IsEmbedded()) {
    DxResult r = DDERR_INVALIDRECT;
    if (x >= 0 && y >= 0)
      r = dest->BltFast(static_cast<uint32_t>(x), static_cast<uint32_t>(y), surface_.get(), &from, DDBLTFAST_WAIT);
    static bool traced = false;
    AfterBlit(r, &traced, 40, dest.get(), DxRect{x, y, x + from.Width(), y + from.Height()}, from);
    return;
  }
  const float s = host.GetViewportScale();
  auto scaled = [s](int32_t v) { return static_cast<int32_t>(static_cast<double>(v) * s + 0.5); };
  const DxRect to{scaled(x), scaled(y), scaled(x + from.Width()), scaled(y + from.Height())};
  DxResult r = dest->Blt(&to, surface_.get(), &from, DDBLT_WAIT, nullptr);
  static bool traced = false;
  AfterBlit(r, &traced, 41, dest.get(), to, from);
}

void TDxTextureData::AfterBlit(DxResult r, bool* traced, int line, IDxSurface* dest, const DxRect& to,
                               const DxRect& from) {
  if (r == DDERR_SURFACELOST) {
    handler_->MarkDirectXBrokenThrottled();
  } else if (DxFailed(r)) {
    // Traced the first time in the process; the copy is made by locking.
    if (!*traced) {
      *traced = true;
      ReportDxError(r, kUnitTextureData, line);
    }
    CopyByLocking(dest, to, surface_.get(), from);
  }
}

// [SECTION] Restore

bool TDxTextureData::Restore() {
  if (!image_name.IsEmpty() && !mask_name.IsEmpty()) {
    if (Load(image_name, mask_name)) return true;
    TraceLog("TDxTextureData::Restore: Failed to restore from file %s and %s.", image_name.CStr(), mask_name.CStr());
    if (!ImageFileExists(image_name) || !ImageFileExists(mask_name)) return false;
  } else if (!image_name.IsEmpty()) {
    if (Load(image_name, TString())) return true;
    TraceLog("TDxTextureData::Restore: Failed to restore from file %s.", image_name.CStr());
    if (!ImageFileExists(image_name)) return false;
  } else {
    if (Create(image_width, image_height, true)) return true;
    TraceLog("TDxTextureData::Restore: Failed to restore %dx%d texture (%d,%d)", static_cast<int>(image_width),
             static_cast<int>(image_height), static_cast<int>(surface_width), static_cast<int>(surface_height));
  }
  handler_->MarkDirectXBrokenThrottled();
  return false;
}
