// The OpenGL implementation's 3D device: Direct3D 7's fixed-function state
// mapped onto OpenGL 2.1, and the gathering of draws.
//
// Mapping: stage 0 is GL_COMBINE (the texture factor is GL_CONSTANT, an
// alpha-replicated argument a GL_SRC_ALPHA operand); without a texture a
// white texel is bound; alpha test is glAlphaFunc with the reference / 255;
// specular is the secondary colour; flat shading takes the first vertex.
// Clip space is adjusted after the projection: y is flipped so that
// framebuffer rows run top to bottom, depth 0..1 becomes -1..1, and the
// picture moves half a pixel so that whole coordinates are pixel centres.
// That flip mirrors the winding, so Direct3D's clockwise is OpenGL's
// counter-clockwise.
//
// Draws with the same state are gathered as indexed lists (fans and strips
// unrolled with their winding and first vertex kept), kept with their state
// when the state changes, and drawn when the frame is shown or anything
// reads or writes a surface (gl_frame_repeats.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_objects.h"

namespace {

// A vertex as the mipmap check reads it: its place in screen pixels and its
// texture coordinates.
struct ScreenTexel {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
};

// The vertex (position first, the texture coordinates at byte 24) through
// the screen transform, the pixels of the viewport scale included (where it
// lands does not matter, only how far apart vertices land); false behind
// the eye, where the draw is clipped and nothing can be told.
bool ToScreen(const uint8_t* vertex, bool pre_transformed, const float (&to_clip)[4][4], float half_w, float half_h,
              ScreenTexel* out) {
  // Eight floats are the vertex's 32 bytes: 0 to 2 are the position, and 6 and 7 are the texture
  // coordinates at bytes 24 and 28. Copying them out asks no alignment of the caller's pointer.
  float p[8];
  std::memcpy(p, vertex, sizeof p);
  out->u = p[6];
  out->v = p[7];
  if (pre_transformed) {
    out->x = p[0];
    out->y = p[1];
    return true;
  }
  float clip[4];
  // A row vector times the matrix, with the position's w taken as 1, so row 3 is added as it is.
  for (int j = 0; j < 4; ++j) clip[j] = p[0] * to_clip[0][j] + p[1] * to_clip[1][j] + p[2] * to_clip[2][j] + to_clip[3][j];
  if (clip[3] <= 1e-6f) return false;
  out->x = clip[0] / clip[3] * half_w;
  out->y = clip[1] / clip[3] * half_h;
  return true;
}

// The row-vector product a b.
void Multiply(const float (&a)[4][4], const float (&b)[4][4], float (&out)[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
}

// Whether the triangle shows a texture of tw x th texels smaller than its
// texels along either screen axis, where a mipmap would be read.
bool Minifies(const ScreenTexel& a, const ScreenTexel& b, const ScreenTexel& c, float tw, float th) {
  // The two edges from a, in pixels; det is twice the signed area. Solving them against the texel
  // edges gives the gradients. A 64-texel picture over a right triangle 32 pixels wide and high
  // has dudx = 64 * 32 / 1024 = 2, so it minifies; over 64 pixels it is 1 and does not.
  const float dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
  const float det = dx1 * dy2 - dx2 * dy1;
  if (std::fabs(det) < 1e-6f) return false;  // no area: nothing is sampled
  const float du1 = (b.u - a.u) * tw, du2 = (c.u - a.u) * tw;
  const float dv1 = (b.v - a.v) * th, dv2 = (c.v - a.v) * th;
  // Texels per pixel along x and along y.
  const float dudx = (du1 * dy2 - du2 * dy1) / det, dvdx = (dv1 * dy2 - dv2 * dy1) / det;
  const float dudy = (dx1 * du2 - dx2 * du1) / det, dvdy = (dx1 * dv2 - dx2 * dv1) / det;
  const float most = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
  // Squared lengths are compared, which saves the root. The margin of a thousandth keeps a picture
  // drawn at its own size from counting as shrunk through rounding.
  return most > 1.001f * 1.001f;
}

// The values the constructor fills the table with. States not listed start at 0, which leaves
// blending and the alpha test off.
uint32_t DefaultRenderState(uint32_t state) {
  switch (state) {
    case D3DRENDERSTATE_ZENABLE:
    case D3DRENDERSTATE_ZWRITEENABLE:
    case D3DRENDERSTATE_CLIPPING:
    case D3DRENDERSTATE_LIGHTING:
    case D3DRENDERSTATE_COLORVERTEX:
      return 1;
    case D3DRENDERSTATE_SHADEMODE: return D3DSHADE_GOURAUD;
    case D3DRENDERSTATE_SRCBLEND: return D3DBLEND_ONE;
    case D3DRENDERSTATE_DESTBLEND: return D3DBLEND_ZERO;
    case D3DRENDERSTATE_CULLMODE: return D3DCULL_CCW;
    case D3DRENDERSTATE_ZFUNC: return D3DCMP_LESSEQUAL;
    case D3DRENDERSTATE_ALPHAFUNC: return 8;  // always
    case D3DRENDERSTATE_TEXTUREFACTOR: return 0xFFFFFFFF;
    default: return 0;
  }
}

// Starting values of the texture stage. GetTextureStageState also answers with them for stages
// other than 0, whose settings are not stored.
uint32_t DefaultStageState(uint32_t state) {
  switch (state) {
    case D3DTSS_COLOROP: return D3DTOP_MODULATE;
    case D3DTSS_ALPHAOP: return D3DTOP_SELECTARG1;
    case D3DTSS_COLORARG1:
    case D3DTSS_ALPHAARG1:
      return D3DTA_TEXTURE;
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG2:
      return D3DTA_CURRENT;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
      return D3DTADDRESS_WRAP;
    case D3DTSS_MAGFILTER: return D3DTFG_POINT;
    case D3DTSS_MINFILTER: return D3DTFN_POINT;
    case D3DTSS_MIPFILTER: return D3DTFP_NONE;
    default: return 0;
  }
}

// Takes Direct3D's blend numbers; one outside the list falls back to GL_ONE instead of handing
// OpenGL an invalid enum.
GLenum BlendFactor(uint32_t f) {
  switch (f) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum CompareFunction(uint32_t f) {
  // Indexed by Direct3D's comparison number, 1 to 8: D3DCMP_LESSEQUAL is 4 and finds GL_LEQUAL.
  // Slot 0 is no Direct3D function and passes everything, as do numbers past the table.
  static const GLenum kFunctions[] = {GL_ALWAYS, GL_NEVER,  GL_LESS,     GL_EQUAL,
                                      GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return f < 9 ? kFunctions[f] : GL_ALWAYS;
}

// Splits 0xAARRGGBB into red, green, blue, alpha from 0 to 1: 0x80FF0000 becomes 1, 0, 0 and about
// 0.502.
void ColorOf(uint32_t argb, GLfloat out[4]) {
  out[0] = ((argb >> 16) & 0xFF) / 255.0f;
  out[1] = ((argb >> 8) & 0xFF) / 255.0f;
  out[2] = (argb & 0xFF) / 255.0f;
  out[3] = (argb >> 24) / 255.0f;
}

GLenum SourceOf(uint32_t arg) {
  // The mask takes off the complement and alpha-replicate bits, which the operand functions below
  // read.
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;  // diffuse, and "current" at the first stage
  }
}

GLenum ColorOperandOf(uint32_t arg) {
  const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  // Alpha replication picks the alpha operand even for the colour combiner, so one alpha value
  // feeds red, green and blue.
  if (arg & D3DTA_ALPHAREPLICATE) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

GLenum AlphaOperandOf(uint32_t arg) { return (arg & D3DTA_COMPLEMENT) ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA; }

// One combiner (colour or alpha) of the texture environment.
void Combine(uint32_t op, uint32_t arg1, uint32_t arg2, bool alpha) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
  const GLenum src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
  const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
  const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  auto operand = [alpha](uint32_t arg) { return alpha ? AlphaOperandOf(arg) : ColorOperandOf(arg); };
  // For the single-argument operations only this source matters, since GL_REPLACE reads source 0
  // alone; SELECTARG2 therefore moves its argument into first place.
  uint32_t first = arg1;
  GLenum mode = GL_REPLACE;
  switch (op) {
    case D3DTOP_SELECTARG1: break;
    case D3DTOP_SELECTARG2: first = arg2; break;
    // A disabled stage lets the vertex colour through untouched.
    case D3DTOP_DISABLE: first = D3DTA_DIFFUSE; break;
    // Every operation not named above is drawn as a plain product of both arguments.
    default: mode = GL_MODULATE; break;
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
  glTexEnvi(GL_TEXTURE_ENV, src0, static_cast<GLint>(SourceOf(first)));
  glTexEnvi(GL_TEXTURE_ENV, operand0, static_cast<GLint>(operand(first)));
  // Source 1 is set under GL_REPLACE too, where it is ignored, so the calls are the same for every
  // operation.
  glTexEnvi(GL_TEXTURE_ENV, src1, static_cast<GLint>(SourceOf(arg2)));
  glTexEnvi(GL_TEXTURE_ENV, operand1, static_cast<GLint>(operand(arg2)));
}

// How many vertices a primitive of the type uses out of count.
bool PrimitiveShape(uint32_t type, GLenum* mode) {
  // Strips and fans answer with the list mode because Append unrolls them. That lets a fan and a
  // triangle list share one batch. An unknown type leaves mode unwritten.
  switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS; return true;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
      *mode = GL_LINES;
      return true;
    case D3DPT_TRIANGLELIST:
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      *mode = GL_TRIANGLES;
      return true;
    default: return false;
  }
}

}  // namespace

GlDevice::GlDevice(GlDxSystem* system, std::shared_ptr<GlFramebufferSurface> target, DxDeviceDesc desc)
    : system_(system), target_(std::move(target)), desc_(std::move(desc)) {
  // Both tables get their defaults before any setter runs, because the setters compare against the
  // stored value and skip equal ones.
  for (uint32_t i = 0; i < 256; ++i) state_.render_states[i] = DefaultRenderState(i);
  for (uint32_t i = 0; i < 32; ++i) state_.stage_states[i] = DefaultStageState(i);
  state_.viewport = DxViewport{0, 0, target_->Width(), target_->Height(), 0.0f, 1.0f};
  system_->SetDevice(this);
}

GlDevice::~GlDevice() {
  // Another device may have been registered since; then its registration must stay. The flush
  // comes first, while the system still points at this device and its queued draws.
  if (system_->Device() == this) {
    system_->FlushDraws();
    system_->SetDevice(nullptr);
  }
}

DxResult GlDevice::GetCaps(DxDeviceDesc* desc) {
  if (desc) *desc = desc_;
  return DD_OK;
}

DxResult GlDevice::BeginScene() {
  // The flag only keeps begin and end paired; the draw calls do not look at it.
  if (in_scene_) return D3DERR_SCENE_IN_SCENE;
  in_scene_ = true;
  return DD_OK;
}

DxResult GlDevice::EndScene() {
  if (!in_scene_) return D3DERR_SCENE_NOT_IN_SCENE;
  in_scene_ = false;
  // Closes the batch into pending_. No OpenGL drawing happens here; that waits for Realize.
  Flush();
  return DD_OK;
}

DxResult GlDevice::Clear(uint32_t rect_count, const DxRect* rects, uint32_t flags, uint32_t color, float z,
                         uint32_t) {
  // Primitives gathered so far must enter pending_ ahead of the clear, or it would wipe what was
  // drawn after it instead of before.
  Flush();
  GlRecordedDraw clear;
  clear.clear = true;
  // Keeps just the colour and depth bits, and depth only when the target has a depth buffer.
  clear.clear_flags = flags & (D3DCLEAR_TARGET | (target_->HasDepth() ? D3DCLEAR_ZBUFFER : 0u));
  clear.clear_color = color;
  clear.clear_z = z;
  // Without rectangles the viewport is cleared. A viewport at 10, 20 of 100 x 50 becomes the
  // rectangle 10, 20, 110, 70, as DxRect holds edges and not sizes.
  if (rect_count == 0 || !rects) {
    const DxViewport& v = state_.viewport;
    clear.clear_rects.push_back(DxRect{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y),
                                       static_cast<int32_t>(v.x + v.width), static_cast<int32_t>(v.y + v.height)});
  } else {
    clear.clear_rects.assign(rects, rects + rect_count);
  }
  // With no usable flag left nothing is queued, yet the call still succeeds.
  if (clear.clear_flags) pending_.push_back(std::move(clear));
  return DD_OK;
}

void GlDevice::DrawClear(const GlRecordedDraw& clear) {
  const GlFunctions& gl = system_->Gl();
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
  GLbitfield bits = 0;
  if (clear.clear_flags & D3DCLEAR_TARGET) {
    GLfloat c[4];
    ColorOf(clear.clear_color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // glClear obeys the write masks, and an earlier draw may have left the depth mask off, so each
    // buffer to be cleared has its mask opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (clear.clear_flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(clear.clear_z);
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glEnable(GL_SCISSOR_TEST);
  for (const DxRect& r : clear.clear_rects) {
    // The scissor box is what confines glClear to a rectangle. Rows run top to bottom in the
    // framebuffer, so top serves as y unchanged. Widths and heights below 0 become 0, since
    // glScissor refuses negative sizes and would keep the previous box.
    glScissor(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
    glClear(bits);
  }
}

DxResult GlDevice::SetViewport(const DxViewport& viewport) {
  if (!(viewport == state_.viewport)) {
    // Must come before the store: Flush copies state_ whole, so primitives already gathered have
    // to be closed off under the old value. An equal value skips this and lets the batch keep
    // growing. The other setters follow the same pattern.
    Changing();
    state_.viewport = viewport;
  }
  return DD_OK;
}

DxResult GlDevice::GetViewport(DxViewport* viewport) {
  if (viewport) *viewport = state_.viewport;
  return DD_OK;
}

DxResult GlDevice::SetTransform(DxTransformState state, const DxMatrix& matrix) {
  // 1, 2 and 3 are Direct3D 7's world, view and projection, and the number is used directly as the
  // index into transforms.
  if (state < 1 || state > 3) return DDERR_INVALIDPARAMS;
  if (!(state_.transforms[state] == matrix)) {
    Changing();
    state_.transforms[state] = matrix;
  }
  return DD_OK;
}

DxResult GlDevice::GetTransform(DxTransformState state, DxMatrix* matrix) {
  if (state < 1 || state > 3 || !matrix) return DDERR_INVALIDPARAMS;
  *matrix = state_.transforms[state];
  return DD_OK;
}

DxResult GlDevice::SetRenderState(DxRenderState state, uint32_t value) {
  // The table has 256 entries, so this test is also the bounds check.
  if (state >= 256) return DDERR_INVALIDPARAMS;
  if (state_.render_states[state] != value) {
    Changing();
    state_.render_states[state] = value;
  }
  return DD_OK;
}

DxResult GlDevice::GetRenderState(DxRenderState state, uint32_t* value) {
  if (state >= 256 || !value) return DDERR_INVALIDPARAMS;
  *value = state_.render_states[state];
  return DD_OK;
}

DxResult GlDevice::SetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t value) {
  if (state >= 32) return DDERR_INVALIDPARAMS;
  if (stage != 0) return DD_OK;  // one stage is all the display uses
  if (state_.stage_states[state] != value) {
    Changing();
    state_.stage_states[state] = value;
  }
  return DD_OK;
}

DxResult GlDevice::GetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t* value) {
  if (state >= 32 || !value) return DDERR_INVALIDPARAMS;
  *value = stage == 0 ? state_.stage_states[state] : DefaultStageState(state);
  return DD_OK;
}

DxResult GlDevice::SetTexture(uint32_t stage, const std::shared_ptr<IDxSurface>& texture) {
  if (stage != 0) return DD_OK;
  // Compares which surface it is, not what it shows. New content in the same surface is told apart
  // by the stamp that Flush records.
  if (texture != texture_) {
    Changing();
    texture_ = texture;
  }
  return DD_OK;
}

DxResult GlDevice::SetMaterial(const DxMaterial& material) {
  if (!(material == state_.material)) {
    Changing();
    state_.material = material;
  }
  return DD_OK;
}

DxResult GlDevice::GetRenderTarget(std::shared_ptr<IDxSurface>* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = target_;
  return DD_OK;
}

DxResult GlDevice::EnumTextureFormats(const std::function<bool(const DxPixelFormat&)>& callback) {
  // Offered in this order until the callback returns false; stopping early still counts as
  // success.
  for (DxTextureFormat f : {DxTextureFormat::kA8R8G8B8, DxTextureFormat::kX8R8G8B8, DxTextureFormat::kR5G6B5,
                            DxTextureFormat::kX1R5G5B5, DxTextureFormat::kA1R5G5B5, DxTextureFormat::kA4R4G4B4})
    if (!callback(DxFormatFor(f))) break;
  return DD_OK;
}

DxResult GlDevice::DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t) {
  GLenum mode;
  if (!vertices || !PrimitiveShape(type, &mode)) return DDERR_INVALIDPARAMS;
  // These three formats share one vertex size, kDxVertexSize, which Append and the array strides
  // in Draw rely on.
  if (fvf != D3DFVF_LVERTEX && fvf != D3DFVF_TLVERTEX && fvf != D3DFVF_VERTEX) return D3DERR_INVALIDVERTEXFORMAT;
  Append(type, fvf, static_cast<const uint8_t*>(vertices), count);
  return DD_OK;
}

DxResult GlDevice::DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                                        const uint16_t* indices, uint32_t index_count, uint32_t flags) {
  if (!vertices || !indices) return DDERR_INVALIDPARAMS;
  // All indices are checked before anything is copied, so a bad one fails the call without leaving
  // half a primitive gathered.
  for (uint32_t i = 0; i < index_count; ++i)
    if (indices[i] >= vertex_count) return DDERR_INVALIDPARAMS;
  // Writes the vertices out in index order: indices 2, 0, 2 give three vertices, the third a copy
  // of the first. Strips and fans keep their meaning, as only the order counts for them. The
  // buffer is a member so that its memory is reused from call to call.
  std::vector<uint8_t>& list = scratch_;
  list.resize(static_cast<size_t>(index_count) * kDxVertexSize);
  const auto* source = static_cast<const uint8_t*>(vertices);
  for (uint32_t i = 0; i < index_count; ++i)
    std::memcpy(list.data() + static_cast<size_t>(i) * kDxVertexSize,
                source + static_cast<size_t>(indices[i]) * kDxVertexSize, kDxVertexSize);
  return DrawPrimitive(type, fvf, list.data(), index_count, flags);
}

