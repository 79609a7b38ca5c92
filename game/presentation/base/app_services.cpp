#include "game/presentation/base/app_services.h"

#include "engine/windows/window_manager.h"

namespace {
AppServices* g_installed = nullptr;
}  // namespace

AppServices& AppServices::Instance() { return g_installed ? *g_installed : FocusAppServices::StandIn(); }

void AppServices::Install(AppServices* services) { g_installed = services; }

FocusAppServices& FocusAppServices::StandIn() {
  static FocusAppServices stand_in;
  return stand_in;
}

void FocusAppServices::SetInactive(bool inactive) {
  // Compared before the assignment, so that a repeated report of the same state raises no new
  // pause.
  if (inactive != inactive_) pause_pending_ = true;
  inactive_ = inactive;
  if (TWindowManager* manager = GetWindowManager()) manager->SetInactive(inactive);
}

void FocusAppServices::Reset() {
  inactive_ = false;
  pause_pending_ = false;
}
