#pragma once
// The quit signals, SIGTERM and SIGINT (the desktop logging out, `kill`,
// Ctrl+C in the terminal): the program takes them itself, so that they end
// it as the quit question's "Yes" does. Left to SDL they became its quit
// event, which the window reports as a close request, and the program sat
// on the question until it was killed.
//
// The handler only notes the signal; the main loop asks after it between
// events, on the main thread.

// Installs the handlers (SA_RESTART). Call before the window exists: SDL
// leaves handlers it finds in place.
void InstallQuitSignalHandlers();

// The signal that arrived since the last call (SIGTERM or SIGINT), or 0.
int TakeQuitSignal();
