/*
 * Answers the DirectX-style interfaces from memory, with results a test can script and a log it
 * can read. A call normally writes its log entry and asks the script for a result; anything but
 * DD_OK goes straight back to the caller, otherwise the fake updates its own state or copies
 * pixels. FakeDxSystem holds the script, the config and the window, and leads through
 * FakeDirectDraw and FakeDirect3D to FakeDxDevice, while MakeSurface creates the surfaces. These
 * objects keep a plain pointer back to the system, so the system must outlive them.
 */
#include "engine/platform/fake_dx_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/platform/dx_pixel_format.h"

// [SECTION] Script

void FakeDxScript::Fail(const std::string& call, DxResult result, int times) {
  // Entries for one call queue up and are used in order: DD_OK with times 2, then an error with
  // times 1, lets two calls pass and fails the third. An entry with times of 0 or less never runs
  // out, so those queued behind it wait until Clear.
  answers_[call].push_back(Entry{result, times});
}

void FakeDxScript::Clear(const std::string& call) { answers_.erase(call); }

void FakeDxScript::ClearAll() { answers_.clear(); }

// Takes the answer at the head of the call's queue and uses up one of its times. A call with no
// entry, or whose queue has run dry, gets DD_OK.
DxResult FakeDxScript::PeekScripted(std::string_view call) {
  auto it = answers_.find(call);
  if (it == answers_.end() || it->second.empty()) return DD_OK;
  Entry& e = it->second.front();
  DxResult r = e.result;
  // The result was copied out above because pop_front destroys the entry that e refers to.
  if (e.times > 0 && --e.times == 0) it->second.pop_front();
  return r;
}

// Logs before asking, so a call that is scripted to fail still leaves its entry.
DxResult FakeDxScript::Answer(std::string_view call, const std::string& entry) {
  Log(entry);
  return Peek(call);
}

// Matches by prefix, so "Blt" also counts the "BltFast" entries; "Blt " with the trailing space
// counts Blt alone. An empty prefix counts the whole log.
int FakeDxScript::Count(const std::string& prefix) const {
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& e) {
    return e.compare(0, prefix.size(), prefix) == 0;
  }));
}

// Returns the index of the first match at or after from, or -1. Passing the last result plus 1
// finds the next match, which is how a test checks the order of calls; a negative from starts at
// 0.
int FakeDxScript::Find(const std::string& prefix, int from) const {
  for (size_t i = std::max(0, from); i < log.size(); ++i)
    if (log[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  return -1;
}

// [SECTION] Configuration

DxPixelFormat FakeDisplayFormat(uint32_t bit_count) {
  // Any bit count not listed, 0 included, gets the 32-bit format, so the caller has to reject
  // unsupported depths first, as SetDisplayMode does.
  switch (bit_count) {
    case 15: return DxFormatFor(DxTextureFormat::kX1R5G5B5);
    case 16: return DxFormatFor(DxTextureFormat::kR5G6B5);
    case 24: return DxFormatFor(DxTextureFormat::kR8G8B8);
    default: return DxFormatFor(DxTextureFormat::kX8R8G8B8);
  }
}

// Describes a plausible machine: one hardware device, one extra monitor, and 16 and 32 bit display
// modes. A test changes the fields afterwards; most are read at the time of the call, so a change
// affects later calls.
FakeDxConfig::FakeDxConfig() {
  DxDeviceDesc hal;
  hal.description = "Fake hardware device";
  hal.name = "Fake HAL";
  // CreateDevice finds the device by comparing this GUID, so each entry in devices needs its own.
  hal.device_guid = DxGuid{{0x84E63DE0, 0x46AA11CF, 0x816F0000, 0xC020156E}};
  hal.dev_caps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  hal.tri_shade_caps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB;
  hal.render_bit_depth = DDBD_16 | DDBD_32;
  hal.z_buffer_bit_depth = DDBD_16 | DDBD_24;
  hal.max_texture_width = 2048;
  hal.max_texture_height = 2048;
  hal.max_texture_aspect_ratio = 2048;
  devices.push_back(hal);
  // The enumeration offers just this 16-bit depth format, although the caps above also announce 24
  // bits; a test that needs another adds it to z_formats.
  z_formats.push_back(DxPixelFormat{DDPF_ZBUFFER, 16, 0, 0, 0, 0});
  for (DxTextureFormat f : {DxTextureFormat::kX8R8G8B8, DxTextureFormat::kA8R8G8B8, DxTextureFormat::kR5G6B5,
                            DxTextureFormat::kA1R5G5B5, DxTextureFormat::kA4R4G4B4})
    texture_formats.push_back(DxFormatFor(f));
  mode_bit_counts = {16, 32};
  monitors.push_back(DxGuid{{0x1, 0x2, 0x3, 0x4}});
  caps.color_key_caps = DDCKEYCAPS_SRCBLT;
  // Sizes are in bytes: 64 shifted left by 20 is 64 MiB, of which 60 MiB are reported free.
  caps.video_memory_total = 64u << 20;
  caps.video_memory_free = 60u << 20;
  identifier.driver = "fake.drv";
  identifier.description = "Fake Display Adapter";
  identifier.driver_version_high = 0x00060000;
  identifier.driver_version_low = 0x00010002;
  identifier.vendor_id = 0x1234;
  identifier.device_id = 0x5678;
  identifier.device_identifier = DxGuid{{0xA, 0xB, 0xC, 0xD}};
}

// [SECTION] Surfaces

FakeDxSurface::FakeDxSurface(FakeDxSystem* system, std::string kind, uint32_t width, uint32_t height,
                             const DxPixelFormat& format, const DxSurfaceCaps& caps)
    : DxMemorySurface(width, height, format, caps), system_(system), kind_(std::move(kind)) {}

// Writes one log entry but consults two queues, first the one for this kind of surface and then
// the one for all surfaces. With both "primary.Lock" and "Lock" scripted, a primary surface gets
// the first failure and leaves the general queue untouched; a scripted DD_OK in the first queue
// still falls through to the second.
DxResult FakeDxSurface::Ask(const std::string& call, const std::string& detail) {
  system_->script.Log(call + " " + kind_ + detail);
  DxResult r = system_->script.Peek(kind_ + "." + call);
  if (r != DD_OK) return r;
  return system_->script.Peek(call);
}

// On a scripted failure the memory surface is never locked and desc is not filled in, so there is
// nothing to unlock.
DxResult FakeDxSurface::Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) {
  DxResult r = Ask("Lock");
  return r != DD_OK ? r : DxMemorySurface::Lock(rect, desc, flags);
}

DxResult FakeDxSurface::Unlock(const DxRect* rect) {
  DxResult r = Ask("Unlock");
  if (r != DD_OK) {
    DxMemorySurface::Unlock(rect);  // the memory is released even when the call reports a failure
    return r;
  }
  return DxMemorySurface::Unlock(rect);
}

// The log entry names the kind of the source, as in "Blt primary from back", or says "fill" for a
// colour fill.
DxResult FakeDxSurface::Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
                            const DxBltFx* fx) {
  std::string detail;
  // The cast gives null for a null source or another surface class, and the entry then carries no
  // source.
  if (auto* s = dynamic_cast<FakeDxSurface*>(source)) detail = " from " + s->kind_;
  if (flags & DDBLT_COLORFILL) detail = " fill";
  DxResult r = Ask("Blt", detail);
  // Blits to the primary report DD_OK without copying when presented pixels are not kept, which
  // spares a full-screen copy per frame. Reading the primary's pixels in a test therefore needs
  // keep_presented_pixels.
  if (r != DD_OK || (kind_ == "primary" && !system_->config.keep_presented_pixels)) return r;
  return DxMemorySurface::Blt(dest, source, source_rect, flags, fx);
}

