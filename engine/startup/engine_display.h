#pragma once
// TEngineDisplay: the display handler as the platform object and the event
// pump reach it, over the renderer's TDxDisplayHandler (nothing while there
// is none). The pointer's position is read by the display itself from the
// window, mapped into the back buffer.
#include "engine/startup/platform_subsystems.h"

class TEngineDisplay : public TPlatformDisplay {
 public:
  bool IsDeviceValid() override;
  bool IsActive() override;
  void Restore() override;
  void WindowDeactivated() override;
  bool IsFullscreen() override;
  bool SetFullscreen(bool on) override;
  TMousePosition GetMousePosition() override;
  int32_t UpdateMouse(int32_t x, int32_t y) override;

  bool SetDisplay(int width, int height, bool full_screen, bool host_window) override;
  TDisplayMode GetDisplayMode() override;
  bool IsReady() override;
  void ApplicationActiveChanged(bool) override {}
  void SetVsync(bool on) override;
  // The secondary image is the display's alpha cursor.
  void SetCursorImage(const std::shared_ptr<TTexture>& image, int hot_x, int hot_y, bool secondary) override;
  void AfterSetDisplay() override;
  void OutOfVideoMemory() override;
};
