// The OpenGL implementation's surfaces: textures kept in memory and
// uploaded when bound, and the framebuffer objects of the back and front
// buffers, read back where they are read.
#include <algorithm>
#include <cstring>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_objects.h"
#include "engine/platform/sdl_dx_window.h"

// Keeps the pixels of surfaces in step between memory and OpenGL. The memory surface's BeforeRead,
// BeforeWrite and AfterWrite hooks drive it: a texture gathers the written area and uploads it
// when bound, while a framebuffer uploads at once and, if it is the front buffer, presents. Draws
// are gathered elsewhere, so code that changes pixels flushes them first to keep the order of
// drawing. Each write takes a new stamp, and the front buffer compares stamps to leave out copies
// of a picture already shown. The format table here serves storage, uploads and reads back alike.
bool GlFormatOf(const DxPixelFormat& f, bool es2, GLint* internal_format, GLenum* pixel_format, GLenum* pixel_type) {
  switch (DxTextureFormatOf(f)) {
    // GL_BGRA with the reversed packed type reads each pixel as one word 0xAARRGGBB, blue in the
    // lowest bits, so the memory goes over without conversion.
    case DxTextureFormat::kA8R8G8B8:
      *internal_format = GL_RGBA8;
      *pixel_format = GL_BGRA;
      *pixel_type = GL_UNSIGNED_INT_8_8_8_8_REV;
      return true;
    // Same layout as above, but the internal format has no alpha, so the unused top byte is
    // dropped and sampling answers opaque.
    case DxTextureFormat::kX8R8G8B8:
      *internal_format = GL_RGB8;
      *pixel_format = GL_BGRA;
      *pixel_type = GL_UNSIGNED_INT_8_8_8_8_REV;
      return true;
    // GL_RGB565 comes with ES2 compatibility; without it GL_RGB5 is asked for, and the driver
    // picks the real precision.
    case DxTextureFormat::kR5G6B5:
      *internal_format = es2 ? GL_RGB565 : GL_RGB5;
      *pixel_format = GL_RGB;
      *pixel_type = GL_UNSIGNED_SHORT_5_6_5;
      return true;
    case DxTextureFormat::kX1R5G5B5:
      *internal_format = GL_RGB5;
      *pixel_format = GL_BGRA;
      *pixel_type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      return true;
    case DxTextureFormat::kA1R5G5B5:
      *internal_format = GL_RGB5_A1;
      *pixel_format = GL_BGRA;
      *pixel_type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      return true;
    case DxTextureFormat::kA4R4G4B4:
      *internal_format = GL_RGBA4;
      *pixel_format = GL_BGRA;
      *pixel_type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
      return true;
    // Three separate bytes a pixel, blue first. Rows need not end on a multiple of four, which is
    // why uploads set the alignment to 1.
    case DxTextureFormat::kR8G8B8:
      *internal_format = GL_RGB8;
      *pixel_format = GL_BGR;
      *pixel_type = GL_UNSIGNED_BYTE;
      return true;
    // The outputs are filled in even though the answer is false: Allocate ignores the answer and
    // makes its storage from them, and TexSubImage converts the pixels to match.
    case DxTextureFormat::kUnknown:
      break;
  }
  *internal_format = (f.a_mask ? GL_RGBA8 : GL_RGB8);
  *pixel_format = GL_BGRA;
  *pixel_type = GL_UNSIGNED_INT_8_8_8_8_REV;
  return false;
}

