// Marked-up text from outside: the first bytes give the box width and the
// layout flags, the rest is the text. It is laid out, measured, hit-tested
// and drawn onto the screen sink and into a CPU target.
#include <cstdint>
#include <string>

#include "engine/foundation/tstring.h"
#include "engine/render/font_cache.h"
#include "engine/render/fuzz/text_sink.h"
#include "engine/render/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzTextSink& sink = FuzzTextSink::Install();
  if (size < 3) return 0;
  const int32_t width = static_cast<int32_t>(data[0]) * 4 - 40;
  const int32_t flags = data[1] & 0x0F;
  const int32_t font_size = data[2] % 64;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  std::unique_ptr<TTextLayout> layout = TTextLayout::Create(TString(text.c_str()), width, 120, flags, TString(),
                                                            font_size, TVec4(1.0f, 1.0f, 1.0f, 1.0f));
  const TRect bounds = layout->GetBounds(1.5f);
  volatile int32_t sum = bounds.left + bounds.bottom + layout->GetMaxFirstLine(1.0f, 2);
  for (int32_t y = -10; y < 130; y += 7) {
    for (int32_t x = -10; x < 300; x += 13) sum = sum + layout->LinkAt(TPoint{x, y}, 2).Length();
  }
  const TPoint hover{8, 8};
  layout->SetHoverPoint(&hover, 0);
  layout->SetFirstLine(static_cast<float>(data[1] >> 4) * 0.75f);
  layout->Draw(TVec2(3.5f, 7.25f), 0xFFFFFFFFu, 1.0f, 2, 1.0f, nullptr);
  layout->SetRotation(static_cast<float>(data[2]) * 3.0f, 10, 20);
  layout->Draw(TVec2(1.0f, 2.0f), 100, 0.75f, 0, 0.5f, sink.Target());
  // Each face name makes a font entry: keep the cache small.
  if (TFontCache::Instance().GetCount() > 16) TFontCache::Instance().Clear();
  return 0;
}