// Unlike Blt, this copies to the primary whatever keep_presented_pixels says.
DxResult FakeDxSurface::BltFast(uint32_t x, uint32_t y, IDxSurface* source, const DxRect* source_rect,
                                uint32_t flags) {
  std::string detail;
  if (auto* s = dynamic_cast<FakeDxSurface*>(source)) detail = " from " + s->kind_;
  DxResult r = Ask("BltFast", detail);
  if (r != DD_OK) return r;
  // The copy itself runs through Blt's memory path, without a second entry.
  return DxMemorySurface::BltFast(x, y, source, source_rect, flags);
}

DxResult FakeDxSurface::Flip(IDxSurface* target_override, uint32_t flags) {
  DxResult r = Ask("Flip");
  return r != DD_OK ? r : DxMemorySurface::Flip(target_override, flags);
}

// Asks the two queues in the same order as Ask but writes no log entry, so polling does not crowd
// the log. A scripted result hides the surface's real lost flag, which is consulted only when both
// queues say DD_OK.
DxResult FakeDxSurface::IsLost() {
  DxResult r = system_->script.Peek(kind_ + ".IsLost");
  if (r == DD_OK) r = system_->script.Peek("IsLost");
  return r != DD_OK ? r : DxMemorySurface::IsLost();
}

// A scripted failure returns before the memory surface is restored, so a lost surface stays lost
// and the caller's retry path can be tested.
DxResult FakeDxSurface::Restore() {
  DxResult r = Ask("Restore");
  return r != DD_OK ? r : DxMemorySurface::Restore();
}

// Polled like IsLost: scripted by kind first, then for all surfaces, and never logged.
DxResult FakeDxSurface::GetFlipStatus(uint32_t flags) {
  DxResult r = system_->script.Peek(kind_ + ".GetFlipStatus");
  if (r == DD_OK) r = system_->script.Peek("GetFlipStatus");
  return r != DD_OK ? r : DxMemorySurface::GetFlipStatus(flags);
}

DxResult FakeDxSurface::GetBltStatus(uint32_t flags) {
  DxResult r = system_->script.Peek(kind_ + ".GetBltStatus");
  if (r == DD_OK) r = system_->script.Peek("GetBltStatus");
  return r != DD_OK ? r : DxMemorySurface::GetBltStatus(flags);
}

// [SECTION] Device

FakeDxDevice::FakeDxDevice(FakeDxSystem* system, DxDeviceDesc desc, std::shared_ptr<IDxSurface> target)
    : system_(system), desc_(std::move(desc)), target_(std::move(target)) {}

// Logged as "Device.GetCaps" because DirectDraw has a GetCaps of its own; each is scripted under
// its full name.
DxResult FakeDxDevice::GetCaps(DxDeviceDesc* desc) {
  DxResult r = system_->script.Answer("Device.GetCaps", "Device.GetCaps");
  if (r == DD_OK && desc) *desc = desc_;
  return r;
}

