// The OpenGL implementation's DirectDraw and Direct3D objects: one display
// device (every OpenGL context counts as a hardware rasteriser), display
// modes of any size at 16 and 32 bits shown over the desktop, surfaces.
#include <algorithm>
#include <cstring>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_objects.h"
#include "engine/platform/sdl_dx_window.h"

namespace {

// Answers the display interface's setup calls on top of one OpenGL system object. GlDirectDraw
// records the cooperative level and the mode, and both GetDisplayMode and CreateSurface work out
// sizes and formats from them. The primary surface takes its size when it is made, so the level
// and the mode have to be set before CreateSurface. QueryDirect3D hands out the object whose
// CreateDevice then draws into a framebuffer surface made here. Methods that call OpenGL make the
// context current first.
class GlClipper : public IDxClipper {
 public:
  DxResult SetWindow(IDxWindow*) override { return DD_OK; }
  DxResult AttachTo(IDxSurface*) override { return DD_OK; }
};

// Anything but 16 becomes the 32-bit format without alpha; SetDisplayMode lets through only 16 and
// 32.
DxPixelFormat FormatForBits(uint32_t bits) {
  return DxFormatFor(bits == 16 ? DxTextureFormat::kR5G6B5 : DxTextureFormat::kX8R8G8B8);
}

// glGetString answers null when it fails; the empty string keeps the version parsing in
// GetDeviceIdentifier from reading a null pointer.
const char* GlText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

// [SECTION] Direct3D

DxDeviceDesc GlDirect3D::Describe() {
  // Static, so it cannot make the context current itself: callers do that before the texture size
  // is asked for.
  DxDeviceDesc d;
  d.description = "OpenGL";
  d.name = "OpenGL device";
  // CreateDevice compares against this value, so it must stay the same between enumeration and
  // creation.
  d.device_guid = DxGuid{{0x4F70656E, 0x474C2031, 0x2E322031, 0x44657669}};
  d.dev_caps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  d.tri_shade_caps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB;
  d.render_bit_depth = DDBD_16 | DDBD_32;
  d.z_buffer_bit_depth = DDBD_16 | DDBD_24;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // A failed query leaves size at 0, and the max keeps a negative answer from turning into a huge
  // unsigned width.
  d.max_texture_width = d.max_texture_height = static_cast<uint32_t>(std::max(0, size));
  d.max_texture_aspect_ratio = d.max_texture_width;
  return d;
}

DxResult GlDirect3D::EnumDevices(const std::function<bool(const DxDeviceDesc&)>& callback) {
  system_->MakeCurrent();
  // With one device to offer there is nothing to stop, so the callback's answer is not looked at.
  callback(Describe());
  return DD_OK;
}

DxResult GlDirect3D::EnumZBufferFormats(const DxGuid&, const std::function<bool(const DxPixelFormat&)>& callback) {
  // The deeper format is offered first; 16 bits follows only if the callback returns true to go
  // on.
  if (callback(DxPixelFormat{DDPF_ZBUFFER, 24, 0, 0, 0, 0})) callback(DxPixelFormat{DDPF_ZBUFFER, 16, 0, 0, 0, 0});
  return DD_OK;
}

DxResult GlDirect3D::CreateDevice(const DxGuid& device, const std::shared_ptr<IDxSurface>& target,
                                  std::shared_ptr<IDxDevice>* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  system_->MakeCurrent();
  const DxDeviceDesc desc = Describe();
  if (!(device == desc.device_guid)) return DDERR_INVALIDPARAMS;
  // The device needs a framebuffer object to draw into. A texture, a plain memory surface or a
  // null target gives a null cast and is refused.
  auto framebuffer = std::dynamic_pointer_cast<GlFramebufferSurface>(target);
  if (!framebuffer) return D3DERR_SURFACENOTINVIDMEM;
  *out = std::make_shared<GlDevice>(system_, framebuffer, desc);
  return DD_OK;
}

// [SECTION] DirectDraw

DxPixelFormat GlDirectDraw::DisplayFormat() const {
  // A mode counts only in full screen: 16 bits asked for in a window still gives the 32-bit
  // format.
  const bool exclusive = (cooperative_level_ & DDSCL_FULLSCREEN) && mode_bits_ != 0;
  return FormatForBits(exclusive ? mode_bits_ : 32);
}

DxResult GlDirectDraw::SetCooperativeLevel(IDxWindow* window, uint32_t flags) {
  // The flags replace the old ones whole. A later call without DDSCL_FULLSCREEN makes a stored
  // mode count for nothing, though its numbers stay.
  cooperative_level_ = flags;
  // The precision flag asks for nothing here.
  if ((flags & DDSCL_FULLSCREEN) && window) window->SetFullScreen(true);
  return DD_OK;
}

DxResult GlDirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bit_count) {
  // Both checks come before the first store, so a refused mode leaves the previous one in force.
  if (bit_count != 16 && bit_count != 32) return DDERR_INVALIDMODE;
  if (width == 0 || height == 0) return DDERR_INVALIDPARAMS;
  mode_width_ = width;
  mode_height_ = height;
  mode_bits_ = bit_count;
  return DD_OK;
}

