#include "engine/startup/portal_modes.h"

namespace {

bool g_orv = false;
bool g_quindo = false;
bool g_ubr = false;

}  // namespace

void EnableOrvMode() { g_orv = true; }
void EnableQuindoMode() { g_quindo = true; }
void EnableUbrMode() { g_ubr = true; }

bool IsOrvPortal() { return g_orv; }
bool IsQuindoPortal() { return g_quindo; }
bool IsUbrPortal() { return g_ubr; }

void ResetPortalModes() { g_orv = g_quindo = g_ubr = false; }