// Enforces the pairing with EndScene: a second BeginScene without an EndScene between them fails.
// A scripted failure leaves in_scene_ as it was, so the caller must not call EndScene for it.
DxResult FakeDxDevice::BeginScene() {
  DxResult r = system_->script.Answer("BeginScene", "BeginScene");
  if (r != DD_OK) return r;
  if (in_scene_) return D3DERR_SCENE_IN_SCENE;
  in_scene_ = true;
  return DD_OK;
}

DxResult FakeDxDevice::EndScene() {
  DxResult r = system_->script.Answer("EndScene", "EndScene");
  // After a scripted failure the scene still counts as open, and the next BeginScene reports
  // D3DERR_SCENE_IN_SCENE.
  if (r != DD_OK) return r;
  if (!in_scene_) return D3DERR_SCENE_NOT_IN_SCENE;
  in_scene_ = false;
  return DD_OK;
}

// Touches no pixels and ignores the rectangles, depth and stencil; the log entry is the whole
// effect. Flags 3 and colour 0xff0000ff with a 640x480 viewport at the origin give "Clear 3
// 0,0,640,480 ff0000ff".
DxResult FakeDxDevice::Clear(uint32_t, const DxRect*, uint32_t flags, uint32_t color, float, uint32_t) {
  // Flags, the viewport cleared, the colour.
  char colour[12];
  // Zero-padded to eight hex digits, so entries compare as plain text; with the terminator that
  // takes 9 of the 12 bytes.
  std::snprintf(colour, sizeof colour, "%08x", color);
  return system_->script.Answer("Clear", "Clear " + std::to_string(flags) + " " + std::to_string(viewport_.x) + "," +
                                             std::to_string(viewport_.y) + "," + std::to_string(viewport_.width) +
                                             "," + std::to_string(viewport_.height) + " " + colour);
}

DxResult FakeDxDevice::SetViewport(const DxViewport& viewport) {
  // Set for every window drawn: the entry is written only when kept.
  FakeDxScript& script = system_->script;
  DxResult r = !script.keep_log ? script.Peek("SetViewport")
                                : script.Answer("SetViewport", "SetViewport " + std::to_string(viewport.x) + "," +
                                                                   std::to_string(viewport.y) + "," +
                                                                   std::to_string(viewport.width) + "," +
                                                                   std::to_string(viewport.height));
  // Stored only on success, so GetViewport and the Clear entries show the last viewport that was
  // accepted.
  if (r == DD_OK) viewport_ = viewport;
  return r;
}

DxResult FakeDxDevice::GetViewport(DxViewport* viewport) {
  if (viewport) *viewport = viewport_;
  return DD_OK;
}

// Like the other state setters below, this asks the script but writes no log entry; tests read the
// stored value instead. A failed call keeps the old value.
DxResult FakeDxDevice::SetTransform(DxTransformState state, const DxMatrix& matrix) {
  DxResult r = system_->script.Peek("SetTransform");
  // The modulo keeps the index inside the four slots; states that differ by a multiple of 4 share
  // one, so 6 would overwrite 2.
  if (r == DD_OK) transforms_[state % 4] = matrix;
  return r;
}

DxResult FakeDxDevice::GetTransform(DxTransformState state, DxMatrix* matrix) {
  if (matrix) *matrix = transforms_[state % 4];
  return DD_OK;
}

DxResult FakeDxDevice::SetRenderState(DxRenderState state, uint32_t value) {
  DxResult r = system_->script.Peek("SetRenderState");
  if (r == DD_OK) render_states_.Set(state, value);
  return r;
}

// The getters bypass the script and cannot be made to fail.
DxResult FakeDxDevice::GetRenderState(DxRenderState state, uint32_t* value) {
  if (value) *value = RenderState(state);
  return DD_OK;
}

DxResult FakeDxDevice::SetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t value) {
  DxResult r = system_->script.Peek("SetTextureStageState");
  // Stage and state are packed into one key, so stage 1 state 5 is stored at 261. States must stay
  // below 256 or they would run into the next stage's keys.
  if (r == DD_OK) stage_states_.Set(stage * 256 + state, value);
  return r;
}

DxResult FakeDxDevice::GetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t* value) {
  if (value) *value = stage_states_.Get(stage * 256 + state);
  return DD_OK;
}

DxResult FakeDxDevice::SetTexture(uint32_t stage, const std::shared_ptr<IDxSurface>& texture) {
  DxResult r = system_->script.Peek("SetTexture");
  // Only stage 0 is remembered, since that is the texture Record attaches to a draw; other stages
  // succeed without being stored. The shared pointer keeps the texture alive until another, or
  // null, is set.
  if (r == DD_OK && stage == 0) texture_ = texture;
  return r;
}

DxResult FakeDxDevice::SetMaterial(const DxMaterial& material) {
  DxResult r = system_->script.Peek("SetMaterial");
  if (r == DD_OK) material_ = material;
  return r;
}

DxResult FakeDxDevice::GetRenderTarget(std::shared_ptr<IDxSurface>* out) {
  DxResult r = system_->script.Answer("GetRenderTarget", "GetRenderTarget");
  // Hands out shared ownership of the surface the device was created on; flips do not change which
  // surface this is.
  if (r == DD_OK && out) *out = target_;
  return r;
}

// A callback that returns false ends the enumeration early, and the result is still DD_OK. The
// other enumerations work the same way.
DxResult FakeDxDevice::EnumTextureFormats(const std::function<bool(const DxPixelFormat&)>& callback) {
  DxResult r = system_->script.Answer("EnumTextureFormats", "EnumTextureFormats");
  if (r != DD_OK) return r;
  for (const DxPixelFormat& f : system_->config.texture_formats)
    if (!callback(f)) break;
  return DD_OK;
}