DxResult GlDirectDraw::RestoreDisplayMode() {
  // Zero bits alone mean that no mode is set; the width and height left behind are used only
  // together with non-zero bits.
  mode_bits_ = 0;
  return DD_OK;
}

DxResult GlDirectDraw::EnumDisplayModes(const DxSurfaceDesc* filter,
                                        const std::function<bool(const DxSurfaceDesc&)>& callback) {
  const DxDesktopInfo desktop = system_->Window()->GetDesktopInfo();
  // The filter counts only when it gives both width and height. A filter of 800x600 yields 800x600
  // at 16 and then at 32 bits; without one, both modes have the desktop's size.
  const bool sized = filter && (filter->flags & DDSD_WIDTH) && (filter->flags & DDSD_HEIGHT);
  // Any size can be shown scaled over the desktop.
  for (uint32_t bits : {16u, 32u}) {
    DxSurfaceDesc mode;
    mode.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    mode.width = sized ? filter->width : static_cast<uint32_t>(desktop.width);
    mode.height = sized ? filter->height : static_cast<uint32_t>(desktop.height);
    mode.format = FormatForBits(bits);
    mode.refresh_rate = desktop.refresh_rate;
    if (!callback(mode)) break;
  }
  return DD_OK;
}

DxResult GlDirectDraw::GetDisplayMode(DxSurfaceDesc* mode) {
  if (!mode) return DDERR_INVALIDPARAMS;
  const DxDesktopInfo desktop = system_->Window()->GetDesktopInfo();
  const bool exclusive = (cooperative_level_ & DDSCL_FULLSCREEN) && mode_bits_ != 0;
  *mode = DxSurfaceDesc{};
  mode->flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  mode->width = exclusive ? mode_width_ : static_cast<uint32_t>(desktop.width);
  mode->height = exclusive ? mode_height_ : static_cast<uint32_t>(desktop.height);
  mode->format = DisplayFormat();
  // Rows are reported without padding: 800 pixels at 16 bits give 800 * 2 = 1600 bytes.
  mode->pitch = static_cast<int32_t>(mode->width) * DxBytesPerPixel(mode->format);
  mode->refresh_rate = desktop.refresh_rate;
  return DD_OK;
}

DxResult GlDirectDraw::GetMonitorFrequency(uint32_t* hertz) {
  if (!hertz) return DDERR_INVALIDPARAMS;
  *hertz = system_->Window()->GetDesktopInfo().refresh_rate;
  return DD_OK;
}

DxResult GlDirectDraw::GetCaps(DxDDCaps* caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  // OpenGL does not tell its memory; any context has far more than the
  // 16 MB below which the display would drop to 16 bits.
  caps->caps = 0;
  caps->color_key_caps = DDCKEYCAPS_SRCBLT;
  // 256u << 20 is 268,435,456 bytes. Total and free are the same fixed figure; surfaces already
  // made are not taken off.
  caps->video_memory_total = 256u << 20;
  caps->video_memory_free = 256u << 20;
  return DD_OK;
}

DxResult GlDirectDraw::GetDeviceIdentifier(DxDeviceIdentifier* identifier) {
  if (!identifier) return DDERR_INVALIDPARAMS;
  system_->MakeCurrent();
  *identifier = DxDeviceIdentifier{};
  identifier->driver = GlText(GL_VENDOR);
  identifier->description = GlText(GL_RENDERER);
  const char* version = GlText(GL_VERSION);
  int major = 0, minor = 0;
  // "4.6.0" gives major 4 and minor 6, stored as 4 << 16 | 6 = 0x00040006. A text that does not
  // start with two numbers leaves the version as the cleared identifier has it.
  if (std::sscanf(version, "%d.%d", &major, &minor) == 2) {
    identifier->driver_version_high = static_cast<uint32_t>(major) << 16 | static_cast<uint32_t>(minor);
  }
  return DD_OK;
}

