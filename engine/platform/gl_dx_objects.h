#pragma once
// The OpenGL implementation's objects behind the display interface: the two
// kinds of surfaces, the 3D device with its draw batching, DirectDraw and
// Direct3D. Only the gl_*.cpp files of this folder include it.
#include <memory>
#include <vector>

#include "engine/platform/dx_memory_surface.h"
#include "engine/platform/gl_frame_repeats.h"
#include "engine/platform/gl_dx_system.h"
#include "engine/platform/gl_functions.h"

// How a surface format is handed to OpenGL; false for formats OpenGL cannot
// take as they are (their pixels go through 0xAARRGGBB).
bool GlFormatOf(const DxPixelFormat& format, bool es2, GLint* internal_format, GLenum* pixel_format,
                GLenum* pixel_type);

// A texture or offscreen surface: the pixels in memory are the truth until
// the device binds it (or a picture is loaded into it whole) and brings the
// OpenGL texture up to date. A 32-bit texture then gives its memory up
// (most pictures are drawn and never read) and reads the texture back the
// first time it is locked or copied again; from then on it keeps its
// memory, as something reads or changes it.
// A mipmapped texture makes its chain the first time a draw shows it
// smaller than its texels (a picture drawn at its size never samples it).
class GlTextureSurface : public DxMemorySurface {
 public:
  GlTextureSurface(GlDxSystem* system, uint32_t width, uint32_t height, const DxPixelFormat& format,
                   const DxSurfaceCaps& caps);
  ~GlTextureSurface() override;
  // Binds to texture unit 0 with the sampler state given (D3DTADDRESS_*,
  // D3DTFG_*, D3DTFN_*, D3DTFP_*), uploading what changed.
  void Bind(uint32_t address_u, uint32_t address_v, uint32_t mag, uint32_t min, uint32_t mip);
  // Makes the OpenGL texture now; false when OpenGL is out of memory.
  bool Allocate();
  // A mipmapped texture whose chain is not asked for yet.
  bool MipmapsUnasked() const { return (Caps().caps & DDSCAPS_MIPMAP) && !mipmaps_asked_; }
  // A draw shows the texture smaller than its texels: the next bind makes
  // the chain.
  void AskMipmaps() { mipmaps_asked_ = true; }
  // A mipmapped texture makes its chain now (one to be drawn smaller soon
  // makes it ahead of that draw); false when OpenGL is out of memory.
  bool MakeMipmaps();
  bool MipmapsMade() const { return mipmaps_made_; }
  // A picture loaded whole: OpenGL takes it now and the memory copy goes.
  // OpenGL holds the texture's storage from its making, so a copy kept until
  // the first draw held every picture loaded ahead of its use twice.
  void UploadLoadedPicture();
  // What the texture holds: a new stamp at each write.
  uint64_t ContentStamp() const { return content_stamp_; }

 protected:
  void BeforeRead(const DxRect& area) override;
  void BeforeWrite(const DxRect& area) override;
  void AfterWrite(const DxRect& area) override;

 private:
  void Upload(const DxRect& area);
  // The bound texture takes what was written since its last upload; the
  // memory copy then goes unless something reads it back.
  void UploadDirty();
  // The bound texture takes its chain, once.
  void MakeChain();
  // The memory again, read back from the texture, kept from now on.
  void TakePixelsBack();
  GlDxSystem* system_;
  GLuint texture_ = 0;
  DxRect dirty_;
  bool has_dirty_ = false;
  // The texture reads back exactly what the memory held.
  bool reads_back_exactly_ = false;
  bool keeps_pixels_ = false;
  bool mipmaps_asked_ = false;
  bool mipmaps_made_ = false;
  uint64_t content_stamp_;
  GLint applied_[5] = {-1, -1, -1, -1, -1};  // wrap s, wrap t, mag, min, mipmapped
};

// The back buffer or the front buffer: a framebuffer object whose colour
// texture is the truth; the memory, made at the first read or write through
// it, is filled from it when the surface is read. Writes to the front buffer
// are shown at once.
class GlFramebufferSurface : public DxMemorySurface {
 public:
  GlFramebufferSurface(GlDxSystem* system, uint32_t width, uint32_t height, const DxPixelFormat& format,
                       const DxSurfaceCaps& caps, bool front);
  ~GlFramebufferSurface() override;
  // Makes the framebuffer; DDERR_OUTOFVIDEOMEMORY or DDERR_GENERIC on failure.
  DxResult Allocate();

  DxResult Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) override;
  DxResult Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
               const DxBltFx* fx) override;
  DxResult Flip(IDxSurface* target_override, uint32_t flags) override;
  DxResult AddAttachedSurface(const std::shared_ptr<IDxSurface>& surface) override;
  DxResult DeleteAttachedSurface(IDxSurface* surface) override;

  GLuint Framebuffer() const { return framebuffer_; }
  GLuint Texture() const { return texture_; }
  bool HasDepth() const { return depth_ != 0; }
  bool IsFront() const { return front_; }
  // What the buffer holds: a new stamp at each write, the source's when it
  // is copied whole from another buffer.
  uint64_t Picture() const { return picture_; }
  // The device drew into it.
  void NoteDrawn();

 protected:
  void BeforeRead(const DxRect& area) override;
  void BeforeWrite(const DxRect& area) override;
  void AfterWrite(const DxRect& area) override;

 private:
  // The front buffer takes desktop coordinates, as a primary surface does.
  DxRect FromDesktop(const DxRect& r) const;
  // The memory, made (zeroed) when the buffer is read or written through it
  // and given up after a write, or when the buffer is next drawn on.
  void TakePixelMemory();
  void Attach();
  void Shown();
  GlDxSystem* system_;
  bool front_;
  uint64_t picture_;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint depth_ = 0;
};

