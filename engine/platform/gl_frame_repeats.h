#pragma once
// A frame that repeats the one on show is not drawn again.
//
// The device keeps a frame's draws and clears until the frame is shown (or
// something reads or writes a surface first, which draws them at once and
// leaves the frame out of this). At the present, a frame whose draws equal
// the last frame's, textures' contents included, is skipped when the back
// buffer already holds what those draws leave there. That is proven, not
// assumed, since draws that blend onto what they find would not leave the
// same picture twice: after a repeated frame is drawn, the back buffer's
// checksum is compared with the checksum of what it held before; equal,
// the draws leave that picture as it is, and from then on each repeat is
// skipped while the buffers hold it. Each write to a framebuffer gives it a
// new picture stamp, so a picture is recognised only while it stands.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/dx_interfaces.h"

// The fixed-function state a draw is made under.
struct GlDrawState {
  uint32_t render_states[256] = {};
  uint32_t stage_states[32] = {};
  DxMatrix transforms[4];
  DxViewport viewport;
  DxMaterial material;
  bool operator==(const GlDrawState& other) const = default;
};

// One gathered draw, or one clear, of the back buffer.
struct GlRecordedDraw {
  bool clear = false;
  // A clear: what, with what, where (the viewport's rectangle when none was
  // given).
  uint32_t clear_flags = 0;
  uint32_t clear_color = 0;
  float clear_z = 0.0f;
  std::vector<DxRect> clear_rects;
  // A draw.
  GlDrawState state;
  std::shared_ptr<IDxSurface> texture;
  // The texture's content (0 without one; a fresh stamp at each draw for a
  // texture that is not this display's own); stands for the texture in a
  // comparison, as a stamp is never given twice.
  uint64_t texture_stamp = 0;
  uint32_t mode = 0;  // GLenum
  uint32_t fvf = 0;
  std::vector<uint8_t> vertices;
  std::vector<uint32_t> indices;
  // Stands for the vertices and indices in a comparison: a frame kept for
  // comparing keeps this alone.
  uint64_t data_hash = 0;

  // Takes the hash of the vertices and indices.
  void HashData();
  // The same pixels asked for, on the same back buffer.
  bool SameAs(const GlRecordedDraw& other) const;
};

class GlFrameRepeats {
 public:
  // The frame (not drawn yet) asks for what the last frame drawn asked for.
  bool Matches(const std::vector<GlRecordedDraw>& frame) const;
  // A buffer with this picture stamp holds what a matching frame leaves.
  bool Holds(uint64_t picture) const;
  // A frame was drawn onto the picture before, making after; sum is the
  // checksum of after, taken when the frame matched.
  void Drawn(std::vector<GlRecordedDraw> frame, bool matched, uint64_t before, uint64_t after,
             std::optional<uint64_t> sum);

 private:
  struct Sum {
    uint64_t picture;
    uint64_t sum;
  };
  std::vector<GlRecordedDraw> last_;
  bool last_known_ = false;
  // The checksums of the last pictures a matching frame made (two: a
  // flipping pair of buffers).
  std::vector<Sum> sums_;
  // The pictures known to be what a matching frame leaves.
  std::vector<uint64_t> fixed_;
};

// A 64-bit checksum of the bytes, or of the bytes following those summed
// before (sum).
uint64_t Checksum64(const void* bytes, size_t size, uint64_t sum = 0);
