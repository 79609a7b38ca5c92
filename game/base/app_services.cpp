/*
 * Keeps the single process-wide pointer that Instance returns, null until Install sets it.
 */
#include "game/base/app_services.h"

namespace {
AppServices* g_installed = nullptr;
}  // namespace

AppServices* AppServices::Instance() { return g_installed; }

void AppServices::Install(AppServices* services) { g_installed = services; }
