/*
 * Keeps a surface's pixels in one zero-initialised byte vector and carries out locking, filling,
 * copying and flipping on it. BltFast reduces to Blt, which ends in FillMemory or CopyInto, and
 * DxCopyPixels does the pixel work for copies and uploads. Lock, Unlock and the blits surround
 * memory access with the BeforeRead, BeforeWrite and AfterWrite hooks, so a derived class can keep
 * a device copy in step. The lost and locked flags are shared state: either one makes Lock and Blt
 * fail before a hook runs. A successful Lock must be paired with Unlock, which reports the written
 * area.
 */
#include "engine/platform/dx_memory_surface.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/dx_pixel_format.h"

DxMemorySurface::DxMemorySurface(uint32_t width, uint32_t height, const DxPixelFormat& format,
                                 const DxSurfaceCaps& caps)
    : width_(width), height_(height), format_(format), caps_(caps), bytes_per_pixel_(DxBytesPerPixel(format)) {
  // A format with a bit count of 0 yields 0 bytes, which would leave the surface without any row
  // memory, so it is treated as 4 bytes per pixel.
  if (bytes_per_pixel_ < 1) bytes_per_pixel_ = 4;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 2 bytes take 10, and (10 + 3) & ~3 gives
  // a pitch of 12.
  pitch_ = static_cast<int>((width_ * bytes_per_pixel_ + 3u) & ~3u);
  pixels_.assign(static_cast<size_t>(pitch_) * height_, 0);
}

DxMemorySurface::~DxMemorySurface() = default;

DxRect DxMemorySurface::Bounds() const {
  return DxRect{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
}

uint32_t DxMemorySurface::PixelAt(uint32_t x, uint32_t y) const {
  // The memory check covers a derived class that has called ReleasePixelMemory, after which Row()
  // has nothing to point into.
  if (x >= width_ || y >= height_ || !HasPixelMemory()) return 0;
  return DxUnpackPixel(format_, DxReadPixel(Row(y) + static_cast<size_t>(x) * bytes_per_pixel_, bytes_per_pixel_));
}

// Empty rectangles pass, even on the far edge: {64, 0, 64, 10} lies within a 64x64 surface.
// Inverted ones fail, so callers that passed this check need only compare sizes with 0.
bool DxMemorySurface::Contains(const DxRect& r) const {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
         r.right <= static_cast<int32_t>(width_) && r.bottom <= static_cast<int32_t>(height_);
}

DxResult DxMemorySurface::GetSurfaceDesc(DxSurfaceDesc* desc) {
  if (!desc) return DDERR_INVALIDPARAMS;
  *desc = DxSurfaceDesc{};
  // The flags name exactly the fields filled below. The surface pointer stays null here; Lock sets
  // it afterwards.
  desc->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->width = width_;
  desc->height = height_;
  desc->pitch = pitch_;
  desc->format = format_;
  desc->caps = caps_;
  return DD_OK;
}

// Only one lock can be held at a time, whatever the rectangles. DDLOCK_WAIT is not looked at, so a
// locked surface fails at once with DDERR_SURFACEBUSY. All checks come before the hooks and before
// desc is written.
DxResult DxMemorySurface::Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) {
  if (!desc) return DDERR_INVALIDPARAMS;
  if (lost_) return DDERR_SURFACELOST;
  if (locked_) return DDERR_SURFACEBUSY;
  DxRect r = rect ? *rect : Bounds();
  if (!Contains(r)) return DDERR_INVALIDRECT;
  // A write-only caller promises not to read the old pixels, which saves the fetch from a device.
  // Both hooks must run before the address is taken below, because an override may call
  // RetakePixelMemory and so reallocate the vector.
  if (!(flags & DDLOCK_WRITEONLY)) BeforeRead(r);
  locked_read_only_ = (flags & DDLOCK_READONLY) != 0;
  if (!locked_read_only_) BeforeWrite(r);
  GetSurfaceDesc(desc);
  // The address is that of the rectangle's first pixel, while width, height and pitch still
  // describe the whole surface. With pitch 12 and 2-byte pixels, left 3 and top 2 give offset 2 *
  // 12 + 3 * 2 = 30.
  desc->surface = Row(static_cast<uint32_t>(r.top)) + static_cast<size_t>(r.left) * bytes_per_pixel_;
  locked_ = true;
  lock_rect_ = r;
  return DD_OK;
}