namespace {

// The smallest rectangle around both: {0,0,10,10} and {90,90,100,100} give {0,0,100,100}, so an
// upload may carry unchanged pixels too.
DxRect Union(const DxRect& a, const DxRect& b) {
  return DxRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Reads errors until none are left, since one call answers just one of them. Callers run it once
// before their work to drop old errors, then again after it; without the first call an earlier
// failure would be blamed on the new allocation.
bool OutOfMemory() {
  bool oom = false;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) oom = oom || e == GL_OUT_OF_MEMORY;
  return oom;
}

// Hands a rectangle of the memory to OpenGL's current texture, converting
// formats OpenGL cannot take.
void TexSubImage(const DxMemorySurface& s, const DxRect& area, bool es2) {
  // The caller has bound the texture, and the area must lie inside the surface: nothing is clipped
  // here.
  GLint internal_format;
  GLenum format;
  GLenum type;
  const bool direct = GlFormatOf(s.Format(), es2, &internal_format, &format, &type);
  const int bpp = s.BytesPerPixel();
  if (direct) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The row length is in pixels: a pitch of 400 bytes at 2 bytes a pixel gives 200, so OpenGL
    // steps over the rest of each row when the area is narrower than the surface.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s.Pitch() / bpp);
    glTexSubImage2D(GL_TEXTURE_2D, 0, area.left, area.top, area.Width(), area.Height(), format, type,
                    s.Row(static_cast<uint32_t>(area.top)) + static_cast<size_t>(area.left) * bpp);
    // This is state of the context, not of the texture; left set, it would skew the next upload,
    // including the tightly packed one below.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return;
  }
  // Holds just the area, row after row without gaps, so its rows are area.Width() pixels apart and
  // not a pitch apart.
  std::vector<uint32_t> argb(static_cast<size_t>(area.Width()) * area.Height());
  for (int32_t y = 0; y < area.Height(); ++y) {
    const uint8_t* p = s.Row(static_cast<uint32_t>(area.top + y)) + static_cast<size_t>(area.left) * bpp;
    for (int32_t x = 0; x < area.Width(); ++x, p += bpp)
      argb[static_cast<size_t>(y) * area.Width() + x] = DxUnpackPixel(s.Format(), DxReadPixel(p, bpp));
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, area.left, area.top, area.Width(), area.Height(), GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
}

}  // namespace

// [SECTION] Textures

GlTextureSurface::GlTextureSurface(GlDxSystem* system, uint32_t width, uint32_t height, const DxPixelFormat& format,
                                   const DxSurfaceCaps& caps)
    : DxMemorySurface(width, height, format, caps),
      system_(system),
      dirty_(Bounds()),
      has_dirty_(true),
      content_stamp_(system->NextStamp()) {
  // Only the 32-bit formats may give their memory up: their internal formats keep eight bits a
  // channel, while the others may be stored at another precision and come back changed.
  const DxTextureFormat kind = DxTextureFormatOf(format);
  reads_back_exactly_ = kind == DxTextureFormat::kA8R8G8B8 || kind == DxTextureFormat::kX8R8G8B8;
}

GlTextureSurface::~GlTextureSurface() {
  if (texture_) {
    system_->MakeCurrent();
    // Gathered draws may still sample this texture, so they are drawn before its name is deleted.
    system_->FlushDraws();
    glDeleteTextures(1, &texture_);
  }
}

bool GlTextureSurface::Allocate() {
  // Every bind comes through here, so a texture already made must cost nothing.
  if (texture_) return true;
  system_->MakeCurrent();
  OutOfMemory();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  GLint internal_format;
  GLenum format;
  GLenum type;
  GlFormatOf(Format(), system_->Gl().es2_compatibility, &internal_format, &format, &type);
  // One level until a chain is made: with OpenGL's first filter, which reads
  // mipmaps, the driver may set room aside for a whole chain at once.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, internal_format, static_cast<GLsizei>(Width()), static_cast<GLsizei>(Height()), 0,
               format, type, nullptr);
  // -1 equals no OpenGL setting, so the next Bind sets each parameter anew; the min filter was set
  // above and is noted as such.
  std::fill(std::begin(applied_), std::end(applied_), -1);
  applied_[3] = GL_LINEAR;
  // New storage has undefined contents, so the whole memory has to be uploaded, whatever was
  // marked before.
  dirty_ = Bounds();
  has_dirty_ = true;
  if (OutOfMemory()) {
    // The name goes back to 0 so that a later call tries again instead of taking the failed
    // texture for a finished one.
    glDeleteTextures(1, &texture_);
    texture_ = 0;
    return false;
  }
  return true;
}

// No flush is needed to read: gathered draws sample a texture but do not change it.
void GlTextureSurface::BeforeRead(const DxRect&) { TakePixelsBack(); }

void GlTextureSurface::BeforeWrite(const DxRect&) {
  // Drawing gathered with the old pixels comes first.
  system_->FlushDraws();
  TakePixelsBack();
}