// Draws nothing: the call is logged and, if the script lets it pass, kept in draws by Record.
DxResult FakeDxDevice::DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t) {
  // The entry is only made for a log that is kept.
  FakeDxScript& script = system_->script;
  // Both branches ask the script, so scripted failures work without a log; only the cost of
  // building the string is saved.
  DxResult r = script.keep_log ? script.Answer("DrawPrimitive", "DrawPrimitive " + std::to_string(type) + " " +
                                                                     std::to_string(count))
                               : script.Peek("DrawPrimitive");
  if (r == DD_OK) Record(type, fvf, vertices, count, nullptr, 0);
  return r;
}

DxResult FakeDxDevice::DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                                            const uint16_t* indices, uint32_t index_count, uint32_t) {
  FakeDxScript& script = system_->script;
  DxResult r = script.keep_log ? script.Answer("DrawIndexedPrimitive", "DrawIndexedPrimitive " + std::to_string(type) +
                                                                           " " + std::to_string(index_count))
                               : script.Peek("DrawIndexedPrimitive");
  if (r == DD_OK) Record(type, fvf, vertices, vertex_count, indices, index_count);
  return r;
}

// Stores a draw together with the texture set at that moment, because later SetTexture calls must
// not change what an earlier draw shows. The counts are kept for each recorded draw, the vertex
// and index data only when keep_draw_vertices is on.
void FakeDxDevice::Record(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                          const uint16_t* indices, uint32_t index_count) {
  if (!system_->config.keep_draws) return;
  // Made in place: a moved draw still costs its vectors' and texture's moves.
  FakeDraw& d = draws.emplace_back();
  d.type = type;
  d.fvf = fvf;
  d.vertex_count = vertex_count;
  d.index_count = index_count;
  d.texture = texture_;
  if (system_->config.keep_draw_vertices && vertices) {
    const auto* p = static_cast<const uint8_t*>(vertices);
    // Copies raw bytes, kDxVertexSize for each vertex whatever fvf says, so the caller's array
    // must be at least that long. The cast makes the product size_t before it can overflow 32
    // bits.
    d.vertices.assign(p, p + static_cast<size_t>(vertex_count) * kDxVertexSize);
    // Indices are copied as given and not checked against vertex_count; a draw without them leaves
    // the list empty.
    if (indices) d.indices.assign(indices, indices + index_count);
  }
}

// For long runs that nobody inspects: log, draws and presented pixels stop growing or being
// copied, while scripted results still apply. Records made before the call are not removed.
void FakeDxSystem::KeepNoRecord() {
  script.keep_log = false;
  config.keep_draws = false;
  config.keep_draw_vertices = false;
  config.keep_presented_pixels = false;
}

uint32_t FakeDxDevice::RenderState(DxRenderState state) const { return render_states_.Get(state); }

// A bare state equals the packed key of stage 0, so this reads stage 0 only.
uint32_t FakeDxDevice::StageState(DxTextureStageState state) const { return stage_states_.Get(state); }

// Small keys live in an array for speed, as states are set constantly while drawing; larger ones
// go to a map. Get and Set must split at the same kFlatKeys, or a value would be written to one
// place and read from the other.
uint32_t FakeDxDevice::StateTable::Get(uint32_t key) const {
  if (key < kFlatKeys) return flat_[key];
  auto it = others_.find(key);
  // A key that was never set reads as 0, without adding it to the map.
  return it == others_.end() ? 0 : it->second;
}

void FakeDxDevice::StateTable::Set(uint32_t key, uint32_t value) {
  if (key < kFlatKeys)
    flat_[key] = value;
  else
    others_[key] = value;
}

// [SECTION] Direct3D

DxResult FakeDirect3D::EnumDevices(const std::function<bool(const DxDeviceDesc&)>& callback) {
  DxResult r = system_->script.Answer("EnumDevices", "EnumDevices");
  if (r != DD_OK) return r;
  for (const DxDeviceDesc& d : system_->config.devices)
    if (!callback(d)) break;
  return DD_OK;
}

// The device GUID is ignored: every device offers the same z_formats.
DxResult FakeDirect3D::EnumZBufferFormats(const DxGuid&, const std::function<bool(const DxPixelFormat&)>& callback) {
  DxResult r = system_->script.Answer("EnumZBufferFormats", "EnumZBufferFormats");
  if (r != DD_OK) return r;
  for (const DxPixelFormat& f : system_->config.z_formats)
    if (!callback(f)) break;
  return DD_OK;
}

// Looks the GUID up among the configured devices; an unknown one gives DDERR_INVALIDPARAMS and
// leaves out untouched. The device gets its own copy of the description, so changing
// config.devices later does not alter it.
DxResult FakeDirect3D::CreateDevice(const DxGuid& device, const std::shared_ptr<IDxSurface>& target,
                                    std::shared_ptr<IDxDevice>* out) {
  DxResult r = system_->script.Answer("CreateDevice", "CreateDevice");
  if (r != DD_OK) return r;
  for (const DxDeviceDesc& d : system_->config.devices) {
    if (d.device_guid == device) {
      auto made = std::make_shared<FakeDxDevice>(system_, d, target);
      // Recorded in the system as well, so that a test can reach the device the code under test
      // has created; a second device replaces the first here.
      system_->device_ = made;
      *out = made;
      return DD_OK;
    }
  }
  return DDERR_INVALIDPARAMS;
}