// Adds one call's vertices and list indices to the current batch, and asks for the texture's
// mipmaps if these primitives need them. DrawPrimitive has already checked type and format.
void GlDevice::Append(uint32_t type, uint32_t fvf, const uint8_t* vertices, uint32_t count) {
  GLenum mode = GL_TRIANGLES;
  PrimitiveShape(type, &mode);
  // A batch is drawn by one glDrawElements with one vertex layout, so a new mode or format closes
  // it.
  if (!indices_.empty() && (mode != mode_ || fvf != fvf_)) Flush();
  mode_ = mode;
  fvf_ = fvf;
  // Vertices already in the batch. Indices count from the batch's start, so after 4 earlier
  // vertices this call's vertex 0 is index 4.
  const auto base = static_cast<uint32_t>(vertices_.size() / kDxVertexSize);
  const size_t offset = vertices_.size();
  vertices_.resize(offset + static_cast<size_t>(count) * kDxVertexSize);
  std::memcpy(vertices_.data() + offset, vertices, static_cast<size_t>(count) * kDxVertexSize);
  if (fvf == D3DFVF_TLVERTEX) {
    // Screen positions with 1/w become homogeneous (x w, y w, z w, w), so
    // that texturing stays perspective-correct.
    for (uint32_t i = 0; i < count; ++i) {
      auto* p = reinterpret_cast<float*>(vertices_.data() + offset + static_cast<size_t>(i) * kDxVertexSize);
      // With 1/w = 0.5, w is 2 and x = 100 is stored as 200; OpenGL's division by w brings back
      // 100. A zero takes w = 1, which avoids dividing by it.
      const float w = p[3] != 0.0f ? 1.0f / p[3] : 1.0f;
      p[0] *= w;
      p[1] *= w;
      p[2] *= w;
      p[3] = w;
    }
  }
  // A mipmapped texture makes its chain only once a draw shows it smaller
  // than its texels: most pictures are only ever drawn at their size, and a
  // chain is a third more memory.
  GlTextureSurface* unasked = nullptr;
  if (state_.stage_states[D3DTSS_MIPFILTER] != D3DTFP_NONE) {
    unasked = dynamic_cast<GlTextureSurface*>(texture_.get());
    // From here on a non-null pointer means the chain is still to be asked for; null turns the
    // check in add off.
    if (unasked && !unasked->MipmapsUnasked()) unasked = nullptr;
  }
  const bool pre_transformed = fvf == D3DFVF_TLVERTEX;
  float to_clip[4][4] = {};
  // Screen vertices need no matrix, and without a texture to check the products would go unused.
  if (unasked && !pre_transformed) {
    float view[4][4];
    Multiply(state_.transforms[D3DTRANSFORMSTATE_WORLD].m, state_.transforms[D3DTRANSFORMSTATE_VIEW].m, view);
    Multiply(view, state_.transforms[D3DTRANSFORMSTATE_PROJECTION].m, to_clip);
  }
  // Clip space is 2 units wide, so half the viewport turns a clip distance into pixels.
  const float half_w = static_cast<float>(state_.viewport.width) / 2;
  const float half_h = static_cast<float>(state_.viewport.height) / 2;
  // Takes vertex numbers within this call and stores them with base added. Once the mipmaps are
  // asked for, later triangles skip the measurement.
  auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
    indices_.push_back(base + a);
    indices_.push_back(base + b);
    indices_.push_back(base + c);
    if (!unasked) return;
    ScreenTexel sa, sb, sc;
    // Reads the caller's vertices and not the batch's copy, whose screen positions have been
    // multiplied by w.
    const bool seen = ToScreen(vertices + a * kDxVertexSize, pre_transformed, to_clip, half_w, half_h, &sa) &&
                      ToScreen(vertices + b * kDxVertexSize, pre_transformed, to_clip, half_w, half_h, &sb) &&
                      ToScreen(vertices + c * kDxVertexSize, pre_transformed, to_clip, half_w, half_h, &sc);
    // A triangle with a vertex behind the eye cannot be measured, so it counts as one that needs
    // the chain.
    if (!seen ||
        Minifies(sa, sb, sc, static_cast<float>(unasked->Width()), static_cast<float>(unasked->Height()))) {
      unasked->AskMipmaps();
      unasked = nullptr;
    }
  };
  switch (type) {
    case D3DPT_TRIANGLELIST:
      // One or two vertices left over at the end form no triangle and get no indices.
      for (uint32_t i = 0; i + 2 < count; i += 3) add(i, i + 1, i + 2);
      break;
    case D3DPT_TRIANGLESTRIP:
      // Every second triangle turns back; its first vertex stays first.
      for (uint32_t i = 0; i + 2 < count; ++i) {
        // Five vertices give 0 1 2, then 1 3 2, then 2 3 4. Swapping the last two in the odd
        // triangle keeps the winding the same throughout, which culling depends on.
        if (i % 2 == 0) {
          add(i, i + 1, i + 2);
        } else {
          add(i, i + 2, i + 1);
        }
      }
      break;
    // Five vertices give 1 2 0, 2 3 0 and 3 4 0. These are rotations of 0 1 2 and so on, so the
    // winding is unchanged.
    case D3DPT_TRIANGLEFAN:
      // Each triangle starts at its first own vertex, as flat shading reads it.
      for (uint32_t i = 1; i + 1 < count; ++i) add(i, i + 1, 0);
      break;
    case D3DPT_LINELIST:
      // An odd last vertex has no partner and is left out.
      for (uint32_t i = 0; i + 1 < count; i += 2) {
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
      }
      break;
    case D3DPT_LINESTRIP:
      // Inner points are used twice: four vertices give 0 1, 1 2 and 2 3.
      for (uint32_t i = 0; i + 1 < count; ++i) {
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
      }
      break;
    // Point lists arrive here, one index per vertex.
    default:
      for (uint32_t i = 0; i < count; ++i) indices_.push_back(base + i);
      break;
  }
  // The call had too few vertices for a primitive and nothing was gathered before it, so its
  // vertices are dropped. In a batch that has indices such vertices stay, unreferenced.
  if (indices_.empty()) vertices_.clear();
}

