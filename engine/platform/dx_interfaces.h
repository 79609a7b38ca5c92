#pragma once
// The display interface: the DirectDraw 7 / Direct3D 7 / texture-library
// calls the display back end (engine/render) makes, as this project's own
// interfaces. Two implementations exist: OpenGL through SDL2
// (gl_dx_system.h) and a scripted fake for the tests (fake_dx_system.h).
//
// Objects are shared pointers where DirectX counts references; releasing
// is dropping the pointer. Results are DxResult codes (dx_result.h).
// Every call is made on the main thread, except that surfaces may be locked
// and blitted from another thread while the caller holds its own lock.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/dx_result.h"
#include "engine/platform/dx_types.h"

class IDxWindow;

class IDxSurface {
 public:
  virtual ~IDxSurface() = default;
  virtual DxResult GetSurfaceDesc(DxSurfaceDesc* desc) = 0;
  // desc->surface points at the rectangle's first pixel (the whole surface
  // without one); desc->pitch is the row stride in bytes. Rows run top to
  // bottom whatever the back end stores.
  virtual DxResult Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) = 0;
  virtual DxResult Unlock(const DxRect* rect) = 0;
  // A copy (stretched when the rectangles differ in size) or, with
  // DDBLT_COLORFILL, a fill with fx->fill_color in this surface's format.
  virtual DxResult Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
                       const DxBltFx* fx) = 0;
  virtual DxResult BltFast(uint32_t x, uint32_t y, IDxSurface* source, const DxRect* source_rect,
                           uint32_t flags) = 0;
  virtual DxResult Flip(IDxSurface* target_override, uint32_t flags) = 0;
  virtual DxResult GetAttachedSurface(const DxSurfaceCaps& caps, std::shared_ptr<IDxSurface>* out) = 0;
  virtual DxResult AddAttachedSurface(const std::shared_ptr<IDxSurface>& surface) = 0;
  virtual DxResult DeleteAttachedSurface(IDxSurface* surface) = 0;
  virtual DxResult IsLost() = 0;
  virtual DxResult Restore() = 0;
  virtual DxResult GetFlipStatus(uint32_t flags) = 0;
  virtual DxResult GetBltStatus(uint32_t flags) = 0;
};

class IDxClipper {
 public:
  virtual ~IDxClipper() = default;
  virtual DxResult SetWindow(IDxWindow* window) = 0;
  virtual DxResult AttachTo(IDxSurface* surface) = 0;  // SetClipper of the surface
};

class IDxDevice {
 public:
  virtual ~IDxDevice() = default;
  virtual DxResult GetCaps(DxDeviceDesc* desc) = 0;
  virtual DxResult BeginScene() = 0;
  virtual DxResult EndScene() = 0;
  virtual DxResult Clear(uint32_t rect_count, const DxRect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t stencil) = 0;
  virtual DxResult SetViewport(const DxViewport& viewport) = 0;
  virtual DxResult GetViewport(DxViewport* viewport) = 0;
  virtual DxResult SetTransform(DxTransformState state, const DxMatrix& matrix) = 0;
  virtual DxResult GetTransform(DxTransformState state, DxMatrix* matrix) = 0;
  virtual DxResult SetRenderState(DxRenderState state, uint32_t value) = 0;
  virtual DxResult GetRenderState(DxRenderState state, uint32_t* value) = 0;
  virtual DxResult SetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t value) = 0;
  virtual DxResult GetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t* value) = 0;
  virtual DxResult SetTexture(uint32_t stage, const std::shared_ptr<IDxSurface>& texture) = 0;
  virtual DxResult SetMaterial(const DxMaterial& material) = 0;
  virtual DxResult GetRenderTarget(std::shared_ptr<IDxSurface>* out) = 0;
  // The callback answers whether to go on.
  virtual DxResult EnumTextureFormats(const std::function<bool(const DxPixelFormat&)>& callback) = 0;
  // Vertices of the format (D3DFVF_*), 32 bytes each.
  virtual DxResult DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t count,
                                 uint32_t flags) = 0;
  virtual DxResult DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                                        const uint16_t* indices, uint32_t index_count, uint32_t flags) = 0;
};

class IDxDirect3D {
 public:
  virtual ~IDxDirect3D() = default;
  virtual DxResult EnumDevices(const std::function<bool(const DxDeviceDesc&)>& callback) = 0;
  virtual DxResult EnumZBufferFormats(const DxGuid& device, const std::function<bool(const DxPixelFormat&)>& callback) = 0;
  virtual DxResult CreateDevice(const DxGuid& device, const std::shared_ptr<IDxSurface>& target,
                                std::shared_ptr<IDxDevice>* out) = 0;
  virtual DxResult EvictManagedTextures() = 0;
};