DxResult FakeDirect3D::EvictManagedTextures() {
  return system_->script.Answer("EvictManagedTextures", "EvictManagedTextures");
}

// [SECTION] DirectDraw

FakeDirectDraw::FakeDirectDraw(FakeDxSystem* system, DxGuid guid, bool default_device)
    : system_(system), guid_(guid), default_device_(default_device) {}

// The flags kept here decide, together with mode_bits_, whether the display counts as exclusive in
// GetDisplayMode and CreateSurface.
DxResult FakeDirectDraw::SetCooperativeLevel(IDxWindow*, uint32_t flags) {
  DxResult r = system_->script.Answer("SetCooperativeLevel", "SetCooperativeLevel " + std::to_string(flags));
  if (r != DD_OK) return r;
  cooperative_level_ = flags;
  // Only entering full screen is passed on to the window. Setting a level without the flag leaves
  // the window full screen until the caller changes it.
  if (flags & DDSCL_FULLSCREEN) system_->window.SetFullScreen(true);
  return DD_OK;
}

DxResult FakeDirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bit_count) {
  DxResult r = system_->script.Answer("SetDisplayMode", "SetDisplayMode " + std::to_string(width) + "x" +
                                                             std::to_string(height) + "x" + std::to_string(bit_count));
  if (r != DD_OK) return r;
  const auto& bits = system_->config.mode_bit_counts;
  // Only the bit count is checked; any width and height are accepted. With the default config,
  // 640x480x24 fails here and the previous mode stays in force.
  if (std::find(bits.begin(), bits.end(), bit_count) == bits.end()) return DDERR_INVALIDMODE;
  mode_width_ = width;
  mode_height_ = height;
  mode_bits_ = bit_count;
  return DD_OK;
}

DxResult FakeDirectDraw::RestoreDisplayMode() {
  DxResult r = system_->script.Answer("RestoreDisplayMode", "RestoreDisplayMode");
  // A bit count of 0 means that no mode is set, so the leftover width and height are no longer
  // read.
  if (r == DD_OK) mode_bits_ = 0;
  return r;
}

// Reports one mode per configured bit count, all of the same size. A filter of 800x600 with the
// default config yields 800x600 at 16 and at 32 bits.
DxResult FakeDirectDraw::EnumDisplayModes(const DxSurfaceDesc* filter,
                                          const std::function<bool(const DxSurfaceDesc&)>& callback) {
  DxResult r = system_->script.Answer("EnumDisplayModes", "EnumDisplayModes");
  if (r != DD_OK) return r;
  for (uint32_t bits : system_->config.mode_bit_counts) {
    DxSurfaceDesc mode;
    mode.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    // The filter counts only if it gives both width and height; otherwise the desktop size is
    // used.
    bool sized = filter && (filter->flags & DDSD_WIDTH) && (filter->flags & DDSD_HEIGHT);
    mode.width = sized ? filter->width : static_cast<uint32_t>(system_->window.desktop.width);
    mode.height = sized ? filter->height : static_cast<uint32_t>(system_->window.desktop.height);
    mode.format = FakeDisplayFormat(bits);
    mode.refresh_rate = system_->config.monitor_frequency;
    if (!callback(mode)) break;
  }
  return DD_OK;
}

DxResult FakeDirectDraw::GetDisplayMode(DxSurfaceDesc* mode) {
  DxResult r = system_->script.Answer("GetDisplayMode", "GetDisplayMode");
  if (r != DD_OK || !mode) return r;
  *mode = DxSurfaceDesc{};
  mode->flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  // A display mode takes effect only with full-screen cooperation and a mode set; with either one
  // missing the desktop's size and depth are reported. CreateSurface applies the same test, and
  // the two must agree or the primary would not match the reported mode.
  bool exclusive = (cooperative_level_ & DDSCL_FULLSCREEN) && mode_bits_ != 0;
  mode->width = exclusive ? mode_width_ : static_cast<uint32_t>(system_->window.desktop.width);
  mode->height = exclusive ? mode_height_ : static_cast<uint32_t>(system_->window.desktop.height);
  mode->format = FakeDisplayFormat(exclusive ? mode_bits_ : system_->config.desktop_bit_count);
  // Rows have no padding: 640 pixels of 4 bytes give a pitch of 2560.
  mode->pitch = static_cast<int32_t>(mode->width) * DxBytesPerPixel(mode->format);
  mode->refresh_rate = system_->config.monitor_frequency;
  return DD_OK;
}

DxResult FakeDirectDraw::GetMonitorFrequency(uint32_t* hertz) {
  DxResult r = system_->script.Answer("GetMonitorFrequency", "GetMonitorFrequency");
  if (r == DD_OK && hertz) *hertz = system_->config.monitor_frequency;
  return r;
}

DxResult FakeDirectDraw::GetCaps(DxDDCaps* caps) {
  DxResult r = system_->script.Answer("DirectDraw.GetCaps", "DirectDraw.GetCaps");
  if (r == DD_OK && caps) *caps = system_->config.caps;
  return r;
}

DxResult FakeDirectDraw::GetDeviceIdentifier(DxDeviceIdentifier* identifier) {
  DxResult r = system_->script.Answer("GetDeviceIdentifier", "GetDeviceIdentifier");
  if (r == DD_OK && identifier) *identifier = system_->config.identifier;
  return r;
}

