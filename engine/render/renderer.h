#pragma once
// TRenderer: the engine's drawing interface. Every drawing client talks to
// it, never to the device. It keeps the drawing state machine (frame,
// render target, 2D, 3D) and refuses calls made in the wrong state with a
// trace line, owns the clip-rectangle stack, remembers the bound texture,
// measures the frame rate and can draw a statistics overlay over each
// frame. Device work goes to the display handler, which it creates and
// owns. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/matrix.h"
#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/foundation/rect.h"
#include "engine/render/vertex_data.h"

class TDxDisplayHandler;
class TTexture;

// Blend modes.
inline constexpr int32_t kBlendAlpha = 0;
inline constexpr int32_t kBlendOpaque = 1;
inline constexpr int32_t kBlendAdditive = 2;
inline constexpr int32_t kBlendSubtract = 3;
inline constexpr int32_t kBlendMultiply = 4;

inline constexpr int kFrameRingSize = 15;

struct TRendererState {
  uint32_t ring_index = 0;
  float frames_per_second = 0.0f;
  uint32_t frame_times[kFrameRingSize] = {};
  bool stats_overlay_shown = false;
  bool overlay_created = false;  // the overlay's text layout exists
  std::shared_ptr<TTexture> current_texture;
  std::vector<TRect> clip_stack;
  bool in_2d = false;
  bool in_3d = false;
  bool in_frame = false;
  bool in_render_target = false;
};

class TRenderer {
 public:
  // The first call makes the renderer (its state, then the display handler).
  static TRenderer* Instance();
  // Deletes the display handler and then the state; clears the instance.
  static void Destroy();
  // Without making one (inline: every sprite draw asks).
  static TRenderer* Existing() { return existing_; }

  // [SECTION] Frame and state brackets
  bool BeginDraw(bool preserve);
  void EndDraw(bool present);
  // The drawing of the frames ended so far is done now (nothing while a
  // frame is drawn).
  void FinishDrawing();
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int32_t mode);
  void EndRenderTarget();
  bool Begin2d();
  void End2d();
  bool Begin3d();
  void End3d();
  bool IsIn2d() const { return state_->in_2d; }
  bool IsIn3d() const { return state_->in_3d; }
  bool IsDrawing() const { return state_->in_frame || state_->in_render_target; }

  // [SECTION] Drawing
  void DrawVertices(int32_t primitive_type, const TVertexData& vertices);
  void SetTexture(const std::shared_ptr<TTexture>& texture);
  const std::shared_ptr<TTexture>& GetTexture() const { return state_->current_texture; }
  void SetBlendMode(int32_t mode);
  // The rectangle is relative to the current viewport, or in the target
  // texture's pixels with a target.
  void FillRect(const TRect& rect, const TVec4& color, const std::shared_ptr<TTexture>& target = nullptr);
  // The rectangle (relative to the current viewport, cut to it and to the
  // clip rectangle) takes the colour, opaque. On the screen inside a frame
  // it is cleared, which shades no fragment; elsewhere it is FillRect's.
  void ClearRect(const TRect& rect, const TVec4& color);

  // [SECTION] Clip rectangles and viewports
  void PushClipRect(const TRect& rect);
  void PopClipRect();
  TRect GetClipRect() const;
  TRect GetViewport() const;
  void PushViewport(const TRect& rect);
  void PopViewport();

  // [SECTION] Device state
  void SetCullMode(int32_t mode);
  void SetZWrite(bool on);
  void SetZEnable(bool on);
  void SetTextureFilter(int32_t filter);
  void SetTextureAddressMode(int32_t u_mode, int32_t v_mode);
  void SetShadeMode(int32_t mode);
  void SetViewTransform(const TMat4& matrix);
  void GetViewTransform(TMat4* matrix) const;
  bool RequiresSquareTextures() const;

  // [SECTION] Options and overlay
  void SetOption(const TString& name, const TString& value);
  TString GetOption(const TString& name) const;
  bool ToggleStatsOverlay();
  float GetFramesPerSecond() const { return state_->frames_per_second; }

  TDxDisplayHandler* GetDisplayHandler() const { return handler_.get(); }
  const TRendererState& GetState() const { return *state_; }

 private:
  static inline TRenderer* existing_ = nullptr;
  TRenderer();
  ~TRenderer();
  bool IsSimple(const TTexture* texture) const;
  // Begin2d and Begin3d: the checks in order, each refusal traced.
  bool EnterBracket(bool* flag, const char* in_2d, const char* in_3d, const char* outside,
                    bool (TDxDisplayHandler::*begin)());
  void DrawStatsOverlay();

  std::unique_ptr<TRendererState> state_;
  std::unique_ptr<TDxDisplayHandler> handler_;
};
