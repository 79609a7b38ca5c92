// Calibration of the span lines: devices place the pixels of line
// primitives differently, so 128 placements of the line ends and row are
// tried on a render target and the one that lights exactly the span's
// pixels is kept.
#include "engine/render/mini_vec_draw.h"

namespace {

constexpr int kPlacements = 128;
constexpr int32_t kBandWidth = 800;
constexpr TSpanOffsets kFailedOffsets{-0.75f, -0.75f, 0.25f};

TSpanOffsets PlacementOffsets(int l) {
  return TSpanOffsets{((l / 8) % 4) / 4.0f - 1.0f, (l % 8) / 4.0f - 1.0f, (l / 32) / 4.0f};
}

int PixelValue(const TLockedPixels& pixels, int x, int y) {
  const uint32_t p = pixels.pixels[static_cast<size_t>(y) * pixels.pitch + x];
  return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
}

}  // namespace

void TQmMiniVecDraw::Calibrate() {
  TTextDevice* device = GetTextDevice();
  offsets_ = TSpanOffsets();
  if (!device) return;
  for (;;) {
    std::shared_ptr<TTexture> target = device->CreateRenderTarget(kBandWidth, 512);
    if (!target) {
      offsets_ = TSpanOffsets();
      return;
    }
    int lit_none = 0;
    const bool passed = RunCalibration(target, &lit_none);
    const bool again = !passed && lit_none > 75 && batch_capacity_ != kFailedSpanBatchVertices;
    if (!passed) offsets_ = kFailedOffsets;
    device->FillRect(TRect{0, 0, kBandWidth, 4}, TVec4(0.0f, 0.0f, 0.0f, 0.0f), target);
    if (!again) return;
    batch_capacity_ = kFailedSpanBatchVertices;
  }
}

bool TQmMiniVecDraw::RunCalibration(const std::shared_ptr<TTexture>& target, int* lit_none) {
  TTextDevice* device = GetTextDevice();
  device->FillRect(TRect{0, 0, kBandWidth, 4}, TVec4(0.0f, 0.0f, 0.0f, 1.0f), target);
  if (!device->BeginRenderTarget(target)) return false;
  const bool in_2d = device->Begin2d();
  device->ClearTexture();
  const uint32_t white = 0xFFFFFFFFu;
  for (int l = 0; l < kPlacements; ++l) {
    offsets_ = PlacementOffsets(l);
    // Quarter pixels 4 + 16l to 7 + 16l on row 1 and 8 + 16l to 11 + 16l on
    // row 2: pixel 1 + 4l on row 1 and the next pixel on row 2.
    OutputSpan(1 + 4 * l, 2 + 4 * l, 1, white);
    OutputSpan(2 + 4 * l, 3 + 4 * l, 2, white);
  }
  FlushBatch();
  if (in_2d) device->End2d();
  device->EndRenderTarget();

  TLockedPixels pixels;
  if (!device->LockTexture(target.get(), &pixels)) return false;
  if (!pixels.pixels || pixels.width < kBandWidth || pixels.height < 4) {
    device->UnlockTexture(target.get());
    return false;
  }
  int best = -1;
  int best_value = -1;
  for (int l = 0; l < kPlacements; ++l) {
    const int p = 1 + 4 * l;
    const int tested[8][2] = {{p, 1}, {p + 1, 2}, {p - 1, 1}, {p + 1, 1}, {p, 0}, {p, 2}, {p + 2, 2}, {p + 1, 3}};
    int lit = 0;
    bool pass = true;
    for (int i = 0; i < 8; ++i) {
      const bool on = PixelValue(pixels, tested[i][0], tested[i][1]) != 0;
      lit += on ? 1 : 0;
      if (on != (i < 2)) pass = false;
    }
    if (lit == 0) ++*lit_none;
    const int value = PixelValue(pixels, p, 1) + PixelValue(pixels, p + 1, 2);
    if (pass && value >= best_value) {
      best = l;
      best_value = value;
    }
  }
  device->UnlockTexture(target.get());
  if (best < 0) return false;
  offsets_ = PlacementOffsets(best);
  return true;
}