// Returns at once without waiting, so tests do not depend on a real refresh rate.
DxResult FakeDirectDraw::WaitForVerticalBlank(uint32_t) {
  return system_->script.Answer("WaitForVerticalBlank", "WaitForVerticalBlank");
}

DxResult FakeDirectDraw::FlipToGDISurface() {
  return system_->script.Answer("FlipToGDISurface", "FlipToGDISurface");
}

namespace {

// Clips nothing and only reports its calls. It points at the system's script, so it must not be
// used after the system is gone.
class FakeClipper : public IDxClipper {
 public:
  explicit FakeClipper(FakeDxScript* script) : script_(script) {}
  DxResult SetWindow(IDxWindow*) override { return script_->Answer("Clipper.SetWindow", "Clipper.SetWindow"); }
  // Logged and scripted as "SetClipper", not under the method's own name.
  DxResult AttachTo(IDxSurface*) override { return script_->Answer("SetClipper", "SetClipper"); }

 private:
  FakeDxScript* script_;
};

}  // namespace

DxResult FakeDirectDraw::CreateClipper(std::shared_ptr<IDxClipper>* out) {
  DxResult r = system_->script.Answer("CreateClipper", "CreateClipper");
  if (r == DD_OK) *out = std::make_shared<FakeClipper>(&system_->script);
  return r;
}

// Sorts the request into a kind by its caps, asks the script, then makes the surface. The kind
// prefixes later script names and log entries, as in "back.Lock".
DxResult FakeDirectDraw::CreateSurface(const DxSurfaceDesc& desc, std::shared_ptr<IDxSurface>* out) {
  const uint32_t caps = desc.caps.caps;
  std::string kind = "offscreen";
  // The first match wins, so the order matters: a texture that is also a render target counts as
  // "texture", not "back".
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    kind = "primary";
  } else if (caps & DDSCAPS_ZBUFFER) {
    kind = "zbuffer";
  } else if (caps & DDSCAPS_TEXTURE) {
    kind = "texture";
  } else if (caps & DDSCAPS_3DDEVICE) {
    kind = "back";
  }
  DxResult r = system_->script.Answer("CreateSurface", "CreateSurface " + kind);
  if (r != DD_OK) return r;
  // A second question without a log entry, so a test can fail one kind, such as
  // "CreateSurface.zbuffer", and let the others through.
  r = system_->script.Peek("CreateSurface." + kind);
  if (r != DD_OK) return r;
  // Lets a test check that the caller tries again without the antialiasing hint.
  if (system_->config.refuse_hint_antialias && (desc.caps.caps2 & DDSCAPS2_HINTANTIALIASING)) return DDERR_INVALIDCAPS;
  bool exclusive = (cooperative_level_ & DDSCL_FULLSCREEN) && mode_bits_ != 0;
  DxPixelFormat display = FakeDisplayFormat(exclusive ? mode_bits_ : system_->config.desktop_bit_count);
  // Without an explicit format the surface takes that of the current display.
  DxPixelFormat format = (desc.flags & DDSD_PIXELFORMAT) ? desc.format : display;
  if (kind == "primary") {
    // The primary always covers the whole screen in the display format; size and format in desc
    // are ignored.
    uint32_t w = exclusive ? mode_width_ : static_cast<uint32_t>(system_->window.desktop.width);
    uint32_t h = exclusive ? mode_height_ : static_cast<uint32_t>(system_->window.desktop.height);
    auto front = system_->MakeSurface("primary", w, h, display, DxSurfaceCaps{caps | DDSCAPS_FRONTBUFFER, 0});
    // A flip chain gets one back buffer whatever count was asked for. It is attached to the front,
    // which is where a caller looks for it, and recorded for tests.
    if ((caps & DDSCAPS_FLIP) && desc.back_buffer_count > 0) {
      auto back = system_->MakeSurface("back", w, h, display,
                                       DxSurfaceCaps{DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY, 0});
      front->AddAttachedSurface(back);
      system_->back_buffer_ = back;
    }
    system_->primary_ = front;
    *out = front;
    return DD_OK;
  }
  // Checked after the primary branch, because a primary is requested without a size.
  if (desc.width == 0 || desc.height == 0) return DDERR_INVALIDPARAMS;
  // A texture format that has an alpha mask but lacks the alpha flag gets the flag added, so code
  // that tests only the flag still sees the alpha.
  if (kind == "texture" && (format.flags & DDPF_ALPHAPIXELS) == 0 && (desc.flags & DDSD_PIXELFORMAT) &&
      format.a_mask != 0)
    format.flags |= DDPF_ALPHAPIXELS;
  auto made = system_->MakeSurface(kind, desc.width, desc.height, format, desc.caps);
  if (kind == "back") system_->back_buffer_ = made;
  *out = made;
  return DD_OK;
}

// Depends on the script alone: LoseAllSurfaces does not change the answer, so a test of a lost
// device scripts both.
DxResult FakeDirectDraw::TestCooperativeLevel() {
  return system_->script.Answer("TestCooperativeLevel", "TestCooperativeLevel");
}

DxResult FakeDirectDraw::RestoreAllSurfaces() {
  DxResult r = system_->script.Answer("RestoreAllSurfaces", "RestoreAllSurfaces");
  // Clears the lost flag on the surfaces still alive; a scripted failure leaves them lost.
  if (r == DD_OK) system_->RestoreAllSurfaces();
  return r;
}

DxResult FakeDirectDraw::QueryDirect3D(std::shared_ptr<IDxDirect3D>* out) {
  DxResult r = system_->script.Answer("QueryDirect3D", "QueryDirect3D");
  if (r == DD_OK) *out = std::make_shared<FakeDirect3D>(system_);
  return r;
}

