/*
 * Draws one set of textured quads in two ways, with a call per quad or with a single indexed call,
 * into a framebuffer of its own. The constructor uploads the texture and builds the vertices and
 * indices once; both draw methods then go through Begin, which sets the whole state again, so they
 * differ just in how they submit. Finish reads from whatever framebuffer is bound, so it belongs
 * directly after a draw. The GlDxSystem is held by reference and must outlive this object.
 */
#include "engine/platform/gl_reference_quads.h"

#include <cstring>

#include "engine/platform/gl_dx_system.h"
#include "engine/platform/gl_functions.h"

GlReferenceQuads::GlReferenceQuads(GlDxSystem& system, int width, int height, const std::vector<uint32_t>& texture,
                                   int texture_side, const std::vector<DxRect>& quads)
    : system_(system), width_(width), height_(height), quad_count_(static_cast<int>(quads.size())) {
  system_.MakeCurrent();
  const GlFunctions& gl = system_.Gl();
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl.GenFramebuffers(1, &framebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Reads texture_side * texture_side words from the vector, each 0xAARRGGBB, so it must hold at
  // least that many.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_side, texture_side, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               texture.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Four vertices per quad: x y z, a reserved word, diffuse, specular, u v.
  vertices_.resize(quads.size() * 4 * 32);
  for (size_t q = 0; q < quads.size(); ++q) {
    const DxRect& r = quads[q];
    const float corners[4][4] = {{static_cast<float>(r.left), static_cast<float>(r.top), 0, 0},
                                 {static_cast<float>(r.right), static_cast<float>(r.top), 1, 0},
                                 {static_cast<float>(r.right), static_cast<float>(r.bottom), 1, 1},
                                 {static_cast<float>(r.left), static_cast<float>(r.bottom), 0, 1}};
    for (int k = 0; k < 4; ++k) {
      // Corner 2 of quad 1 starts at byte (1 * 4 + 2) * 32 = 192.
      uint8_t* v = vertices_.data() + (q * 4 + k) * 32;
      const float xyz[4] = {corners[k][0], corners[k][1], 0.1f, 0.5f};
      // White diffuse leaves the texture's colour unchanged under GL_MODULATE. The second word
      // fills the specular place, which Begin leaves disabled.
      const uint32_t colours[2] = {0xFFFFFFFF, 0xFF000000};
      std::memcpy(v, xyz, 16);
      std::memcpy(v + 16, colours, 8);
      std::memcpy(v + 24, &corners[k][2], 8);
    }
    const uint32_t base = static_cast<uint32_t>(q * 4);
    // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gives 4 5 6 and 4 6 7,
    // the same split as the fan in DrawOneCallEach.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  }
}

GlReferenceQuads::~GlReferenceQuads() {
  // The names below belong to this context, so it must be current before they are deleted.
  system_.MakeCurrent();
  system_.Gl().DeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colour_);
  glDeleteTextures(1, &texture_);
}

void GlReferenceQuads::Begin() {
  system_.MakeCurrent();
  // Flushed before the binding and state changes below, so that the system's gathered draws are
  // not made under them.
  system_.FlushDraws();
  system_.Gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_ALPHA_TEST);
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Maps one unit to one pixel with y = 0 at the framebuffer's first row; the vertices' z of 0.1
  // lies inside the -1 to 1 range.
  glOrtho(0, width_, 0, height_, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  system_.Gl().ActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
  // These are client memory addresses, which holds only while no buffer is bound to
  // GL_ARRAY_BUFFER. vertices_ must not be resized between here and the draw.
  glVertexPointer(3, GL_FLOAT, 32, vertices_.data());
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, 32, vertices_.data() + 16);
  glTexCoordPointer(2, GL_FLOAT, 32, vertices_.data() + 24);
}

void GlReferenceQuads::DrawOneCallEach() {
  Begin();
  for (int q = 0; q < quad_count_; ++q) glDrawArrays(GL_TRIANGLE_FAN, q * 4, 4);
}

void GlReferenceQuads::DrawBatched() {
  Begin();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, indices_.data());
}

uint32_t GlReferenceQuads::Finish() {
  uint32_t pixel = 0;
  glReadPixels(width_ / 2, height_ / 2, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
  return pixel;
}
