#pragma once
// The quit signals, SIGTERM and SIGINT (the desktop logging out, `kill`,
// Ctrl+C in the terminal): the program takes them itself, so that they end
// it as the quit question's "Yes" does. Left to SDL they became its quit
// event, which the window reports as a close request, and the program sat
// on the question until it was killed.
//
// The handler notes the signal; the main loop asks after it between events,
// on the main thread. The start may be held in a call that never returns:
// a quit signal the main loop has not taken within 5 s (SIGALRM), or a
// second one, ends the start where it stands, with status 0 and a line on
// standard error.

// Installs the handlers (SA_RESTART). Call before the window exists: SDL
// leaves handlers it finds in place.
void InstallQuitSignalHandlers();

// From here on the main loop takes the signals (call just before it): the
// start's grace ends.
void LetTheMainLoopTakeQuitSignals();

// The signal that arrived since the last call (SIGTERM or SIGINT), or 0.
int TakeQuitSignal();

// Whether a signal waits for TakeQuitSignal, without taking it: what holds
// the main loop (the host's pause) lets go of it.
bool IsQuitSignalWaiting();
