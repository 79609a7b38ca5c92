// Missing pictures are countable in the trace log: one line per name, not
// one per request.
#include <string>

#include "engine/render/animated_texture.h"
#include "engine/render/tests/texture/texture_support.h"

namespace {

TEST_F(TextureTest, AMissingPictureIsTracedOncePerName) {
  struct Row {
    const char* what;
    TTexturePtr (*get)(const TString& name);
    const char* line;
  };
  const Row rows[] = {
      {"texture", [](const TString& n) { return TTexture::Get(n); }, "Texture asset not found: missing/texture"},
      {"simple", [](const TString& n) { return TTexture::GetSimple(n); }, "Texture asset not found: missing/simple"},
      {"animation", [](const TString& n) -> TTexturePtr { return TAnimatedTexture::Get(n); },
       "Animated texture asset not found: missing/animation"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const TString name = TString("missing/") + r.what;
    EXPECT_EQ(nullptr, r.get(name));
    EXPECT_EQ(1, TraceCount(r.line));
    r.get(name);
    EXPECT_EQ(1, TraceCount(r.line));
  }
  // A picture that is there traces nothing.
  Alias("ui/present.png", "png_decoder/rgb8.png");
  EXPECT_NE(nullptr, TTexture::Get("ui/present"));
  EXPECT_FALSE(Traced("not found: ui/present"));
}

}  // namespace