// The rectangle passed in is ignored; the one stored by Lock is reported to AfterWrite. A lost
// surface can still be unlocked.
DxResult DxMemorySurface::Unlock(const DxRect*) {
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  if (!locked_read_only_) AfterWrite(lock_rect_);
  return DD_OK;
}

// The value is a packed pixel in the surface's own format, not 0xAARRGGBB. The area must already
// lie within the surface, as only emptiness is checked here.
void DxMemorySurface::FillMemory(const DxRect& area, uint32_t value) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  // One pixel, doubled along the first row, then the row copied down.
  const size_t row_bytes = static_cast<size_t>(area.Width()) * bytes_per_pixel_;
  uint8_t* first = Row(static_cast<uint32_t>(area.top)) + static_cast<size_t>(area.left) * bytes_per_pixel_;
  DxWritePixel(first, bytes_per_pixel_, value);
  // Each pass copies at most the bytes already filled, so source and target never overlap. For a
  // 10-byte row of 2-byte pixels the passes copy 2, 4 and 2 bytes.
  for (size_t done = bytes_per_pixel_; done < row_bytes; done *= 2)
    std::memcpy(first + done, first, std::min(done, row_bytes - done));
  for (int32_t y = area.top + 1; y < area.bottom; ++y)
    std::memcpy(Row(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bytes_per_pixel_, first, row_bytes);
}

// DDBLT_COLORFILL is the only flag examined; with it the source is ignored, without it fx is.
DxResult DxMemorySurface::Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
                              const DxBltFx* fx) {
  if (lost_) return DDERR_SURFACELOST;
  if (locked_) return DDERR_SURFACEBUSY;
  DxRect d = dest ? *dest : Bounds();
  if (!Contains(d)) return DDERR_INVALIDRECT;
  if (flags & DDBLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    if (d.Width() == 0 || d.Height() == 0) return DD_OK;
    BeforeWrite(d);
    FillMemory(d, fx->fill_color);
    AfterWrite(d);
    return DD_OK;
  }
  if (!source) return DDERR_INVALIDPARAMS;
  return CopyInto(d, source, source_rect);
}

// The destination takes the source rectangle's size, so nothing is stretched, and Blt rejects
// rather than clips what reaches over the edge. A 32x32 source at (100, 50) becomes {100, 50, 132,
// 82}.
DxResult DxMemorySurface::BltFast(uint32_t x, uint32_t y, IDxSurface* source, const DxRect* source_rect, uint32_t) {
  if (!source) return DDERR_INVALIDPARAMS;
  DxRect s;
  if (source_rect) {
    s = *source_rect;
  } else {
    DxSurfaceDesc desc;
    DxResult r = source->GetSurfaceDesc(&desc);
    if (DxFailed(r)) return r;
    s = DxRect{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
  }
  DxRect d{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x) + s.Width(),
           static_cast<int32_t>(y) + s.Height()};
  return Blt(&d, source, &s, 0, nullptr);
}

