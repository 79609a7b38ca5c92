/*
 * Answers the display back end by forwarding each call to whichever object holds the answer,
 * keeping nothing but the platform reference. Calls on platform_ need no null test, but that
 * object must outlive this one. The platform singleton, asset manager and window manager are
 * looked up afresh by each call that uses them and tested for null, so they can appear or vanish
 * between calls. A missing one gives false, zero, a default rectangle or no action, except that
 * the foreground query gives true.
 */
#include "engine/windows/engine_display_host.h"

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/render/display_platform.h"
#include "engine/render/texture.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"

// [SECTION] Platform

IDxSystem* TEngineDisplayHost::GetDxSystem() { return platform_.GetDxSystem(); }

void TEngineDisplayHost::Sleep(uint32_t milliseconds) { platform_.Sleep(milliseconds); }

void TEngineDisplayHost::PostQuitMessage(int exit_code) {
  if (TPlatform* platform = TPlatform::Instance()) platform->PostQuitMessage(exit_code);
}

// The leading :: picks the free function; a plain IsPqMode() would find this member first and
// recurse without end.
bool TEngineDisplayHost::IsPqMode() { return ::IsPqMode(); }

bool TEngineDisplayHost::IsQuindoPortal() { return platform_.IsQuindoPortal(); }

bool TEngineDisplayHost::IsWindowActive() { return platform_.IsWindowActive(); }

bool TEngineDisplayHost::IsApplicationActive() { return platform_.IsApplicationActive(); }

bool TEngineDisplayHost::HasSeenApplicationActivation() { return platform_.HasSeenApplicationActivation(); }

bool TEngineDisplayHost::WasDeactivatedInFullScreen() { return platform_.WasDeactivatedInFullScreen(); }

bool TEngineDisplayHost::IsEmbedded() {
  TPlatform* platform = TPlatform::Instance();
  return platform && platform->IsEmbedded();
}

bool TEngineDisplayHost::IsEmbeddedTestMode() { return platform_.IsEmbeddedTestMode(); }

bool TEngineDisplayHost::HasHostWindow() { return platform_.HasHostWindow(); }

bool TEngineDisplayHost::IsHostWindowAlive() { return platform_.IsHostWindowAlive(); }

float TEngineDisplayHost::GetViewportScale() { return platform_.GetViewportScale(); }

void TEngineDisplayHost::SetViewportScale(float scale) { platform_.SetViewportScale(scale); }

void TEngineDisplayHost::SetDisplayRebuilt() { platform_.SetDisplayRebuilt(); }

// Without a platform nothing is in front of the game.
bool TEngineDisplayHost::IsForegroundWindow() {
  TPlatform* platform = TPlatform::Instance();
  return !platform || platform->IsForegroundWindow();
}

void TEngineDisplayHost::InstallBuiltInCursor() { platform_.InstallBuiltInCursor(); }

void TEngineDisplayHost::ReapplyCursorImages() { platform_.ReapplyCursorImages(); }

void TEngineDisplayHost::AddRestoreTask(TTask* task) { platform_.GetRestoreTaskList()->Add(task); }

// Works on the list that AddRestoreTask fills, so a task has to be added before this call to be
// part of the run.
void TEngineDisplayHost::RunRestoreTasks() { platform_.GetRestoreTaskList()->Run(0); }

// [SECTION] Asset manager

int TEngineDisplayHost::GetAssetCount() {
  TAssetManager* assets = TAssetManager::Instance();
  return assets ? assets->GetCount() : 0;
}

void TEngineDisplayHost::ReleaseAllAssets() {
  if (TAssetManager* assets = TAssetManager::Instance()) assets->ReleaseAll();
}

void TEngineDisplayHost::RestoreAllAssets() {
  if (TAssetManager* assets = TAssetManager::Instance()) assets->RestoreAll();
}

// [SECTION] Window manager

bool TEngineDisplayHost::HasWindowManager() { return GetWindowManager() != nullptr; }

bool TEngineDisplayHost::IsWindowManagerSuspended() {
  TWindowManager* manager = GetWindowManager();
  // False means either that drawing goes on or that no manager exists; HasWindowManager tells the
  // two apart.
  return manager && manager->IsDrawingSuspended();
}

void TEngineDisplayHost::InvalidateWindows() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

TRect TEngineDisplayHost::GetScreenRect() {
  TWindowManager* manager = GetWindowManager();
  // The root is asked for only through a live manager, so a missing manager and a manager without
  // a root window both end in TRect{}.
  TModalWindow* root = manager ? manager->GetRootWindow() : nullptr;
  return root ? root->GetScreenRect() : TRect{};
}

// [SECTION] Textures

TTextureData* TEngineDisplayHost::GetTextureData(const TTexture* texture) {
  // A null texture passes through as null, so callers have to test the result before using it.
  return texture ? texture->GetData() : nullptr;
}

std::shared_ptr<TTexture> TEngineDisplayHost::CreateRenderTarget(int32_t width, int32_t height, bool alpha) {
  return TTexture::CreateRenderTarget(width, height, alpha);
}
