/*
 * Stands in for the display, sound and texture parts by noting calls in a log and keeping only the
 * little state that later queries return. TStandInSubsystems makes the other two and hands them
 * its own log pointer, so one log shows the calls to all of them in order. It owns the display
 * from CreateRenderer to DeleteRenderer, while the sound manager belongs to whoever asked for it.
 */
#include "engine/startup/subsystem_standins.h"

#include <string>

#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/renderer.h"

namespace {

std::string ModeText(int width, int height, bool full_screen) {
  return std::to_string(width) + "x" + std::to_string(height) + (full_screen ? " full screen" : " windowed");
}

}  // namespace

bool TStandInDisplay::IsDeviceValid() {
  // Without a display interface there is no device to restore, and the pump
  // would ask for a restore forever.
  if (!GetDisplayHost().GetDxSystem()) return true;
  // With a display interface but no handler made yet, the device counts as not valid.
  TDxDisplayHandler* handler = TDxDisplayHandler::Instance();
  return handler && handler->IsDeviceValid();
}

bool TStandInDisplay::SetFullscreen(bool on) {
  Record(log_, on ? "display SetFullscreen 1" : "display SetFullscreen 0");
  // Only the flag changes; width and height stay as the last SetDisplay left them.
  mode_.full_screen = on;
  return true;
}

bool TStandInDisplay::SetDisplay(int width, int height, bool full_screen, bool host_window) {
  Record(log_, "display SetDisplay " + ModeText(width, height, full_screen) + (host_window ? " in host" : ""));
  mode_ = TDisplayMode{width, height, full_screen};
  // Told after mode_ is stored, so a query made in response already sees the new size. The
  // platform object may not exist yet.
  if (TPlatform* platform = TPlatform::Instance()) platform->NoteDisplayChanged();
  return true;
}

void TStandInDisplay::ApplicationActiveChanged(bool active) {
  Record(log_, active ? "display ApplicationActive 1" : "display ApplicationActive 0");
}

void TStandInDisplay::SetVsync(bool on) { Record(log_, on ? "display Vsync 1" : "display Vsync 0"); }

void TStandInDisplay::SetCursorImage(const std::shared_ptr<TTexture>& image, int hot_x, int hot_y, bool secondary) {
  Record(log_, std::string("display cursor ") + (secondary ? "secondary " : "normal ") + (image ? "image" : "none") +
                   " " + std::to_string(hot_x) + "," + std::to_string(hot_y));
}

bool TStandInSound::Start() {
  Record(log_, starts_ ? "sound Start" : "sound Start failed");
  return starts_;
}

void TStandInSound::PauseAll(bool active) { Record(log_, active ? "sound PauseAll 1" : "sound PauseAll 0"); }

void TStandInSubsystems::CreateRenderer(TNativeWindow*) {
  Record(log_, "CreateRenderer");
  TRenderer::Instance();
  display_ = std::make_unique<TStandInDisplay>(log_);
}

void TStandInSubsystems::DeleteRenderer() {
  Record(log_, "DeleteRenderer");
  display_.reset();
}

std::unique_ptr<TPlatformSound> TStandInSubsystems::CreateSoundManager() {
  Record(log_, "CreateSoundManager");
  // The flag is copied here: changing sound_starts later affects only managers made afterwards.
  // The log must outlive the manager, whose destructor still writes to it.
  return std::make_unique<TStandInSound>(log_, sound_starts);
}

std::shared_ptr<TTexture> TStandInSubsystems::GetSimpleTexture(const TString& name) {
  Record(log_, std::string("GetSimpleTexture ") + name.CStr());
  return nullptr;
}
