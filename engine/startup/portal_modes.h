#pragma once
// The portal modes the command line switches on ("-orv", "-quindo", "-ubr",
// and "-pq=", which implies the ORV mode). For now each only raises its flag:
// the portal's own game-state handler joins the board when the host bridge
// is built. Process-wide, main thread only.

void EnableOrvMode();
void EnableQuindoMode();
void EnableUbrMode();

bool IsOrvPortal();
bool IsQuindoPortal();
bool IsUbrPortal();

// Every mode off again (the end of a run, so that a run in the same process
// starts clean; tests).
void ResetPortalModes();
