#include <gtest/gtest.h>

#include "engine/render/font_cache.h"
#include "engine/render/mini_vec_draw.h"
#include "engine/render/text_device.h"
#include "engine/startup/engine_subsystems.h"

namespace {

// Without a renderer (none was made) the rasteriser still comes and goes
// with the subsystems, and the fonts its glyph cache points into go with it.
TEST(EngineFontRasteriserTest, ComesWithTheFirstDisplayAndGoesWithTheFonts) {
  {
    TEngineSubsystems subsystems;
    subsystems.CreateFontRasteriser();
    TQmMiniVecDraw* rasteriser = TQmMiniVecDraw::Instance();
    ASSERT_NE(rasteriser, nullptr);
    EXPECT_EQ(GetTextDevice(), nullptr) << "no renderer to draw through";
    subsystems.CreateFontRasteriser();
    EXPECT_EQ(TQmMiniVecDraw::Instance(), rasteriser) << "made and calibrated once";
    ASSERT_NE(FindFont(kDefaultFontName), nullptr);
    EXPECT_GT(TFontCache::Instance().GetCount(), 0);
    subsystems.DeleteFontRasteriser();
    EXPECT_EQ(TQmMiniVecDraw::Instance(), nullptr);
    EXPECT_EQ(TFontCache::Instance().GetCount(), 0);
    subsystems.CreateFontRasteriser();
  }
  EXPECT_EQ(TQmMiniVecDraw::Instance(), nullptr) << "gone with the subsystems";
}

}  // namespace