void GlTextureSurface::TakePixelsBack() {
  // Memory that is still there is at least as new as the texture, and reading back would overwrite
  // writes not uploaded yet.
  if (HasPixelMemory()) return;
  RetakePixelMemory();
  // From here on UploadDirty leaves the memory in place, which saves a read back at each later
  // lock.
  keeps_pixels_ = true;
  if (!texture_) return;
  system_->MakeCurrent();
  GLint internal_format;
  GLenum format;
  GLenum type;
  GlFormatOf(Format(), system_->Gl().es2_compatibility, &internal_format, &format, &type);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Matches the layout of the memory, so that each row read back starts a whole pitch after the
  // one before.
  glPixelStorei(GL_PACK_ROW_LENGTH, Pitch() / BytesPerPixel());
  glGetTexImage(GL_TEXTURE_2D, 0, format, type, Row(0));
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  if (DxTextureFormatOf(Format()) == DxTextureFormat::kX8R8G8B8) {
    // OpenGL answers an opaque alpha where the memory held a zero byte.
    for (uint32_t y = 0; y < Height(); ++y) {
      // Byte 3 is the top byte of the pixel in little-endian memory: 0xFF102030 becomes
      // 0x00102030.
      uint8_t* row = Row(y);
      for (uint32_t x = 0; x < Width(); ++x) row[x * 4 + 3] = 0;
    }
  }
}

void GlTextureSurface::AfterWrite(const DxRect& area) {
  // An area already uploaded must not be joined in again, so the old rectangle counts only while
  // it is still waiting.
  dirty_ = has_dirty_ ? Union(dirty_, area) : area;
  has_dirty_ = true;
  content_stamp_ = system_->NextStamp();
}

void GlTextureSurface::UploadLoadedPicture() {
  // Uploading early is only worth it when the memory can go afterwards. A texture not made yet,
  // one with nothing new, a format that keeps its memory and one already read back all wait for
  // the bind.
  if (!texture_ || !has_dirty_ || !reads_back_exactly_ || keeps_pixels_) return;
  system_->MakeCurrent();
  glBindTexture(GL_TEXTURE_2D, texture_);
  UploadDirty();
}

void GlTextureSurface::UploadDirty() {
  if (!has_dirty_) return;
  // Needs the texture bound. The upload reads the pixel memory, so the release can only follow it.
  Upload(dirty_);
  has_dirty_ = false;
  if (reads_back_exactly_ && !keeps_pixels_) ReleasePixelMemory();
}

void GlTextureSurface::Upload(const DxRect& area) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  TexSubImage(*this, area, system_->Gl().es2_compatibility);
  // The smaller levels are made from the top one; without this they would go on showing the old
  // picture.
  if (mipmaps_made_) system_->Gl().GenerateMipmap(GL_TEXTURE_2D);
}

bool GlTextureSurface::MakeMipmaps() {
  // Nothing to make counts as success, so callers can pass any texture.
  if (!(Caps().caps & DDSCAPS_MIPMAP)) return true;
  if (!Allocate()) return false;
  system_->MakeCurrent();
  OutOfMemory();
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The chain is computed from the top level, so pending writes must be in it first.
  UploadDirty();
  // Without this mark the chain would be made, yet Bind would go on choosing a filter that does
  // not read it.
  mipmaps_asked_ = true;
  MakeChain();
  return !OutOfMemory();
}

void GlTextureSurface::MakeChain() {
  if (mipmaps_made_) return;
  // Allocate limited the texture to level 0, and OpenGL generates no further than this limit, so
  // it has to be raised before the call. 1000 lies beyond the length of any real chain.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
  system_->Gl().GenerateMipmap(GL_TEXTURE_2D);
  mipmaps_made_ = true;
}