// [SECTION] Window

DxDesktopInfo FakeDxWindow::GetDesktopInfo() { return desktop; }

void FakeDxWindow::GetFrameSize(int32_t* extra_width, int32_t* extra_height) {
  *extra_width = frame_width;
  *extra_height = frame_height;
}

DxRect FakeDxWindow::GetWindowRect() {
  // frame_width is the total of both side borders, and the bottom border is as thick as one side;
  // the rest of frame_height lies above. With 8 and 27, a client of 100,100,740,580 gives
  // 96,77,744,584, which is 8 wider and 27 taller.
  return DxRect{client.left - frame_width / 2, client.top - frame_height + frame_width / 2,
                client.right + frame_width / 2, client.bottom + frame_width / 2};
}

DxRect FakeDxWindow::GetClientRectOnDesktop() { return client; }

void FakeDxWindow::SetFullScreen(bool on) {
  script_->Log(std::string("Window.SetFullScreen ") + (on ? "1" : "0"));
  full_screen = on;
  // Leaving full screen does not bring the old rectangle back; the client keeps the desktop's size
  // until SetWindowedClientSize is called.
  if (on) client = DxRect{0, 0, desktop.width, desktop.height};
}

// Also ends full screen. The top left corner stays where it is, so after full screen the window
// sits at 0,0 until CentreOnMonitor moves it.
void FakeDxWindow::SetWindowedClientSize(int32_t width, int32_t height) {
  script_->Log("Window.SetWindowedClientSize " + std::to_string(width) + "x" + std::to_string(height));
  full_screen = false;
  client.right = client.left + width;
  client.bottom = client.top + height;
}

void FakeDxWindow::CentreOnMonitor() {
  script_->Log("Window.CentreOnMonitor");
  int32_t w = client.Width();
  int32_t h = client.Height();
  // A client larger than the desktop in either direction stays where it is, as centring would give
  // it a negative origin.
  if (w > desktop.width || h > desktop.height) return;
  // An 800x600 client on a 1024x768 desktop lands at 112,84,912,684. Adding w and h to the origin
  // keeps the size exact when the margin is odd and the halves round down.
  client = DxRect{(desktop.width - w) / 2, (desktop.height - h) / 2, (desktop.width - w) / 2 + w,
                  (desktop.height - h) / 2 + h};
}

void FakeDxWindow::Show() {
  script_->Log("Window.Show");
  shown = true;
}

void FakeDxWindow::Activate() { script_->Log("Window.Activate"); }

bool FakeDxWindow::GetCursorPos(int32_t* x, int32_t* y) {
  // On failure x and y are left untouched, so the caller must check the result before using them.
  if (!cursor_readable) return false;
  *x = cursor_x;
  *y = cursor_y;
  return true;
}

// Relative to the client area itself, hence always at 0,0, unlike GetClientRectOnDesktop.
DxRect FakeDxWindow::GetPresentRect() { return DxRect{0, 0, client.Width(), client.Height()}; }

bool FakeDxWindow::SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hot_x,
                                  int32_t hot_y) {
  script_->Log("Window.SetColorCursor " + std::to_string(width) + "x" + std::to_string(height));
  // A refused cursor is still logged, and the one set before stays in place.
  if (!can_make_cursor || !pixels) return false;
  cursor = Cursor{};
  cursor.width = width;
  cursor.height = height;
  cursor.hot_x = hot_x;
  cursor.hot_y = hot_y;
  // The pixels are copied, so the caller may free its array afterwards; it must hold width times
  // height values without row padding.
  cursor.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
  return true;
}

void FakeDxWindow::ShowSystemCursor(bool show) {
  script_->Log(std::string("Window.ShowSystemCursor ") + (show ? "1" : "0"));
  system_cursor_shown = show;
}

// Returns immediately instead of waiting for a click; the box is kept in boxes for the test to
// read.
void FakeDxWindow::ShowMessageBox(const char* title, const char* text, DxMessageBoxIcon icon, bool owned) {
  script_->Log(std::string("Window.MessageBox ") + text);
  boxes.push_back(Box{title, text, icon, owned});
}

// [SECTION] System

FakeDxSystem::FakeDxSystem() = default;
FakeDxSystem::~FakeDxSystem() = default;

// The caller gets the owning pointer and the system keeps only a weak one. Surfaces thus die when
// the code under test lets go of them, which LiveSurfaceCount can show.
std::shared_ptr<FakeDxSurface> FakeDxSystem::MakeSurface(const std::string& kind, uint32_t width, uint32_t height,
                                                         const DxPixelFormat& format, const DxSurfaceCaps& caps) {
  auto s = std::make_shared<FakeDxSurface>(this, kind, width, height, format, caps);
  // Dropping the dead entries here keeps the list from growing in a long run that creates and
  // releases many surfaces.
  std::erase_if(surfaces_, [](const std::weak_ptr<FakeDxSurface>& w) { return w.expired(); });
  surfaces_.push_back(s);
  return s;
}

void FakeDxSystem::LoseAllSurfaces() {
  // Locking the weak pointer skips surfaces already released and holds the others alive while they
  // are marked.
  for (auto& w : surfaces_)
    if (auto s = w.lock()) s->SetLost(true);
}

void FakeDxSystem::RestoreAllSurfaces() {
  for (auto& w : surfaces_)
    if (auto s = w.lock()) s->SetLost(false);
}

