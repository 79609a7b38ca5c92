#pragma once
// TDxDisplayHandler: the display back end behind the renderer and the
// platform. Its display side (dx_display_handler.cpp) puts the game window
// into windowed or full-screen mode, falls back to the other mode when a
// mode cannot be had, and keeps the device usable across mode changes and
// exhausted video memory. Its drawing side (dx_display_draw.cpp) carries
// out the renderer's calls: frames, 2D and 3D state, the 2D projection,
// viewports and clipping, blend modes and texture stages, vertex lists,
// rectangle fills, drawing into textures and the texel-offset calibration.
//
// Failures never raise: they mark DirectX broken (setting "dxbroken" = "1"),
// frames are skipped while BeginDraw answers false, and the event pump
// calls Restore while the device is not valid.
#include <cstdint>
#include <memory>

#include "engine/foundation/matrix.h"
#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/render/platform_data.h"
#include "engine/foundation/rect.h"
#include "engine/render/vertex_data.h"

class TDisplayHost;
class TRenderer;
class TTexture;
class TTextureData;
class TDxTextureData;

class TDxDisplayHandler {
 public:
  // Made by the renderer, which owns it; the host and its display interface
  // are the ones installed now (GetDisplayHost).
  static TDxDisplayHandler* Create(TRenderer* renderer);
  static TDxDisplayHandler* Instance();
  ~TDxDisplayHandler();
  TDxDisplayHandler(const TDxDisplayHandler&) = delete;
  TDxDisplayHandler& operator=(const TDxDisplayHandler&) = delete;

  // [SECTION] Display mode and recovery
  void SetDisplay(int32_t width, int32_t height, bool full_screen, bool force, bool quiet, bool embedded_child);
  bool SetFullscreen(bool full_screen);
  bool IsFullscreen() const { return data_->full_screen; }
  void GetDisplayMode(int32_t* width, int32_t* height, bool* full_screen) const;
  void Restore();
  void RestoreAssets();
  bool IsDeviceValid();
  bool IsActive() const { return data_->display_valid && !data_->directx_broken; }
  void MarkDirectXBroken();
  void MarkDirectXBrokenThrottled();
  void OutOfVideoMemory();
  void ResetWorkingCount() { data_->working_count = 0; }
  void RefreshDesktopInfo();
  bool IsFrameReady();
  void WaitForFlip();
  // A new surface object for a new texture.
  TTextureData* CreateTextureData();

  // [SECTION] Cursor and window (the context's)
  TPoint UpdateMouse(int32_t x, int32_t y);
  TPoint GetMousePosition();
  void EraseMouse();
  void ResetMouse();
  void ShowCursor(bool show);
  void UpdateSystemCursor(bool show);
  bool SetCursorImage(const std::shared_ptr<TTexture>& texture, int32_t hot_x, int32_t hot_y, bool alpha_image);
  void UpdateDisplayRect();
  TPoint GetWindowOrigin();
  void SetVSync(bool on);
  void FlipToGdi();

