#include "engine/platform/gl_dx_system.h"

#include <GL/glx.h>
#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_objects.h"
#include "engine/platform/present_geometry.h"
#include "engine/platform/sdl_dx_window.h"

std::unique_ptr<GlDxSystem> GlDxSystem::Create(SDL_Window* window) {
  std::unique_ptr<GlDxSystem> system(new GlDxSystem());
  if (!system->Init(window)) return nullptr;
  return system;
}

bool GlDxSystem::Init(SDL_Window* window) {
  if (!window) {
    // Video stays initialised until the process quits SDL: closing it would
    // unload the OpenGL driver under every later system of the process.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    own_window_ = SDL_CreateWindow("Kestrane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!own_window_) return false;
    window = own_window_;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  context_ = SDL_GL_CreateContext(window);
  if (!context_) return false;
  window_ = std::make_unique<SdlDxWindow>(window);
  window_->KeepHidden(own_window_ != nullptr);
  gl_ = std::make_unique<GlFunctions>();
  MakeCurrent();
  if (!gl_->Load()) return false;
  const uint32_t white = 0xFFFFFFFF;
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  window_->SetPresentRect(DxRect{0, 0, w, h});
  SDL_AddEventWatch(&GlDxSystem::WatchWindowEvents, this);
  watching_ = true;
  return true;
}

int GlDxSystem::WatchWindowEvents(void* system, SDL_Event* event) {
  auto* self = static_cast<GlDxSystem*>(system);
  if (event->type != SDL_WINDOWEVENT || !self->window_ ||
      event->window.windowID != SDL_GetWindowID(self->window_->Window()))
    return 1;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      self->window_damaged_ = true;
      break;
    default: break;
  }
  return 1;
}

GlDxSystem::~GlDxSystem() {
  if (watching_) SDL_DelEventWatch(&GlDxSystem::WatchWindowEvents, this);
  if (context_) {
    MakeCurrent();
    if (white_texture_) glDeleteTextures(1, &white_texture_);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  window_.reset();
  if (own_window_) SDL_DestroyWindow(own_window_);
}

IDxWindow* GlDxSystem::GetWindow() { return window_.get(); }

void GlDxSystem::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_->Window(), static_cast<SDL_GLContext>(context_));
}

void GlDxSystem::FlushDraws() {
  if (!device_) return;
  device_->Flush();
  if (!device_->Realize().empty()) frame_in_pieces_ = true;
}

bool GlDxSystem::FinishFrame(GlFramebufferSurface* back) {
  if (!device_ || device_->Target() != back) {
    FlushDraws();
    return false;
  }
  device_->Flush();
  const bool matched = !frame_in_pieces_ && repeats_.Matches(device_->Pending());
  frame_in_pieces_ = false;
  if (matched && repeats_.Holds(back->Picture())) {
    device_->DropPending();
    return true;
  }
  const uint64_t before = back->Picture();
  std::vector<GlRecordedDraw> drawn = device_->Realize();
  ReturnFreedMemory();
  std::optional<uint64_t> sum;
  if (matched) sum = Checksum(back);
  repeats_.Drawn(std::move(drawn), matched, before, back->Picture(), sum);
  return false;
}

namespace {
// How often the freed memory is looked at, and how much of it is worth the
// walk over the heap.
constexpr uint32_t kFreedMemoryCheckMs = 2000;
constexpr size_t kFreedMemoryToReturn = size_t{4} << 20;
}  // namespace

void GlDxSystem::ReturnFreedMemory() {
  const uint32_t now = SDL_GetTicks();
  if (now - last_memory_return_ < kFreedMemoryCheckMs) return;
  last_memory_return_ = now;
  if (mallinfo2().fordblks > kFreedMemoryToReturn) malloc_trim(0);
}

bool GlDxSystem::StillShows(uint64_t picture) const { return !window_damaged_ && repeats_.Holds(picture); }