void GlDevice::Flush() {
  // Records the gathered batch with the state and texture it was gathered under, and appends it to
  // pending_. Without indices there is nothing to draw, so no record is made.
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  GlRecordedDraw draw;
  draw.state = state_;
  draw.texture = texture_;
  if (texture_) {
    auto* gl_texture = dynamic_cast<GlTextureSurface*>(texture_.get());
    // The stamp marks which content of the texture the draw saw. A surface of another class has
    // none to give, so the system supplies the next one.
    draw.texture_stamp = gl_texture ? gl_texture->ContentStamp() : system_->NextStamp();
  }
  draw.mode = mode_;
  draw.fvf = fvf_;
  // Swapping hands the buffers to the record without copying and leaves both members empty for the
  // next batch.
  draw.vertices.swap(vertices_);
  draw.indices.swap(indices_);
  // Comes after the swaps, as the hash needs the data in the record.
  draw.HashData();
  pending_.push_back(std::move(draw));
}

std::vector<GlRecordedDraw> GlDevice::Realize() {
  std::vector<GlRecordedDraw> drawn;
  // Empties the queue before drawing and hands the records back to the caller. A batch still being
  // gathered is not in pending_, so it takes part only after a Flush.
  drawn.swap(pending_);
  if (drawn.empty()) return drawn;
  system_->MakeCurrent();
  // Recorded order is kept, because clears, blending and the depth test all depend on what came
  // before.
  for (const GlRecordedDraw& draw : drawn) {
    if (draw.clear) {
      DrawClear(draw);
    } else {
      Draw(draw);
    }
  }
  target_->NoteDrawn();
  return drawn;
}