class GlDevice : public IDxDevice {
 public:
  GlDevice(GlDxSystem* system, std::shared_ptr<GlFramebufferSurface> target, DxDeviceDesc desc);
  ~GlDevice() override;

  DxResult GetCaps(DxDeviceDesc* desc) override;
  DxResult BeginScene() override;
  DxResult EndScene() override;
  DxResult Clear(uint32_t rect_count, const DxRect* rects, uint32_t flags, uint32_t color, float z,
                 uint32_t stencil) override;
  DxResult SetViewport(const DxViewport& viewport) override;
  DxResult GetViewport(DxViewport* viewport) override;
  DxResult SetTransform(DxTransformState state, const DxMatrix& matrix) override;
  DxResult GetTransform(DxTransformState state, DxMatrix* matrix) override;
  DxResult SetRenderState(DxRenderState state, uint32_t value) override;
  DxResult GetRenderState(DxRenderState state, uint32_t* value) override;
  DxResult SetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t value) override;
  DxResult GetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t* value) override;
  DxResult SetTexture(uint32_t stage, const std::shared_ptr<IDxSurface>& texture) override;
  DxResult SetMaterial(const DxMaterial& material) override;
  DxResult GetRenderTarget(std::shared_ptr<IDxSurface>* out) override;
  DxResult EnumTextureFormats(const std::function<bool(const DxPixelFormat&)>& callback) override;
  DxResult DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t flags) override;
  DxResult DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                                const uint16_t* indices, uint32_t index_count, uint32_t flags) override;

  // Keeps the gathered vertices with the state they were gathered under.
  void Flush();
  // Draws what was kept, in order, and hands it back. Every draw sets the
  // whole state again: surfaces and the present change OpenGL's state
  // between them, and they are few.
  std::vector<GlRecordedDraw> Realize();
  // The frame's draws and clears not drawn yet.
  const std::vector<GlRecordedDraw>& Pending() const { return pending_; }
  // The draws go undrawn. A texture they alone held goes with them, and
  // flushes from its destructor: the list is emptied first.
  void DropPending() {
    std::vector<GlRecordedDraw> dropped;
    dropped.swap(pending_);
  }
  GlFramebufferSurface* Target() const { return target_.get(); }

 private:
  void Changing() {
    if (!indices_.empty()) Flush();
  }
  void Append(uint32_t type, uint32_t fvf, const uint8_t* vertices, uint32_t count);
  void Draw(const GlRecordedDraw& draw);
  void DrawClear(const GlRecordedDraw& clear);
  void Apply(const GlDrawState& state, uint32_t fvf, IDxSurface* texture);
  void ApplyTextureStage(const GlDrawState& state, IDxSurface* texture);

  GlDxSystem* system_;
  std::shared_ptr<GlFramebufferSurface> target_;
  DxDeviceDesc desc_;
  GlDrawState state_;
  std::shared_ptr<IDxSurface> texture_;
  std::vector<GlRecordedDraw> pending_;
  bool in_scene_ = false;
  // The gathered draws: one primitive class, one vertex format.
  GLenum mode_ = GL_TRIANGLES;
  uint32_t fvf_ = 0;
  std::vector<uint8_t> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<uint8_t> scratch_;
};

class GlDirect3D : public IDxDirect3D {
 public:
  explicit GlDirect3D(GlDxSystem* system) : system_(system) {}
  DxResult EnumDevices(const std::function<bool(const DxDeviceDesc&)>& callback) override;
  DxResult EnumZBufferFormats(const DxGuid& device, const std::function<bool(const DxPixelFormat&)>& callback) override;
  DxResult CreateDevice(const DxGuid& device, const std::shared_ptr<IDxSurface>& target,
                        std::shared_ptr<IDxDevice>* out) override;
  DxResult EvictManagedTextures() override { return DD_OK; }
  static DxDeviceDesc Describe();

 private:
  GlDxSystem* system_;
};

class GlDirectDraw : public IDxDirectDraw {
 public:
  explicit GlDirectDraw(GlDxSystem* system) : system_(system) {}
  DxResult SetCooperativeLevel(IDxWindow* window, uint32_t flags) override;
  DxResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bit_count) override;
  DxResult RestoreDisplayMode() override;
  DxResult EnumDisplayModes(const DxSurfaceDesc* filter,
                            const std::function<bool(const DxSurfaceDesc&)>& callback) override;
  DxResult GetDisplayMode(DxSurfaceDesc* mode) override;
  DxResult GetMonitorFrequency(uint32_t* hertz) override;
  DxResult GetCaps(DxDDCaps* caps) override;
  DxResult GetDeviceIdentifier(DxDeviceIdentifier* identifier) override;
  DxResult WaitForVerticalBlank(uint32_t flags) override;
  DxResult FlipToGDISurface() override { return DD_OK; }
  DxResult CreateClipper(std::shared_ptr<IDxClipper>* out) override;
  DxResult CreateSurface(const DxSurfaceDesc& desc, std::shared_ptr<IDxSurface>* out) override;
  DxResult TestCooperativeLevel() override { return DD_OK; }
  DxResult RestoreAllSurfaces() override { return DD_OK; }
  DxResult QueryDirect3D(std::shared_ptr<IDxDirect3D>* out) override;

 private:
  DxPixelFormat DisplayFormat() const;
  GlDxSystem* system_;
  uint32_t cooperative_level_ = 0;
  uint32_t mode_width_ = 0;
  uint32_t mode_height_ = 0;
  uint32_t mode_bits_ = 0;
};