void GlTextureSurface::Bind(uint32_t address_u, uint32_t address_v, uint32_t mag, uint32_t min, uint32_t mip) {
  if (!Allocate()) {
    // Out of memory, the draw gets the shared white texture instead; as texture_ is still 0, the
    // next bind tries to allocate again.
    glBindTexture(GL_TEXTURE_2D, system_->WhiteTexture());
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Comes before the chain is made below, so that the chain starts from the current pixels.
  UploadDirty();
  // Any mode other than wrap and mirror ends up clamped to the edge.
  auto wrap = [](uint32_t a) -> GLint {
    return a == D3DTADDRESS_WRAP ? GL_REPEAT : a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
  };
  // All three are needed: a mipmapped surface, a mip filter asked for, and a draw that has shown
  // the texture smaller. Until then the plain filter below does, and no memory goes to a chain.
  const bool mipmapped = (Caps().caps & DDSCAPS_MIPMAP) && mip != D3DTFP_NONE && mipmaps_asked_;
  if (mipmapped) MakeChain();
  GLint min_filter = min == D3DTFN_POINT ? GL_NEAREST : GL_LINEAR;
  if (mipmapped) {
    // The first half of OpenGL's name filters within a level, the second between levels: linear
    // min with a point mip gives GL_LINEAR_MIPMAP_NEAREST.
    const bool linear_mip = mip == D3DTFP_LINEAR;
    min_filter = min == D3DTFN_POINT ? (linear_mip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                     : (linear_mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  }
  const GLint wanted[5] = {wrap(address_u), wrap(address_v), mag == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR, min_filter,
                           mipmapped};
  const GLenum names[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER};
  // These settings belong to the texture object and last from bind to bind, so only those that
  // differ from applied_ are sent.
  for (int i = 0; i < 4; ++i) {
    if (applied_[i] != wanted[i]) {
      glTexParameteri(GL_TEXTURE_2D, names[i], wanted[i]);
      applied_[i] = wanted[i];
    }
  }
}

// [SECTION] Framebuffers

GlFramebufferSurface::GlFramebufferSurface(GlDxSystem* system, uint32_t width, uint32_t height,
                                           const DxPixelFormat& format, const DxSurfaceCaps& caps, bool front)
    : DxMemorySurface(width, height, format, caps), system_(system), front_(front), picture_(system->NextStamp()) {
  // The framebuffer holds the picture; the memory is only wanted once
  // something reads or writes the buffer through it, which most frames never do.
  ReleasePixelMemory();
}

GlFramebufferSurface::~GlFramebufferSurface() {
  system_->MakeCurrent();
  const GlFunctions& gl = system_->Gl();
  // A name is 0 if its object was not made, so this also cleans up after an Allocate that stopped
  // halfway.
  if (depth_) gl.DeleteRenderbuffers(1, &depth_);
  if (framebuffer_) gl.DeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

DxResult GlFramebufferSurface::Allocate() {
  system_->MakeCurrent();
  const GlFunctions& gl = system_->Gl();
  OutOfMemory();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  GLint internal_format;
  GLenum format;
  GLenum type;
  GlFormatOf(Format(), gl.es2_compatibility, &internal_format, &format, &type);
  // A 32-bit buffer keeps a fourth byte, written by blending as hardware
  // writes it, so that a render target's copy can keep it.
  if (Format().rgb_bit_count == 32) internal_format = GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, internal_format, static_cast<GLsizei>(Width()), static_cast<GLsizei>(Height()), 0,
               format, type, nullptr);
  // OpenGL's default min filter wants mipmaps, and this texture has one level: sampled with the
  // default it would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The failure returns here and below leave the names set; the destructor deletes them.
  if (OutOfMemory()) return DDERR_OUTOFVIDEOMEMORY;
  gl.GenFramebuffers(1, &framebuffer_);
  Attach();
  // Attach has left this framebuffer bound, which the status check and the clear below rely on.
  const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (OutOfMemory()) return DDERR_OUTOFVIDEOMEMORY;
  if (!complete) return DDERR_GENERIC;
  // The scissor limits glClear as well; left on, part of the new buffer would keep undefined
  // contents.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  return DD_OK;
}

// Has to run again whenever texture_ or depth_ changes. A depth_ of 0 detaches the depth buffer.
// The framebuffer stays bound afterwards.
void GlFramebufferSurface::Attach() {
  const GlFunctions& gl = system_->Gl();
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

DxRect GlFramebufferSurface::FromDesktop(const DxRect& r) const {
  if (!front_ || !system_->Window()) return r;
  // With the client area at (100,50), the desktop rectangle {110,70,210,170} becomes
  // {10,20,110,120}. A back buffer's rectangles are its own and pass unchanged.
  const DxRect client = system_->Window()->GetClientRectOnDesktop();
  return DxRect{r.left - client.left, r.top - client.top, r.right - client.left, r.bottom - client.top};
}

// A copy taken for reading is stale once the buffer is drawn on: it goes
// then, so that a run of reads between two frames (a test reading pixel
// after pixel) takes it once, and the frame after a read keeps none.
void GlFramebufferSurface::NoteDrawn() {
  picture_ = system_->NextStamp();
  // While the surface is locked the caller holds a pointer into the memory, so it has to stay.
  if (!IsLocked()) ReleasePixelMemory();
}

void GlFramebufferSurface::Shown() {
  // Does nothing for a back buffer; its picture reaches the window through a copy or a flip.
  if (front_) system_->Present(this, system_->TakeVsyncRequest());
}

void GlFramebufferSurface::TakePixelMemory() {
  if (!HasPixelMemory()) RetakePixelMemory();
}

void GlFramebufferSurface::BeforeRead(const DxRect& area) {
  // Drawing first: it gives up the memory taken before it.
  system_->FlushDraws();
  TakePixelMemory();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const GlFunctions& gl = system_->Gl();
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  GLint internal_format;
  GLenum format;
  GLenum type;
  GlFormatOf(Format(), gl.es2_compatibility, &internal_format, &format, &type);
  // The area lands at its own place in the full-size memory: a pitch of 2048 bytes at 4 bytes a
  // pixel is a row length of 512, and pixels outside the area are left alone.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, Pitch() / BytesPerPixel());
  // Rows are stored top to bottom: row y of the memory is row y of OpenGL's.
  glReadPixels(area.left, area.top, area.Width(), area.Height(), format, type,
               Row(static_cast<uint32_t>(area.top)) + static_cast<size_t>(area.left) * BytesPerPixel());
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void GlFramebufferSurface::BeforeWrite(const DxRect&) {
  // Draws gathered before the write must land before it, or they would later cover the written
  // pixels.
  system_->FlushDraws();
  TakePixelMemory();
}

void GlFramebufferSurface::AfterWrite(const DxRect& area) {
  picture_ = system_->NextStamp();
  // An empty area uploads nothing, but still takes a new stamp and is presented.
  if (area.Width() > 0 && area.Height() > 0) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    TexSubImage(*this, area, system_->Gl().es2_compatibility);
  }
  // The framebuffer has the picture now; a write is rare (a render target
  // copied in at its start), and the buffer-sized copy would stay for good.
  ReleasePixelMemory();
  // Comes last, once the texture holds the written pixels.
  Shown();
}

DxResult GlFramebufferSurface::Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) {
  // A null rectangle means the whole surface and needs no shift.
  if (!rect || !front_) return DxMemorySurface::Lock(rect, desc, flags);
  const DxRect r = FromDesktop(*rect);
  return DxMemorySurface::Lock(&r, desc, flags);
}

DxResult GlFramebufferSurface::Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
                                   const DxBltFx* fx) {
  // From here on d is in the buffer's own coordinates, whichever path below uses it.
  const DxRect d = dest ? FromDesktop(*dest) : Bounds();
  if (!Contains(d)) return DDERR_INVALIDRECT;
  if (IsLocked()) return DDERR_SURFACEBUSY;
  const GlFunctions& gl = system_->Gl();
  if (flags & DDBLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    if (d.Width() == 0 || d.Height() == 0) return DD_OK;
    system_->FlushDraws();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Each channel at its own width, so that the buffer stores the fill's
    // bits exactly; a 32-bit buffer's fourth byte takes the fill's.
    const DxPixelFormat& f = Format();
    // With red mask 0xF800 there are 5 bits at shift 11: a fill of 0x8000 gives 16 / 31, which a
    // five-bit channel stores as 16 again. A mask of 0 gives 0 and avoids dividing by zero.
    auto level = [&](uint32_t mask) {
      const int bits = DxMaskBits(mask);
      return bits ? static_cast<float>((fx->fill_color & mask) >> DxMaskShift(mask)) / ((1u << bits) - 1) : 0.0f;
    };
    const float alpha = f.rgb_bit_count == 32 ? (fx->fill_color >> 24) / 255.0f : level(f.a_mask);
    glEnable(GL_SCISSOR_TEST);
    // glClear would fill the whole buffer; the scissor holds it to the rectangle.
    glScissor(d.left, d.top, d.Width(), d.Height());
    // glClear obeys the colour mask too, and an earlier draw may have left a channel masked.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(level(f.r_mask), level(f.g_mask), level(f.b_mask), alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    NoteDrawn();
    Shown();
    return DD_OK;
  }
  auto* other = dynamic_cast<GlFramebufferSurface*>(source);
  // Sources that are not framebuffers go through memory and the hooks above. So does a copy within
  // one buffer, as OpenGL leaves a blit between overlapping areas undefined. The base method is
  // called with d, already shifted, so the shift happens once.
  if (!other || other == this) {
    const DxResult r = DxMemorySurface::Blt(&d, source, source_rect, flags, fx);
    return r;
  }
  const DxRect s = source_rect ? *source_rect : other->Bounds();
  if (!other->Contains(s)) return DDERR_INVALIDRECT;
  // Pixels written under a lock are not in the source's texture until it is unlocked.
  if (other->IsLocked()) return DDERR_SURFACEBUSY;
  if (d.Width() == 0 || d.Height() == 0) return DD_OK;
  const bool whole = d == Bounds() && s == other->Bounds();
  // The order of the tests matters: FinishFrame runs for each non-empty copy to the front buffer,
  // partial ones too. The copy and the present are left out only if the whole buffer is copied,
  // both stamps agree and the window still shows that picture.
  if (front_ && system_->FinishFrame(other) && whole && picture_ == other->picture_ &&
      system_->StillShows(picture_))
    return DD_OK;
  // Draws still waiting for the source must be in it before it is copied.
  system_->FlushDraws();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, other->framebuffer_);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  // The scissor would clip the blit as well.
  glDisable(GL_SCISSOR_TEST);
  // Copies of equal size take the nearest filter and keep each pixel exact; only a change of size
  // is smoothed.
  const bool stretch = s.Width() != d.Width() || s.Height() != d.Height();
  gl.BlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                     stretch ? GL_LINEAR : GL_NEAREST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Gives a new stamp first, which a whole copy then replaces with the source's. If the back
  // buffer has stamp 42, the front gets 42, and copying it again undrawn finds them equal.
  NoteDrawn();
  // A whole copy shows the source's picture, as every copy of it would.
  if (whole) picture_ = other->picture_;
  Shown();
  return DD_OK;
}

DxResult GlFramebufferSurface::Flip(IDxSurface*, uint32_t) {
  // Takes the first attached framebuffer of the same size; the override and the flags play no
  // part.
  for (const auto& a : Attached()) {
    auto* back = dynamic_cast<GlFramebufferSurface*>(a.get());
    if (!back || back->Width() != Width() || back->Height() != Height()) continue;
    // If the finished frame need not be shown again and the window still has this picture, nothing
    // is swapped or presented.
    if (system_->FinishFrame(back) && system_->StillShows(picture_)) return DD_OK;
    // The colour textures change places; each framebuffer keeps its depth.
    std::swap(texture_, back->texture_);
    // The stamp describes the texture's contents, so it moves along with the texture.
    std::swap(picture_, back->picture_);
    // Both framebuffers still point at their old textures; without attaching again, each would
    // draw into the other's picture.
    Attach();
    back->Attach();
    system_->Present(this, true);
    return DD_OK;
  }
  return DDERR_INVALIDOBJECT;
}

DxResult GlFramebufferSurface::AddAttachedSurface(const std::shared_ptr<IDxSurface>& surface) {
  DxResult r = DxMemorySurface::AddAttachedSurface(surface);
  auto* memory = dynamic_cast<DxMemorySurface*>(surface.get());
  // The base method has done the attaching. Only a first depth surface needs more; for a failure,
  // another kind of surface or a second depth buffer its answer stands.
  if (DxFailed(r) || !memory || !(memory->Caps().caps & DDSCAPS_ZBUFFER) || depth_) return r;
  system_->MakeCurrent();
  const GlFunctions& gl = system_->Gl();
  OutOfMemory();
  gl.GenRenderbuffers(1, &depth_);
  gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  // The storage takes the framebuffer's size, not that of the attached surface, which
  // CreateSurface makes 1x1. From 24 bits up it is 24 deep, below that 16.
  gl.RenderbufferStorage(GL_RENDERBUFFER,
                         memory->Format().rgb_bit_count >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                         static_cast<GLsizei>(Width()), static_cast<GLsizei>(Height()));
  if (OutOfMemory()) {
    gl.DeleteRenderbuffers(1, &depth_);
    depth_ = 0;
    // Undoes the attachment made above, so that a failed call leaves no depth surface listed
    // without storage behind it.
    DxMemorySurface::DeleteAttachedSurface(surface.get());
    return DDERR_OUTOFVIDEOMEMORY;
  }
  Attach();
  return DD_OK;
}

DxResult GlFramebufferSurface::DeleteAttachedSurface(IDxSurface* surface) {
  DxResult r = DxMemorySurface::DeleteAttachedSurface(surface);
  auto* memory = dynamic_cast<DxMemorySurface*>(surface);
  if (DxSucceeded(r) && memory && (memory->Caps().caps & DDSCAPS_ZBUFFER) && depth_) {
    system_->MakeCurrent();
    // Gathered draws may still test against this depth buffer, so they are drawn while it exists.
    system_->FlushDraws();
    system_->Gl().DeleteRenderbuffers(1, &depth_);
    depth_ = 0;
    // With depth_ now 0 this detaches the deleted buffer from the framebuffer.
    Attach();
  }
  return r;
}