uint64_t GlDxSystem::Checksum(GlFramebufferSurface* buffer) {
  MakeCurrent();
  gl_->BindFramebuffer(GL_FRAMEBUFFER, buffer->Framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // In bands, so that no picture-sized buffer is kept for it.
  constexpr uint32_t kBandRows = 32;
  const auto width = static_cast<GLsizei>(buffer->Width());
  std::vector<uint8_t> band(static_cast<size_t>(width) * kBandRows * 4);
  uint64_t sum = 0;
  for (uint32_t top = 0; top < buffer->Height(); top += kBandRows) {
    const auto rows = static_cast<GLsizei>(std::min(kBandRows, buffer->Height() - top));
    glReadPixels(0, static_cast<GLint>(top), width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    sum = Checksum64(band.data(), static_cast<size_t>(width) * rows * 4, sum);
  }
  return sum;
}

void GlDxSystem::PumpWindowEvents() { SDL_PumpEvents(); }

bool GlDxSystem::TakeVsyncRequest() {
  const bool requested = vsync_requested_;
  vsync_requested_ = false;
  return requested;
}

const std::vector<uint32_t>& GlDxSystem::LastPresent(int* width, int* height) const {
  if (width) *width = captured_width_;
  if (height) *height = captured_height_;
  return captured_;
}

DxResult GlDxSystem::DirectDrawEnumerateEx(
    const std::function<bool(const DxGuid* guid, const char* description, const char* name)>& callback, uint32_t) {
  // One device: the window's context.
  callback(nullptr, "OpenGL", "display");
  return DD_OK;
}

DxResult GlDxSystem::DirectDrawCreateEx(const DxGuid* guid, std::shared_ptr<IDxDirectDraw>* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  if (guid) return DDERR_INVALIDPARAMS;  // no device has a GUID here
  *out = std::make_shared<GlDirectDraw>(this);
  return DD_OK;
}

DxResult GlDxSystem::D3DXCreateTexture(IDxDevice* device, uint32_t* flags, uint32_t* width, uint32_t* height,
                                       DxTextureFormat* format, uint32_t* mip_count,
                                       std::shared_ptr<IDxSurface>* out) {
  if (!device || !width || !height || !format || !out) return DDERR_INVALIDPARAMS;
  auto pow2 = [](uint32_t n) {
    uint32_t p = 1;
    while (p < n && p < (1u << 30)) p <<= 1;
    return p;
  };
  // Where OpenGL takes any size, a side that is no power of two is padded
  // to the next even size above it instead of the next power: that edge of
  // transparent black is what filtering blended the picture's edges with
  // before.
  const bool any_size = gl_ && gl_->any_texture_size;
  auto side = [&](uint32_t n) {
    const uint32_t p = pow2(n);
    return any_size && p != n ? (n + 2) & ~1u : p;
  };
  const uint32_t w = side(std::max(1u, *width));
  const uint32_t h = side(std::max(1u, *height));
  DxDeviceDesc desc;
  device->GetCaps(&desc);
  if (w > desc.max_texture_width || h > desc.max_texture_height) return DDERR_INVALIDPARAMS;
  const DxPixelFormat pf = DxFormatFor(*format);
  if (pf.rgb_bit_count == 0) return DDERR_INVALIDPIXELFORMAT;
  const bool mips = !(flags && (*flags & D3DX_TEXTURE_NOMIPMAP));
  uint32_t levels = 1;
  if (mips)
    for (uint32_t s = std::max(w, h); s > 1; s >>= 1) ++levels;
  auto texture = std::make_shared<GlTextureSurface>(this, w, h, pf,
                                                    DxSurfaceCaps{DDSCAPS_TEXTURE | (mips ? DDSCAPS_MIPMAP : 0u), 0});
  if (!texture->Allocate()) return DDERR_OUTOFVIDEOMEMORY;
  *out = texture;
  *width = w;
  *height = h;
  if (mip_count) *mip_count = levels;
  return DD_OK;
}

DxResult GlDxSystem::D3DXLoadTextureFromMemory(IDxDevice*, IDxSurface* texture, uint32_t, const void* data,
                                               DxTextureFormat format, uint32_t pitch, const DxRect* dest, uint32_t) {
  // Mip levels below the first are made by OpenGL when the texture is uploaded.
  const DxResult r = DxLoadSurfaceFromMemory(texture, data, format, pitch, dest);
  if (auto* gl_texture = dynamic_cast<GlTextureSurface*>(texture); gl_texture && DxSucceeded(r))
    gl_texture->UploadLoadedPicture();
  return r;
}

DxResult GlDxSystem::D3DXMakeMipmaps(IDxSurface* texture) {
  auto* gl_texture = dynamic_cast<GlTextureSurface*>(texture);
  if (!gl_texture) return DDERR_INVALIDPARAMS;
  return gl_texture->MakeMipmaps() ? DD_OK : DDERR_OUTOFVIDEOMEMORY;
}

namespace {

// The size of the window's framebuffer as the X server has it: SDL reports
// the size it asked for, which a window manager grants in its own time (and
// a bare X server never grants for full screen).
void DrawableSize(SDL_Window* window, int* w, int* h) {
  SDL_GL_GetDrawableSize(window, w, h);
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) return;
  unsigned int gw = 0, gh = 0;
  glXQueryDrawable(display, drawable, GLX_WIDTH, &gw);
  glXQueryDrawable(display, drawable, GLX_HEIGHT, &gh);
  if (gw > 0 && gh > 0) {
    *w = static_cast<int>(gw);
    *h = static_cast<int>(gh);
  }
}

}  // namespace

void GlDxSystem::Present(GlFramebufferSurface* front, bool sync) {
  MakeCurrent();
  FlushDraws();
  SDL_Window* window = window_->Window();
  int dw = 0, dh = 0, sdl_dw = 0, sdl_dh = 0, ww = 0, wh = 0;
  DrawableSize(window, &dw, &dh);
  if (dw <= 0 || dh <= 0) return;
  window_damaged_ = false;
  // The back buffer scaled into the window, its aspect kept, black bars.
  const DxRect shown = LetterboxRect(dw, dh, static_cast<int32_t>(front->Width()), static_cast<int32_t>(front->Height()));
  const int pw = shown.Width();
  const int ph = shown.Height();
  const int px = shown.left;
  const int py = shown.top;
  // The rectangle in window points, which is what mouse positions are in.
  SDL_GL_GetDrawableSize(window, &sdl_dw, &sdl_dh);
  SDL_GetWindowSize(window, &ww, &wh);
  const double points_x = sdl_dw > 0 && ww > 0 ? static_cast<double>(ww) / sdl_dw : 1.0;
  const double points_y = sdl_dh > 0 && wh > 0 ? static_cast<double>(wh) / sdl_dh : 1.0;
  window_->SetPresentRect(DxRect{static_cast<int32_t>(std::lround(px * points_x)),
                                 static_cast<int32_t>(std::lround(py * points_y)),
                                 static_cast<int32_t>(std::lround((px + pw) * points_x)),
                                 static_cast<int32_t>(std::lround((py + ph) * points_y))});

  gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, dw, dh);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(px, dh - py - ph, pw, ph);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_SUM);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gl_->ActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, front->Texture());
  const GLint filter = pw == static_cast<int>(front->Width()) && ph == static_cast<int>(front->Height()) ? GL_NEAREST
                                                                                                        : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  // Row 0 of the buffer is its top: texture coordinate 0 at the window's top.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, 1);
  glTexCoord2f(0, 0);
  glVertex2f(-1, 1);
  glEnd();
  ++gl_draw_calls_;
  if (capture_presents_) {
    std::vector<uint32_t> rows(static_cast<size_t>(dw) * dh);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, dw, dh, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    captured_.resize(rows.size());
    for (int y = 0; y < dh; ++y)
      std::copy_n(rows.begin() + static_cast<long>(dh - 1 - y) * dw, dw, captured_.begin() + static_cast<long>(y) * dw);
    captured_width_ = dw;
    captured_height_ = dh;
  }
  const int interval = sync ? 1 : 0;
  if (interval != swap_interval_) {
    SDL_GL_SetSwapInterval(interval);
    swap_interval_ = interval;
  }
  SDL_GL_SwapWindow(window);
}