class IDxDirectDraw {
 public:
  virtual ~IDxDirectDraw() = default;
  virtual DxResult SetCooperativeLevel(IDxWindow* window, uint32_t flags) = 0;
  virtual DxResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bit_count) = 0;
  virtual DxResult RestoreDisplayMode() = 0;
  // The modes matching the filter's width and height (when its flags name
  // them); the callback answers whether to go on.
  virtual DxResult EnumDisplayModes(const DxSurfaceDesc* filter,
                                    const std::function<bool(const DxSurfaceDesc&)>& callback) = 0;
  virtual DxResult GetDisplayMode(DxSurfaceDesc* mode) = 0;
  virtual DxResult GetMonitorFrequency(uint32_t* hertz) = 0;
  virtual DxResult GetCaps(DxDDCaps* caps) = 0;
  virtual DxResult GetDeviceIdentifier(DxDeviceIdentifier* identifier) = 0;
  virtual DxResult WaitForVerticalBlank(uint32_t flags) = 0;
  virtual DxResult FlipToGDISurface() = 0;
  virtual DxResult CreateClipper(std::shared_ptr<IDxClipper>* out) = 0;
  virtual DxResult CreateSurface(const DxSurfaceDesc& desc, std::shared_ptr<IDxSurface>* out) = 0;
  virtual DxResult TestCooperativeLevel() = 0;
  virtual DxResult RestoreAllSurfaces() = 0;
  // QueryInterface for the Direct3D object.
  virtual DxResult QueryDirect3D(std::shared_ptr<IDxDirect3D>* out) = 0;
};

// The game window as the display sees it: the few window-system calls the
// display back end makes around DirectDraw (desktop facts, frame sizes,
// placement, the system cursor, message boxes).
class IDxWindow {
 public:
  virtual ~IDxWindow() = default;
  virtual DxDesktopInfo GetDesktopInfo() = 0;
  // What a framed window adds to its client width and height.
  virtual void GetFrameSize(int32_t* extra_width, int32_t* extra_height) = 0;
  virtual DxRect GetWindowRect() = 0;           // on the desktop
  virtual DxRect GetClientRectOnDesktop() = 0;  // the drawing area
  // Full screen over the whole monitor, or a decorated window of a fixed
  // size whose client area is the given size, kept on the desktop.
  virtual void SetFullScreen(bool full_screen) = 0;
  virtual void SetWindowedClientSize(int32_t width, int32_t height) = 0;
  // Centres the window on its monitor unless it is larger than the monitor.
  virtual void CentreOnMonitor() = 0;
  virtual void Show() = 0;
  virtual void Activate() = 0;
  // The pointer on the desktop; false when it cannot be read.
  virtual bool GetCursorPos(int32_t* x, int32_t* y) = 0;
  // Where the back buffer is shown inside the client area (scaled with its
  // aspect kept): mouse positions map back to back-buffer pixels through it.
  virtual DxRect GetPresentRect() = 0;
  // Makes a cursor from 0xAARRGGBB pixels (rows top to bottom) and shows it;
  // false when the system cannot make one.
  virtual bool SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hot_x,
                              int32_t hot_y) = 0;
  // Shows the last cursor made, or hides the pointer (while the display
  // draws its own).
  virtual void ShowSystemCursor(bool show) = 0;
  virtual void ShowMessageBox(const char* title, const char* text, DxMessageBoxIcon icon, bool owned) = 0;
};

// The entry points of the libraries: device enumeration, DirectDraw
// creation and the texture library.
class IDxSystem {
 public:
  virtual ~IDxSystem() = default;
  // The window the system draws into.
  virtual IDxWindow* GetWindow() = 0;
  // The display devices (a null guid is the default one); the callback
  // answers whether to go on.
  virtual DxResult DirectDrawEnumerateEx(
      const std::function<bool(const DxGuid* guid, const char* description, const char* name)>& callback,
      uint32_t flags) = 0;
  virtual DxResult DirectDrawCreateEx(const DxGuid* guid, std::shared_ptr<IDxDirectDraw>* out) = 0;
  virtual DxResult D3DXInitialize() = 0;
  virtual DxResult D3DXUninitialize() = 0;
  // Sizes and format in and out: the library may enlarge the size and pick
  // another format. mip_count in: 0 for a full chain; out: the levels made.
  virtual DxResult D3DXCreateTexture(IDxDevice* device, uint32_t* flags, uint32_t* width, uint32_t* height,
                                     DxTextureFormat* format, uint32_t* mip_count,
                                     std::shared_ptr<IDxSurface>* out) = 0;
  // Uploads 32-bit or other pixels into a texture made by the library.
  virtual DxResult D3DXLoadTextureFromMemory(IDxDevice* device, IDxSurface* texture, uint32_t mip_level,
                                             const void* data, DxTextureFormat format, uint32_t pitch,
                                             const DxRect* dest, uint32_t filter) = 0;
  // Makes a mipmapped texture's lower levels now, from its first level, where
  // the back end would make them only once a draw shows the texture smaller.
  virtual DxResult D3DXMakeMipmaps(IDxSurface* texture) = 0;
};
