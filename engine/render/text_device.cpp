#include "engine/render/text_device.h"

namespace {

TTextDevice* g_device = nullptr;

}  // namespace

TTextDevice* GetTextDevice() { return g_device; }

void SetTextDevice(TTextDevice* device) { g_device = device; }

std::unique_ptr<TTextDevice> MakeRendererTextDevice() { return nullptr; }
