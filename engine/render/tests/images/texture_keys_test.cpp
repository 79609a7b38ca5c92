// The asset keys of textures, render targets and animated textures.
#include "engine/render/texture_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(TextureKeysTest, KeysFollowNameAndOptions) {
  const struct {
    TString key;
    const char* want;
  } cases[] = {
      {MakeTextureKey("ui\\bg.png", true, false, false), "ui/bg.png:a:tex"},
      {MakeTextureKey("ui/bg.png", true, false, false), "ui/bg.png:a:tex"},  // the same texture
      {MakeTextureKey("a.png", false, false, false), "a.png:tex"},
      {MakeTextureKey("a.png?alpha", false, false, false), "a.png?alpha:tex"},  // another texture
      {MakeTextureKey("a\\b\\c.png", true, true, true), "a/b/c.png:a:m:s:tex"},
      {MakeMaskedTextureKey("ui\\a.png", "m.png", false, false), "ui\\a.png:m.png:tex"},  // no slash conversion
      {MakeMaskedTextureKey("a.png", "m", true, true), "a.png:m:m:s:tex"},
      {MakeAnimatedTextureKey("walk", "", ""), "walk::"},
      {MakeAnimatedTextureKey("walk", "other.png", "mask.png"), "walk:other.png:mask.png"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.key.CStr(), c.want);
}

// The whole address goes into the key: two targets 4 GB apart differ.
TEST(TextureKeysTest, RenderTargetKeysHoldTheWholeAddress) {
  const void* low = reinterpret_cast<const void*>(uintptr_t{0x1234});
  const void* high = reinterpret_cast<const void*>((uintptr_t{1} << 32) + 0x1234);
  EXPECT_STREQ(MakeRenderTargetKey(low).CStr(), "1234:tex:r");
  EXPECT_STREQ(MakeRenderTargetKey(high).CStr(), "100001234:tex:r");
}

}  // namespace
