/*
 * Answers the renderer's questions about window, host and scale by passing them to the
 * TWin32Platform it was given, and makes the OpenGL display interface on first request. It owns
 * only that interface: the platform, window and restore tasks are borrowed and must outlive it.
 */
#include "engine/startup/engine_display_platform.h"

#include "engine/foundation/trace_log.h"
#include "engine/platform/gl_dx_system.h"
#include "engine/platform/sdl_main_window.h"
#include "engine/render/dx_display_handler.h"
#include "engine/startup/portal_modes.h"
#include "engine/startup/win32_platform.h"

TEngineDisplayPlatform::TEngineDisplayPlatform(TWin32Platform& platform, TNativeWindow* window,
                                               TTaskList& restore_tasks)
    : platform_(platform), window_(window), restore_tasks_(restore_tasks) {}

// Defined here because the header only declares GlDxSystem, and unique_ptr needs the full type to
// delete it.
TEngineDisplayPlatform::~TEngineDisplayPlatform() = default;

// Made once: a window that refused a context once refuses it again.
IDxSystem* TEngineDisplayPlatform::GetDxSystem() {
  if (!system_tried_) {
    system_tried_ = true;
    // The cast gives null both for no window and for one that is not an SDL window, so both end in
    // the traced failure and a null result.
    auto* sdl_window = dynamic_cast<TSdlMainWindow*>(window_);
    if (sdl_window) system_ = GlDxSystem::Create(sdl_window->Handle());
    if (!system_) TraceLog("Error: no OpenGL display on the main window");
  }
  return system_.get();
}

void TEngineDisplayPlatform::Sleep(uint32_t milliseconds) { platform_.Sleep(milliseconds); }

// The leading "::" selects the free function; without it this method would call itself without
// end.
bool TEngineDisplayPlatform::IsQuindoPortal() { return ::IsQuindoPortal(); }

bool TEngineDisplayPlatform::IsWindowActive() { return platform_.IsWindowActive(); }

bool TEngineDisplayPlatform::IsApplicationActive() { return platform_.IsApplicationActive(); }

bool TEngineDisplayPlatform::HasSeenApplicationActivation() { return platform_.HasSeenApplicationActivation(); }

bool TEngineDisplayPlatform::WasDeactivatedInFullScreen() {
  const TDxDisplayHandler* handler = TDxDisplayHandler::Instance();
  // Worked out from the present state at each call, not remembered: it turns false again once the
  // window is active or the display leaves full screen.
  return handler && handler->IsFullscreen() && !platform_.IsWindowActive();
}

bool TEngineDisplayPlatform::IsEmbeddedTestMode() { return platform_.IsTestEmbedded(); }

bool TEngineDisplayPlatform::HasHostWindow() { return platform_.HasHostBridge(); }

bool TEngineDisplayPlatform::IsHostWindowAlive() { return platform_.IsHostBridgeAlive(); }

float TEngineDisplayPlatform::GetViewportScale() const { return platform_.GetViewportScale(); }

void TEngineDisplayPlatform::SetViewportScale(float scale) { platform_.SetViewportScale(scale); }

void TEngineDisplayPlatform::InstallBuiltInCursor() { platform_.SetCursor(nullptr, 2, 2, false); }

void TEngineDisplayPlatform::ReapplyCursorImages() { platform_.ReapplyCursorImages(); }

TTaskList* TEngineDisplayPlatform::GetRestoreTaskList() { return &restore_tasks_; }