void GlDevice::Draw(const GlRecordedDraw& draw) {
  const GlFunctions& gl = system_->Gl();
  Apply(draw.state, draw.fvf, draw.texture.get());
  const uint8_t* base = draw.vertices.data();
  glEnableClientState(GL_VERTEX_ARRAY);
  // Screen vertices carry their own w as a fourth float, as Append left it; the other formats have
  // three and OpenGL takes w as 1.
  glVertexPointer(draw.fvf == D3DFVF_TLVERTEX ? 4 : 3, GL_FLOAT, kDxVertexSize, base);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, kDxVertexSize, base + 24);
  // This format has a normal at byte 12 where the others hold colours at 16 and 20, so the colour
  // arrays must be off.
  if (draw.fvf == D3DFVF_VERTEX) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, kDxVertexSize, base + 12);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    // Used when lighting is off. It is set for every such draw, since drawing with a colour array
    // leaves the current colour undefined.
    glColor4f(1, 1, 1, 1);
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // A 0xAARRGGBB value lies in little-endian memory as blue, green, red, alpha, which is the
    // order GL_BGRA reads, so no bytes are swapped.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kDxVertexSize, base + 16);
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    gl.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kDxVertexSize, base + 20);
  }
  glDrawElements(static_cast<GLenum>(draw.mode), static_cast<GLsizei>(draw.indices.size()), GL_UNSIGNED_INT,
                 draw.indices.data());
  system_->CountDraw();
}

