/*
 * Keeps one flag per portal mode, set by its installer and read by its query. Each installer call
 * also puts a new handler on the board, and the reset clears flags and bridge but leaves the
 * handlers there.
 */
#include "engine/startup/portal_modes.h"

#include "engine/startup/orv_quindo_handler.h"
#include "engine/startup/portal_bridge.h"

namespace {

bool g_orv = false;
bool g_quindo = false;
bool g_ubr = false;

void AddPortalHandler() { TGameState::AddHandler(new TOrvQuindoHandler()); }

}  // namespace

void InstallOrvPortal() {
  g_orv = true;
  AddPortalHandler();
}

void InstallQuindoPortal() {
  g_quindo = true;
  AddPortalHandler();
}

void InstallUbrPortal() {
  g_ubr = true;
  AddPortalHandler();
}

bool IsOrvPortal() { return g_orv; }
bool IsQuindoPortal() { return g_quindo; }
bool IsUbrPortal() { return g_ubr; }

void ResetPortalModes() {
  g_orv = g_quindo = g_ubr = false;
  ResetPortalBridge();
}
