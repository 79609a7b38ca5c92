#include "engine/render/text_device.h"

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_data.h"

namespace {

TTextDevice* g_device = nullptr;

constexpr int32_t kLineList = 2;
// Drawing starts from the target's own pixels (copied onto the back buffer
// first): calibration and callers fill the target before they draw, and the
// plain mode would start from whatever the back buffer last held.
constexpr int32_t kRenderTargetFromTexture = 2;

// Every call goes to the renderer of the moment (made on first use).
class TRendererTextDevice : public TTextDevice {
 public:
  bool Begin2d() override { return TRenderer::Instance()->Begin2d(); }
  void End2d() override { TRenderer::Instance()->End2d(); }
  void ClearTexture() override { TRenderer::Instance()->SetTexture(nullptr); }
  void DrawLineList(const TSpanVertex* vertices, int count) override {
    // The renderer only reads the list.
    TRenderer::Instance()->DrawVertices(
        kLineList, TVertexData(kVertexKindTransformed, const_cast<TSpanVertex*>(vertices), count));
  }
  bool LockTexture(TTexture* texture, TLockedPixels* locked) override {
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return false;
    *locked = TLockedPixels{pixels, texture->GetWidth(), texture->GetHeight(), pitch};
    return true;
  }
  void UnlockTexture(TTexture* texture) override {
    if (texture) texture->Unlock();
  }
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t width, int32_t height) override {
    return TTexture::CreateRenderTarget(width, height, true);
  }
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& target) override {
    return TRenderer::Instance()->BeginRenderTarget(target, kRenderTargetFromTexture);
  }
  void EndRenderTarget() override { TRenderer::Instance()->EndRenderTarget(); }
  void FillRect(const TRect& rect, const TVec4& colour, const std::shared_ptr<TTexture>& target) override {
    TRenderer::Instance()->FillRect(rect, colour, target);
  }
};

}  // namespace

TTextDevice* GetTextDevice() { return g_device; }

void SetTextDevice(TTextDevice* device) { g_device = device; }

std::unique_ptr<TTextDevice> MakeRendererTextDevice() { return std::make_unique<TRendererTextDevice>(); }
