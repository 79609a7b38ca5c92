#pragma once
// TDxDisplayHandler: the display back end behind the renderer.
//
// STAND-IN: only the question the window system asks exists yet; its answer
// is set through render_standin.h. The display back end replaces this file.
class TDxDisplayHandler {
 public:
  // The display handler, or null when none exists.
  static TDxDisplayHandler* Instance();

  // The device can draw: it exists and is not marked broken.
  bool IsDeviceValid() const;
};
