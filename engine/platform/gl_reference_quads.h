#pragma once
// Plain OpenGL drawings of textured, alpha-blended quads into an offscreen
// framebuffer: the yardsticks the frame benchmark measures the display
// against (one draw call per quad, and all quads in one draw call, the
// floor on a given OpenGL).
#include <cstdint>
#include <vector>

#include "engine/platform/dx_types.h"

class GlDxSystem;

class GlReferenceQuads {
 public:
  // Quads of the texture's size at the given top-left corners, drawn into a
  // width x height framebuffer with the same 32-byte vertices the display
  // uses.
  GlReferenceQuads(GlDxSystem& system, int width, int height, const std::vector<uint32_t>& texture,
                   int texture_side, const std::vector<DxRect>& quads);
  ~GlReferenceQuads();
  GlReferenceQuads(const GlReferenceQuads&) = delete;
  GlReferenceQuads& operator=(const GlReferenceQuads&) = delete;

  void DrawOneCallEach();
  void DrawBatched();
  // Waits for the drawing by reading one pixel back (0xAARRGGBB).
  uint32_t Finish();

 private:
  void Begin();
  GlDxSystem& system_;
  int width_;
  int height_;
  uint32_t framebuffer_ = 0;
  uint32_t colour_ = 0;
  uint32_t texture_ = 0;
  std::vector<uint8_t> vertices_;
  std::vector<uint32_t> indices_;
  int quad_count_ = 0;
};