  // [SECTION] Drawing
  bool BeginDraw(bool preserve);
  void EndDraw(bool present);
  // Waits until what was drawn into the back buffer is done. The display
  // gathers a frame's drawing until it is shown or read: a frame drawn and
  // not shown would otherwise be done with the next one.
  void FinishDrawing();
  bool Begin2d();
  void End2d();
  bool Begin3d();
  void End3d() {}
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int32_t mode);
  void EndRenderTarget();
  void DrawVertices(int32_t primitive_type, const TVertexData& vertices);
  void FillRect(const TRect& rect, const TVec4& color, const std::shared_ptr<TTexture>& target);
  // The rectangle in surface pixels; see TRenderer::ClearRect.
  void ClearRect(const TRect& rect, const TVec4& color);
  void SetTexture(const std::shared_ptr<TTexture>& texture);
  void SetBlendMode(int32_t mode);
  void SetBlendStages(int32_t mode);
  void SetCullMode(int32_t mode);
  void SetZWrite(bool on);
  void SetZEnable(bool on);
  void SetTextureFilter(int32_t filter);
  void SetTextureAddressMode(int32_t u_mode, int32_t v_mode);
  void SetShadeMode(int32_t mode);
  void SetWorldTransform(const TMat4& matrix);
  void SetViewTransform(const TMat4& matrix);
  void GetViewTransform(TMat4* matrix);
  void SetProjectionTransform(const TMat4& matrix);
  void SetAmbientLight(const TVec4& color);
  void SetMaterial(const DxMaterial& material);
  void SetPerspective(float near_plane, float far_plane, float fov, float aspect);
  TRect GetViewport() const { return data_->viewport; }
  void PushViewport(const TRect& rect);
  void PopViewport();
  void SetViewport(const TRect& rect);
  void SetClipRect(const TRect& rect);
  void SetOption(const TString& name, const TString& value);
  TString GetOption(const TString& name) const;
  void CalibrateTexelOffset();
  bool RequiresSquareTextures() const { return data_->square_textures_only; }

  // [SECTION] For the surface objects, the context and the tests
  TPlatformData& Data() { return *data_; }
  const TPlatformData& Data() const { return *data_; }
  TDisplayHost& Host() { return host_; }
  IDxSystem* System() { return system_; }
  bool hardware_indexing() const { return hardware_indexing_; }
  bool software_deindexing() const { return software_deindexing_; }
  void set_software_deindexing(bool on) { software_deindexing_ = on; }
  // The surface of a texture's surface object, or none.
  std::shared_ptr<IDxSurface> SurfaceOf(const TTexture* texture);
  TTextureData* DataOf(const TTexture* texture);

 private:
  struct DisplayAttempt {
    int32_t width;
    int32_t height;
    bool full_screen;
    bool force;
    bool quiet;
    bool embedded_child;
  };
  // The attempt a failed set-up asks for, and the box shown after it.
  struct DisplayFallback {
    bool run = false;
    DisplayAttempt next{};
    const char* box_after = nullptr;
  };

  explicit TDxDisplayHandler(TRenderer* renderer);
  void SetDisplayOnce(DisplayAttempt attempt, DisplayFallback* fallback);
  void SetDisplayOnDevice(const DisplayAttempt& attempt, bool active, DisplayFallback* fallback);
  void ApplyDeviceState();
  void ShowBox(const char* text, DxMessageBoxIcon icon, bool owned = false, const char* title = "Error");
  void Exit();
  bool SetDeviceViewport(const TRect& rect);
  bool ApplyViewport();
  uint32_t SelectVertexFormat(int32_t kind) {
    // Every sprite's list: unlit 2D, lighting already off, the projection
    // current; nothing to set.
    if (kind == kVertexKindLit2d && lighting_ == 0 && !data_->projection_stale) return D3DFVF_LVERTEX;
    return SelectVertexFormatAndState(kind);
  }
  // Sets lighting and the 2D projection as the kind needs.
  uint32_t SelectVertexFormatAndState(int32_t kind);
  void DrawIndexed(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count, const uint16_t* indices,
                   uint32_t index_count);
  void CopyBackBufferToTexture(IDxSurface* texture, const TRect& area);
  void CopyBackBufferAlphaToTexture(IDxSurface* texture, const TRect& area);
  void SetTextureAlphaOpaque(IDxSurface* texture);
  bool IsAlphaRenderTarget() const { return data_->render_target_mode == 4 && data_->render_target_texture; }
  // Both report whether the device took the value.
  bool SetRenderState(DxRenderState state, uint32_t value, int line);
  bool SetStageState(DxTextureStageState state, uint32_t value, int line);
  // What the blend stages depend on besides the mode.
  struct StageInputs {
    int32_t mode = 0;
    bool textured = false;
    bool alpha_target = false;
    bool new_subtractive = false;
    bool new_render_blend = false;
    bool operator==(const StageInputs&) const = default;
  };
  StageInputs StageInputsFor(int32_t mode) const;
  // Forgets what the device was last given (a new device, or its state set
  // anew): the next calls set it again.
  void ForgetDeviceState();

  TRenderer* renderer_;
  // Sprites drawn one after another mostly share a texture: binding it
  // again, under the same blend stages, needs no device calls. Valid only
  // while the device took every call (a failed one is tried again).
  bool texture_current_ = false;
  bool stages_current_ = false;
  StageInputs stage_inputs_;
  // The texture last handed in and its surface object: the renderer keeps
  // the texture it hands in until it hands in another, so the pointer
  // cannot name a newer texture while it matches (a texture's surface
  // object is its own for its life; the surface in it may change).
  const TTexture* memo_texture_ = nullptr;
  TDxTextureData* memo_dx_ = nullptr;
  // D3DRENDERSTATE_LIGHTING as the vertex format last set it; -1 unknown.
  int32_t lighting_ = -1;
  // The device viewport as last set: every window pushes and pops its
  // viewport and clip, most of them back to the same device rectangle.
  // What it was made from, so that the same rectangle skips the clamping.
  struct ViewportInputs {
    TRect rect;
    TRect surface;
    bool embedded = false;
    float scale = 1.0f;
    bool operator==(const ViewportInputs&) const = default;
  };
  bool viewport_current_ = false;
  DxViewport device_viewport_{};
  ViewportInputs viewport_inputs_;
  TDisplayHost& host_;
  IDxSystem* system_;
  std::unique_ptr<TPlatformData> data_;
  bool hardware_indexing_ = true;
  bool software_deindexing_ = false;
};