// Blt has already checked d and this surface's own state. A lost source is reported even when d is
// empty, because that test comes first.
DxResult DxMemorySurface::CopyInto(const DxRect& d, IDxSurface* source, const DxRect* source_rect) {
  if (source->IsLost() != DD_OK) return DDERR_SURFACELOST;
  if (d.Width() == 0 || d.Height() == 0) return DD_OK;
  if (source == this) {
    // A copy within one surface reads from a snapshot, so overlapping
    // rectangles come out as if copied at once.
    DxRect s = source_rect ? *source_rect : Bounds();
    if (!Contains(s)) return DDERR_INVALIDRECT;
    BeforeRead(s);
    // The snapshot is the whole buffer with the same pitch, so source offsets stay the same. It is
    // taken after BeforeRead, to hold current pixels, and before anything is written.
    std::vector<uint8_t> snapshot(pixels_);
    BeforeWrite(d);
    DxCopyPixels(Row(d.top) + static_cast<size_t>(d.left) * bytes_per_pixel_, pitch_, format_, d.Width(), d.Height(),
                 snapshot.data() + static_cast<size_t>(s.top) * pitch_ + static_cast<size_t>(s.left) * bytes_per_pixel_,
                 pitch_, format_, s.Width(), s.Height());
    AfterWrite(d);
    return DD_OK;
  }
  DxSurfaceDesc sd;
  // The source's own Lock checks the rectangle and brings its memory up to date. If it refuses,
  // for instance because the source is already locked, this surface is left untouched.
  DxResult r = source->Lock(source_rect, &sd, DDLOCK_READONLY | DDLOCK_WAIT);
  if (DxFailed(r)) return r;
  // The description gives the full surface size even for a partial lock, so the size must come
  // from the rectangle when there is one.
  int sw = source_rect ? source_rect->Width() : static_cast<int>(sd.width);
  int sh = source_rect ? source_rect->Height() : static_cast<int>(sd.height);
  if (sw > 0 && sh > 0) {
    BeforeWrite(d);
    DxCopyPixels(Row(d.top) + static_cast<size_t>(d.left) * bytes_per_pixel_, pitch_, format_, d.Width(), d.Height(),
                 static_cast<const uint8_t*>(sd.surface), sd.pitch, sd.format, sw, sh);
    AfterWrite(d);
  }
  // Reached for an empty source too, so the lock taken above is released on every path.
  source->Unlock(nullptr);
  return DD_OK;
}

void DxCopyPixels(uint8_t* dest, int dest_pitch, const DxPixelFormat& dest_format, int dest_width, int dest_height,
                  const uint8_t* source, int source_pitch, const DxPixelFormat& source_format, int source_width,
                  int source_height) {
  const int db = std::max(1, DxBytesPerPixel(dest_format));
  const int sb = std::max(1, DxBytesPerPixel(source_format));
  const bool same_depth = dest_format.rgb_bit_count == source_format.rgb_bit_count;
  const bool same_size = dest_width == source_width && dest_height == source_height;
  for (int y = 0; y < dest_height; ++y) {
    // Multiplying in 64 bits keeps large sizes from overflowing. Going from 2 rows to 4 samples
    // rows 0, 0, 1, 1; from 4 to 2 it samples 0 and 2.
    int sy = same_size ? y : static_cast<int>(static_cast<int64_t>(y) * source_height / dest_height);
    uint8_t* dp = dest + static_cast<size_t>(y) * dest_pitch;
    const uint8_t* srow = source + static_cast<size_t>(sy) * source_pitch;
    if (same_depth && same_size) {
      // Only the pixels are moved, so padding at the end of a destination row keeps its bytes.
      std::memmove(dp, srow, static_cast<size_t>(dest_width) * db);
      continue;
    }
    for (int x = 0; x < dest_width; ++x, dp += db) {
      int sx = same_size ? x : static_cast<int>(static_cast<int64_t>(x) * source_width / dest_width);
      uint32_t v = DxReadPixel(srow + static_cast<size_t>(sx) * sb, sb);
      if (!same_depth) v = DxPackPixel(dest_format, DxUnpackPixel(source_format, v));
      DxWritePixel(dp, db, v);
    }
  }
}

// The first attached memory surface with DDSCAPS_BACKBUFFER is used; the target argument is
// ignored. Only the pixel vectors change places, so an address obtained earlier from Row() belongs
// to the other surface afterwards. No hook runs here.
DxResult DxMemorySurface::Flip(IDxSurface*, uint32_t) {
  if (lost_) return DDERR_SURFACELOST;
  for (auto& a : attached_) {
    auto* back = dynamic_cast<DxMemorySurface*>(a.get());
    if (!back || !(back->caps_.caps & DDSCAPS_BACKBUFFER)) continue;
    if (back->lost_) return DDERR_SURFACELOST;
    if (back->width_ != width_ || back->height_ != height_ || back->pitch_ != pitch_) return DDERR_INVALIDOBJECT;
    SwapPixels(*back);
    return DD_OK;
  }
  return DDERR_INVALIDOBJECT;
}

