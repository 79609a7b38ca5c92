// Text: the glyph rasteriser on the built-in font at 16 and 48 pixels, a
// cache miss (rasterise and record) against a hit (replay the spans), with
// FreeType's anti-aliased rendering of the same glyphs as the peer, all timed
// in the same loop; and the layout of 20,000 characters with a tag every ~50
// in a 400-pixel box. Aims, printed beside the figures: a hit under a tenth
// of a miss, a miss within 2x FreeType, the layout under 2 ms.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <string>

#include "engine/render/font_cache.h"
#include "engine/render/mini_vec_draw.h"
#include "engine/render/text_device.h"
#include "engine/render/text_layout.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kGlyphCount = sizeof(kGlyphs) - 1;

// Spans go nowhere: the benchmark times the rasteriser, not a device.
class NullTextDevice : public TTextDevice {
 public:
  bool Begin2d() override { return true; }
  void End2d() override {}
  void ClearTexture() override {}
  void DrawLineList(const TSpanVertex* vertices, int count) override { benchmark::DoNotOptimize(vertices + count); }
  bool LockTexture(TTexture*, TLockedPixels*) override { return false; }
  void UnlockTexture(TTexture*) override {}
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t, int32_t) override { return nullptr; }
  bool BeginRenderTarget(const std::shared_ptr<TTexture>&) override { return false; }
  void EndRenderTarget() override {}
  void FillRect(const TRect&, const TVec4&, const std::shared_ptr<TTexture>&) override {}
};

TQmMiniVecDraw& Rasteriser(int pixels) {
  static NullTextDevice device;
  SetTextDevice(&device);
  TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::CreateInstance();
  TVecFont* font = FindFont(kDefaultFontName);
  const float scale = 0.8f * static_cast<float>(pixels) * 4.0f / (font->GetAscent() + font->GetDescent());
  rasteriser.State() = TGlyphState();
  rasteriser.State().x_scale = rasteriser.State().y_scale = scale;
  rasteriser.SetColorSlot(1, TVec4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
  return rasteriser;
}

void DrawGlyphs(TQmMiniVecDraw& rasteriser) {
  TVecFont* font = FindFont(kDefaultFontName);
  rasteriser.BeginAt(10.0f, 40.0f, nullptr);
  for (int i = 0; i < kGlyphCount; ++i) rasteriser.DrawGlyph(font->GetGlyphOutline(font->FindGlyph(kGlyphs[i])), 0, 0);
  rasteriser.EndDraw();
}

// FreeType's own glyph loading and anti-aliased rendering of the same glyphs.
class FreeTypeFace {
 public:
  explicit FreeTypeFace(int pixels) {
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, KESTRANE_DEJAVU_SANS, 0, &face_) != 0) return;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels));
  }
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool IsOpen() const { return face_ != nullptr; }
  void RenderGlyphs() {
    for (int i = 0; i < kGlyphCount; ++i) {
      FT_Load_Char(face_, static_cast<FT_ULong>(kGlyphs[i]), FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
      benchmark::DoNotOptimize(face_->glyph->bitmap.buffer);
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The three sides in one loop: a miss (the cache cleared, so every glyph is
// rasterised and recorded), a hit (the same glyphs replayed) and FreeType.
void BM_GlyphsAgainstFreeType(benchmark::State& state) {
  const int pixels = static_cast<int>(state.range(0));
  TQmMiniVecDraw& rasteriser = Rasteriser(pixels);
  FreeTypeFace freetype(pixels);
  if (!freetype.IsOpen()) {
    state.SkipWithError("cannot open DejaVuSans.ttf");
    return;
  }
  double miss_us = 0;
  double hit_us = 0;
  double freetype_us = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    rasteriser.ClearGlyphCache();
    DrawGlyphs(rasteriser);
    const auto t1 = Clock::now();
    DrawGlyphs(rasteriser);
    const auto t2 = Clock::now();
    freetype.RenderGlyphs();
    const auto t3 = Clock::now();
    miss_us += Micros(t1 - t0);
    hit_us += Micros(t2 - t1);
    freetype_us += Micros(t3 - t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["miss_us"] = miss_us / n;
  state.counters["hit_us"] = hit_us / n;
  state.counters["freetype_us"] = freetype_us / n;
  state.counters["miss_to_freetype"] = freetype_us > 0 ? miss_us / freetype_us : 0.0;
  state.counters["hit_to_miss"] = miss_us > 0 ? hit_us / miss_us : 0.0;
  state.SetLabel("aims: miss_to_freetype <= 2, hit_to_miss < 0.1");
}
BENCHMARK(BM_GlyphsAgainstFreeType)->Arg(16)->Arg(48);

void BM_Layout20000Characters(benchmark::State& state) {
  std::string text;
  const char* const tags[] = {"<b>", "</b>", "<i>", "</i>", "<font color='FF8000'>", "</font>", "<u>", "</u>"};
  for (int i = 0; text.size() < 20000; ++i) {
    text += "The quick brown fox jumps over the lazy dog, forty ";
    text += tags[i % 8];
  }
  std::unique_ptr<TTextLayout> layout =
      TTextLayout::Create(TString(), 400, 100000, 0, TString(), 16, TVec4(1.0f, 1.0f, 1.0f, 1.0f));
  const TString first(text.c_str());
  const TString second((text + ".").c_str());
  bool flip = false;
  for (auto _ : state) {
    layout->SetText(flip ? second : first);
    flip = !flip;
    benchmark::DoNotOptimize(layout->GetLineCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetLabel("aim < 2 ms");
}
BENCHMARK(BM_Layout20000Characters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