// Returns at once instead of blocking. The request is taken up when a write, fill or copy to the
// front buffer presents it; a flip asks for the wait in any case.
DxResult GlDirectDraw::WaitForVerticalBlank(uint32_t) {
  system_->RequestVsync();  // the next present waits for it
  return DD_OK;
}

DxResult GlDirectDraw::CreateClipper(std::shared_ptr<IDxClipper>* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = std::make_shared<GlClipper>();
  return DD_OK;
}

DxResult GlDirectDraw::CreateSurface(const DxSurfaceDesc& desc, std::shared_ptr<IDxSurface>* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  system_->MakeCurrent();
  // The caps choose the kind of surface, tested in this order: primary, depth buffer, render
  // target, and a texture for whatever is left.
  const uint32_t caps = desc.caps.caps;
  // Antialiasing hints are refused; the display then tries without them.
  if (desc.caps.caps2 & DDSCAPS2_HINTANTIALIASING) return DDERR_INVALIDCAPS;
  const DxPixelFormat display = DisplayFormat();
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    uint32_t w = mode_width_;
    uint32_t h = mode_height_;
    // Outside an exclusive mode the primary covers the window's client area, at least 1x1 because
    // an empty one could not back a framebuffer. The size in desc is not used for a primary.
    if (!((cooperative_level_ & DDSCL_FULLSCREEN) && mode_bits_ != 0)) {
      const DxRect client = system_->Window()->GetClientRectOnDesktop();
      w = static_cast<uint32_t>(std::max(1, client.Width()));
      h = static_cast<uint32_t>(std::max(1, client.Height()));
    }
    auto front = std::make_shared<GlFramebufferSurface>(system_, w, h, display,
                                                        DxSurfaceCaps{caps | DDSCAPS_FRONTBUFFER, 0}, true);
    DxResult r = front->Allocate();
    if (DxFailed(r)) return r;
    // One back buffer is made however many are asked for. The caller's pointer is set only after
    // both allocations succeed; on failure the shared pointers free what was made.
    if ((caps & DDSCAPS_FLIP) && desc.back_buffer_count > 0) {
      auto back = std::make_shared<GlFramebufferSurface>(
          system_, w, h, display, DxSurfaceCaps{DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY, 0},
          false);
      r = back->Allocate();
      if (DxFailed(r)) return r;
      front->AddAttachedSurface(back);
    }
    *out = front;
    return DD_OK;
  }
  if (desc.width == 0 || desc.height == 0) return DDERR_INVALIDPARAMS;
  const DxPixelFormat format = (desc.flags & DDSD_PIXELFORMAT) ? desc.format : display;
  if (caps & DDSCAPS_ZBUFFER) {
    // The depth buffer lives in the framebuffer it is attached to.
    *out = std::make_shared<DxMemorySurface>(1, 1, format, desc.caps);
    return DD_OK;
  }
  // A surface with both caps goes on to become a texture, which CreateDevice does not take as a
  // target.
  if ((caps & DDSCAPS_3DDEVICE) && !(caps & DDSCAPS_TEXTURE)) {
    auto back = std::make_shared<GlFramebufferSurface>(system_, desc.width, desc.height, format, desc.caps, false);
    DxResult r = back->Allocate();
    if (DxFailed(r)) return r;
    *out = back;
    return DD_OK;
  }
  // An alpha mask without its flag gets the flag here. No OpenGL texture exists yet;
  // GlTextureSurface makes it in Allocate.
  DxPixelFormat texture_format = format;
  if (texture_format.a_mask) texture_format.flags |= DDPF_ALPHAPIXELS;
  *out = std::make_shared<GlTextureSurface>(system_, desc.width, desc.height, texture_format, desc.caps);
  return DD_OK;
}

DxResult GlDirectDraw::QueryDirect3D(std::shared_ptr<IDxDirect3D>* out) {
  // Each call makes a new object that holds just the system pointer, so the system must outlive
  // it.
  if (!out) return DDERR_INVALIDPARAMS;
  *out = std::make_shared<GlDirect3D>(system_);
  return DD_OK;
}