int FakeDxSystem::LiveSurfaceCount() {
  return static_cast<int>(std::count_if(surfaces_.begin(), surfaces_.end(),
                                         [](const std::weak_ptr<FakeDxSurface>& w) { return !w.expired(); }));
}

DxResult FakeDxSystem::DirectDrawEnumerateEx(
    const std::function<bool(const DxGuid* guid, const char* description, const char* name)>& callback,
    uint32_t flags) {
  DxResult r = script.Answer("DirectDrawEnumerateEx", "DirectDrawEnumerateEx " + std::to_string(flags));
  if (r != DD_OK) return r;
  // The primary display comes first, with a null GUID, and a callback that stops here sees no
  // monitors. The GUIDs passed below point into config.monitors.
  if (!callback(nullptr, "Primary Display Driver", "display")) return DD_OK;
  for (const DxGuid& g : config.monitors)
    if (!callback(&g, "Secondary Display Driver", "display2")) break;
  return DD_OK;
}

DxResult FakeDxSystem::DirectDrawCreateEx(const DxGuid* guid, std::shared_ptr<IDxDirectDraw>* out) {
  DxResult r = script.Answer("DirectDrawCreateEx", guid ? "DirectDrawCreateEx guid" : "DirectDrawCreateEx");
  if (r != DD_OK) return r;
  // A null GUID means the default display; it is stored as an empty GUID plus a flag, since the
  // GUID alone would not tell the two cases apart.
  auto made = std::make_shared<FakeDirectDraw>(this, guid ? *guid : DxGuid{}, guid == nullptr);
  direct_draw_ = made;
  *out = made;
  return DD_OK;
}

DxResult FakeDxSystem::D3DXInitialize() {
  // The count moves even when the script then reports a failure; it is back at its old value once
  // each initialise is matched by an uninitialise.
  ++d3dx_initialised;
  return script.Answer("D3DXInitialize", "D3DXInitialize");
}

DxResult FakeDxSystem::D3DXUninitialize() {
  --d3dx_initialised;
  return script.Answer("D3DXUninitialize", "D3DXUninitialize");
}

namespace {

uint32_t RoundUpPow2(uint32_t n) {
  uint32_t p = 1;
  while (p < n && p < (1u << 30)) p <<= 1;
  return p;
}

}  // namespace

DxResult FakeDxSystem::D3DXCreateTexture(IDxDevice* device, uint32_t* flags, uint32_t* width, uint32_t* height,
                                         DxTextureFormat* format, uint32_t* mip_count,
                                         std::shared_ptr<IDxSurface>* out) {
  // The entry shows the size asked for, before rounding.
  DxResult r = script.Answer("D3DXCreateTexture", "D3DXCreateTexture " + std::to_string(*width) + "x" +
                                                      std::to_string(*height));
  if (r != DD_OK) return r;
  if (!device || !width || !height || !format || !out) return DDERR_INVALIDPARAMS;
  uint32_t w = RoundUpPow2(std::max(1u, *width));
  uint32_t h = RoundUpPow2(std::max(1u, *height));
  DxDeviceDesc desc;
  // On the fake device this adds a "Device.GetCaps" entry to the log and uses up a scripted answer
  // for it; if that fails, desc keeps its defaults.
  device->GetCaps(&desc);
  // A square-only device gets the larger side for both: 100x60 is rounded to 128x64 and then
  // becomes 128x128.
  if (desc.tri_texture_caps & D3DPTEXTURECAPS_SQUAREONLY) w = h = std::max(w, h);
  // Imitates a library that picks another format than the one asked for. The caller must read
  // format back, as with width and height.
  if (config.d3dx_substitute != DxTextureFormat::kUnknown) *format = config.d3dx_substitute;
  DxPixelFormat pf = DxFormatFor(*format);
  if (pf.rgb_bit_count == 0) return DDERR_INVALIDPIXELFORMAT;
  bool mips = !(flags && (*flags & D3DX_TEXTURE_NOMIPMAP));
  uint32_t levels = 1;
  if (mips)
    for (uint32_t s = std::max(w, h); s > 1; s >>= 1) ++levels;
  *out = MakeSurface("texture", w, h, pf, DxSurfaceCaps{DDSCAPS_TEXTURE | (mips ? DDSCAPS_MIPMAP : 0u), 0});
  *width = w;
  *height = h;
  if (mip_count) *mip_count = levels;
  return DD_OK;
}

DxResult FakeDxSystem::D3DXLoadTextureFromMemory(IDxDevice*, IDxSurface* texture, uint32_t mip_level,
                                                 const void* data, DxTextureFormat format, uint32_t pitch,
                                                 const DxRect* dest, uint32_t filter) {
  // The level is logged as a signed number, so 0xFFFFFFFF appears as -1. Level and filter serve
  // the log only; the pixels go straight into the surface passed in.
  DxResult r = script.Answer("D3DXLoadTextureFromMemory", "D3DXLoadTextureFromMemory " +
                                                              std::to_string(static_cast<int32_t>(mip_level)) + " " +
                                                              std::to_string(filter));
  if (r != DD_OK) return r;
  return DxLoadSurfaceFromMemory(texture, data, format, pitch, dest);
}

// Only logs and answers; no smaller levels are computed.
DxResult FakeDxSystem::D3DXMakeMipmaps(IDxSurface*) { return script.Answer("D3DXMakeMipmaps", "D3DXMakeMipmaps"); }