// Turns the recorded Direct3D state into OpenGL state. Switches are set both on and off, so a draw
// does not inherit them from the record before it.
void GlDevice::Apply(const GlDrawState& state, uint32_t fvf, IDxSurface* texture) {
  const GlFunctions& gl = system_->Gl();
  const uint32_t* rs = state.render_states;
  gl.BindFramebuffer(GL_FRAMEBUFFER, target_->Framebuffer());
  const auto vw = static_cast<GLsizei>(state.viewport.width);
  const auto vh = static_cast<GLsizei>(state.viewport.height);
  glViewport(static_cast<GLint>(state.viewport.x), static_cast<GLint>(state.viewport.y), vw, vh);
  glEnable(GL_SCISSOR_TEST);
  // glViewport alone does not confine drawing to its rectangle in every case, wide points and
  // lines for example. This also replaces the box a clear may have left.
  glScissor(static_cast<GLint>(state.viewport.x), static_cast<GLint>(state.viewport.y), vw, vh);
  glDepthRange(state.viewport.min_z, state.viewport.max_z);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(rs[D3DRENDERSTATE_SRCBLEND]), BlendFactor(rs[D3DRENDERSTATE_DESTBLEND]));
  } else {
    glDisable(GL_BLEND);
  }
  if (rs[D3DRENDERSTATE_ALPHATESTENABLE]) {
    glEnable(GL_ALPHA_TEST);
    // Only the low byte of the reference counts: 0x80 is compared as 128 / 255, about 0.502.
    glAlphaFunc(CompareFunction(rs[D3DRENDERSTATE_ALPHAFUNC]), (rs[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  // A target without a depth buffer draws as if depth were switched off.
  if (rs[D3DRENDERSTATE_ZENABLE] && target_->HasDepth()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(CompareFunction(rs[D3DRENDERSTATE_ZFUNC]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // OpenGL writes no depth while the depth test is disabled, so the mask matters only when the
  // test is on.
  glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  // The flip of y mirrors the winding: Direct3D's clockwise is OpenGL's
  // counter-clockwise, OpenGL's front face here.
  glFrontFace(GL_CCW);
  // Direct3D names the winding to drop. Clockwise triangles are front faces here, so D3DCULL_CW
  // drops GL_FRONT and D3DCULL_CCW drops GL_BACK; other values show both sides.
  if (rs[D3DRENDERSTATE_CULLMODE] == D3DCULL_CW) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
  } else if (rs[D3DRENDERSTATE_CULLMODE] == D3DCULL_CCW) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glShadeModel(rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
  // OpenGL takes a flat colour from the last vertex by default, while Append puts the deciding one
  // first. The function may be absent, hence the test.
  if (gl.ProvokingVertex) gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);

  // Only D3DFVF_VERTEX carries normals. The other formats bring finished colours and stay unlit
  // although the lighting state is on by default.
  const bool lit = fvf == D3DFVF_VERTEX && rs[D3DRENDERSTATE_LIGHTING];
  if (lit) {
    glEnable(GL_LIGHTING);
    // Otherwise the white current colour set in Draw could replace the material's colours.
    glDisable(GL_COLOR_MATERIAL);
    GLfloat ambient[4];
    ColorOf(rs[D3DRENDERSTATE_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Keeps the highlight apart until after texturing, so that a dark texel does not dim it.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const DxMaterial& m = state.material;
    const GLfloat diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
    const GLfloat amb[4] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
    const GLfloat specular[4] = {m.specular.r, m.specular.g, m.specular.b, m.specular.a};
    const GLfloat emissive[4] = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
    // OpenGL accepts 0 to 128; outside that the call fails and the shininess of an earlier draw
    // would remain.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    if (rs[D3DRENDERSTATE_NORMALIZENORMALS]) {
      glEnable(GL_NORMALIZE);
    } else {
      glDisable(GL_NORMALIZE);
    }
  } else {
    glDisable(GL_LIGHTING);
  }
  // Adds the vertex's specular colour after texturing. A lit draw gets this from the separate
  // specular setting instead, and D3DFVF_VERTEX has no such colour to add.
  if (!lit && fvf != D3DFVF_VERTEX && rs[D3DRENDERSTATE_SPECULARENABLE]) {
    glEnable(GL_COLOR_SUM);
  } else {
    glDisable(GL_COLOR_SUM);
  }
  glDisable(GL_FOG);

  // Transforms, then the adjustment of clip space (see the file's head).
  const float w = vw > 0 ? static_cast<float>(vw) : 1.0f;
  // An empty viewport counts as one pixel, so the divisions below never meet a zero.
  const float h = vh > 0 ? static_cast<float>(vh) : 1.0f;
  glMatrixMode(GL_PROJECTION);
  if (fvf == D3DFVF_TLVERTEX) {
    // Screen pixels (x w, y w, z w, w) straight to the viewport's clip space.
    const float vx = static_cast<float>(state.viewport.x);
    const float vy = static_cast<float>(state.viewport.y);
    // Column by column, so the last four numbers are the shift, which is multiplied by the
    // vertex's w. With a 640 wide viewport at 0, pixel x = 0 lands at 1/640 - 1, the centre of the
    // first column. Depth becomes 2z - 1, and row 0 goes to -1, the framebuffer's first row.
    const GLfloat screen[16] = {2.0f / w, 0, 0, 0,  0, 2.0f / h, 0, 0,  0, 0, 2.0f, 0,
                                (1.0f - 2.0f * vx) / w - 1.0f, (1.0f - 2.0f * vy) / h - 1.0f, -1.0f, 1.0f};
    glLoadMatrixf(screen);
    // The vertices are placed already, so a matrix left by an earlier draw must not move them.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  } else {
    // Negates y, turns depth z into 2z - w, and shifts x and y by w over the size. After the
    // division that is 1/640 for 640 pixels, and as one pixel spans 2/640, it is half a pixel.
    const GLfloat fix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.0f / w, 1.0f / h, -1, 1};
    glLoadMatrixf(fix);
    // Direct3D's row-vector matrices stored by rows have the same memory layout as OpenGL's
    // column-vector ones stored by columns, so they go in untransposed. Multiplying after the fix
    // makes the projection act on the vertex first.
    glMultMatrixf(&state.transforms[D3DTRANSFORMSTATE_PROJECTION].m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    // View is loaded before world is multiplied in, so a vertex meets world first. Both stay out
    // of the projection matrix because OpenGL lights in eye space.
    glLoadMatrixf(&state.transforms[D3DTRANSFORMSTATE_VIEW].m[0][0]);
    glMultMatrixf(&state.transforms[D3DTRANSFORMSTATE_WORLD].m[0][0]);
  }
  ApplyTextureStage(state, texture);
}

void GlDevice::ApplyTextureStage(const GlDrawState& state, IDxSurface* texture) {
  const GlFunctions& gl = system_->Gl();
  const uint32_t* ss = state.stage_states;
  gl.ActiveTexture(GL_TEXTURE0);
  // Texturing stays on even without a texture: the combiners work only on an enabled unit, and the
  // white texel leaves a product unchanged.
  glEnable(GL_TEXTURE_2D);
  // The cast gives null both for no texture and for a surface of another class, and either one is
  // drawn with the white texel.
  if (auto* gl_texture = dynamic_cast<GlTextureSurface*>(texture)) {
    gl_texture->Bind(ss[D3DTSS_ADDRESSU], ss[D3DTSS_ADDRESSV], ss[D3DTSS_MAGFILTER], ss[D3DTSS_MINFILTER],
                  ss[D3DTSS_MIPFILTER]);
  } else {
    glBindTexture(GL_TEXTURE_2D, system_->WhiteTexture());
  }
  // The settings made by Combine take effect only in this mode.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  GLfloat factor[4];
  ColorOf(state.render_states[D3DRENDERSTATE_TEXTUREFACTOR], factor);
  // The constant is read by arguments that name D3DTA_TFACTOR.
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
  // Colour and alpha have separate operations and arguments. By default colour is texture times
  // diffuse, while alpha is the texture's alone.
  Combine(ss[D3DTSS_COLOROP], ss[D3DTSS_COLORARG1], ss[D3DTSS_COLORARG2], false);
  Combine(ss[D3DTSS_ALPHAOP], ss[D3DTSS_ALPHAARG1], ss[D3DTSS_ALPHAARG2], true);
  // The combiner's result is used unscaled, for colour and for alpha.
  glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
  glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
}
