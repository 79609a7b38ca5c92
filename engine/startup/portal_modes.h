#pragma once
// The portal modes the command line switches on. Each installation puts one
// portal handler (TOrvQuindoHandler) on the game-state board's handler list:
//   "-orv", and "-pq=" too: the ORV mode (InstallOrvPortal);
//   "-quindo": the Quindo mode (InstallQuindoPortal);
//   "-ubr": a handler only (InstallUbrPortal); whether it acts as a UBR
//           portal is the handler's own flag, set from the command line.
// Two switches install two handlers, each seeing the writes the first does
// not consume. Process-wide, main thread only.

void InstallOrvPortal();
void InstallQuindoPortal();
void InstallUbrPortal();

bool IsOrvPortal();
bool IsQuindoPortal();
// A handler was installed for "-ubr".
bool IsUbrPortal();

// Every mode off and the portal bridge as at start (the end of a run, so
// that a run in the same process starts clean; tests). The handlers belong
// to the board, which deletes them.
void ResetPortalModes();
