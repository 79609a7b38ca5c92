// Vector font images from outside: parsed, then every glyph rasterised at
// several scales, rotations, with slant and both strokes, into a CPU
// target and as line lists.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/fuzz/text_sink.h"
#include "engine/render/vec_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTextSink& sink = FuzzTextSink::Install();
  TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::Instance();
  TVecFont font(std::vector<uint8_t>(data, data + size));
  volatile float sum = font.GetAscent() + font.GetDescent();
  const struct {
    float scale, stroke, degrees;
    bool italic;
    bool on_target;
  } states[] = {{0.25f, 0.0f, 0.0f, false, true},  {1.0f, 1.5f, 0.0f, true, false},
                {3.0f, 0.0f, 90.0f, false, true},  {0.01f, 1.0f, 180.0f, true, true},
                {4.0f, 0.0f, 33.0f, true, false}};
  rasteriser.SetColorSlot(1, TVec4(1.0f, 0.5f, 0.25f, 1.0f), 0.75f);
  rasteriser.SetColorSlot(255, TVec4(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);
  rasteriser.SetColorSlot(254, TVec4(0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
  for (const auto& s : states) {
    TGlyphState& state = rasteriser.State();
    state.x_scale = s.scale;
    state.y_scale = s.scale * 0.75f;
    state.stroke_width[0] = s.stroke;
    state.stroke_width[1] = s.stroke * 0.5f;
    state.italic = s.italic;
    state.cosine = std::cos(s.degrees * 0.017453292f);
    state.sine = std::sin(s.degrees * 0.017453292f);
    rasteriser.BeginAt(20.25f, 40.5f, s.on_target ? sink.Target() : nullptr);
    for (int i = 0; i < font.GetGlyphCount(); ++i) {
      sum = sum + font.GetAdvance(i) + font.GetFitScale(i) + font.GetMinX(i) + font.GetMaxY(i);
      rasteriser.DrawGlyph(font.GetGlyphOutline(i), i % 7, -(i % 5));
    }
    rasteriser.EndDraw();
  }
  // The font goes; its outline addresses may come back in the next one.
  rasteriser.ClearGlyphCache();
  return 0;
}
