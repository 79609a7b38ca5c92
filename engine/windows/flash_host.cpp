/*
 * Carries out the steps around a movie's start and stop, with the application's active state held
 * in saved_active_ between them. The constructor fills that field, so Stop has a value to write
 * back even if Play never ran or returned early. Stop also runs from the destructor, after any
 * explicit call, and so has to bear repetition.
 */
#include "engine/windows/flash_host.h"

#include "engine/foundation/config.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/vector.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/renderer.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"

namespace {

// A function-local static is built on first use, so a releaser can be installed even during
// another file's static initialisation.
TMouseCaptureReleaser& CaptureReleaser() {
  static TMouseCaptureReleaser releaser;
  return releaser;
}

bool IsApplicationActive() { return GetDisplayHost().IsApplicationActive(); }

void SetApplicationActive(bool active) {
  if (TPlatform* platform = TPlatform::Instance()) platform->SetActive(active);
}

void ResetDisplayMouse() {
  TRenderer* renderer = TRenderer::Existing();
  if (TDxDisplayHandler* handler = renderer ? renderer->GetDisplayHandler() : nullptr) handler->ResetMouse();
}

// The root screen clears every frame to 0 in every channel.
const TVec4 kRootBackground(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

void SetMouseCaptureReleaser(TMouseCaptureReleaser releaser) { CaptureReleaser() = std::move(releaser); }

TFlashHost::TFlashHost(const TString& movie) : movie_(movie), saved_active_(IsApplicationActive()) {}

TFlashHost::~TFlashHost() { Stop(); }

bool TFlashHost::Play(bool translate, bool allow_input) {
  (void)translate;
  // Tested before the call because an empty std::function throws when invoked. Capture is released
  // even when the dxbroken setting then ends the start.
  if (allow_input && CaptureReleaser()) CaptureReleaser()();
  if (GetSettingBool("dxbroken")) return false;
  saved_active_ = IsApplicationActive();
  SetApplicationActive(false);
  // No movie control exists here: the start fails as one without its
  // control library does, with the active state restored.
  SetApplicationActive(saved_active_);
  return false;
}

void TFlashHost::Stop() {
  ResetDisplayMouse();
  TWindowManager* manager = GetWindowManager();
  TModalWindow* root = manager ? manager->GetRootWindow() : nullptr;
  TRenderer* renderer = TRenderer::Existing();
  // EndDraw is reached only after BeginDraw succeeded; otherwise the repaint is skipped and the
  // active state is still restored.
  if (root && renderer && renderer->BeginDraw(false)) {
    renderer->FillRect(root->GetRect(), kRootBackground);
    renderer->EndDraw(true);
  }
  ResetDisplayMouse();
  SetApplicationActive(saved_active_);
}