DxResult DxMemorySurface::GetAttachedSurface(const DxSurfaceCaps& caps, std::shared_ptr<IDxSurface>* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  for (auto& a : attached_) {
    auto* m = dynamic_cast<DxMemorySurface*>(a.get());
    // Every requested bit must be present, and extra bits do no harm. caps2 takes no part in the
    // match.
    if (m && (m->caps_.caps & caps.caps) == caps.caps) {
      *out = a;
      return DD_OK;
    }
  }
  out->reset();
  return DDERR_NOTFOUND;
}

// The list shares ownership, so an attached surface lives at least until it is detached or this
// surface is destroyed.
DxResult DxMemorySurface::AddAttachedSurface(const std::shared_ptr<IDxSurface>& surface) {
  if (!surface || surface.get() == this) return DDERR_INVALIDPARAMS;
  if (std::find(attached_.begin(), attached_.end(), surface) != attached_.end()) return DDERR_INVALIDPARAMS;
  attached_.push_back(surface);
  return DD_OK;
}

DxResult DxMemorySurface::DeleteAttachedSurface(IDxSurface* surface) {
  for (auto it = attached_.begin(); it != attached_.end(); ++it) {
    if (it->get() == surface) {
      attached_.erase(it);
      return DD_OK;
    }
  }
  return DDERR_NOTFOUND;
}

DxResult DxMemorySurface::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

// Only the flag is cleared; the pixels stay as they were.
DxResult DxMemorySurface::Restore() {
  lost_ = false;
  return DD_OK;
}

DxResult DxMemorySurface::GetFlipStatus(uint32_t) { return lost_ ? DDERR_SURFACELOST : DD_OK; }

DxResult DxMemorySurface::GetBltStatus(uint32_t) { return lost_ ? DDERR_SURFACELOST : DD_OK; }

DxResult DxLoadSurfaceFromMemory(IDxSurface* surface, const void* data, DxTextureFormat format, uint32_t pitch,
                                 const DxRect* dest) {
  if (!surface || !data) return DDERR_INVALIDPARAMS;
  DxPixelFormat source_format = DxFormatFor(format);
  if (source_format.rgb_bit_count == 0) return DDERR_INVALIDPIXELFORMAT;
  DxSurfaceDesc desc;
  DxResult r = surface->GetSurfaceDesc(&desc);
  if (DxFailed(r)) return r;
  DxRect d = dest ? *dest : DxRect{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
  // The left and top edges are not clipped, since that would mean starting further into the data;
  // only right and bottom are cut below.
  if (d.left < 0 || d.top < 0) return DDERR_INVALIDRECT;
  // Packed rows are as wide as the rectangle asked for, also where the
  // surface cuts it.
  int source_pitch = pitch == D3DX_DEFAULT ? d.Width() * DxBytesPerPixel(source_format) : static_cast<int>(pitch);
  // On a 64-pixel-wide surface, a rectangle from 48 to 80 copies 16 columns, while packed 16-bit
  // rows still advance by 32 * 2 = 64 bytes.
  d.right = std::min(d.right, static_cast<int32_t>(desc.width));
  d.bottom = std::min(d.bottom, static_cast<int32_t>(desc.height));
  if (d.Width() <= 0 || d.Height() <= 0) return DD_OK;
  // Every pixel of the clipped rectangle is overwritten, so write-only is correct and spares the
  // read hook. The call also refills desc with the address and pitch used below.
  r = surface->Lock(&d, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY);
  if (DxFailed(r)) return r;
  DxCopyPixels(static_cast<uint8_t*>(desc.surface), desc.pitch, desc.format, d.Width(), d.Height(),
               static_cast<const uint8_t*>(data), source_pitch, source_format, d.Width(), d.Height());
  return surface->Unlock(&d);
}
