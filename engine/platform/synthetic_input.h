#pragma once
// Synthetic input pushed into the window system's event queue, exactly as
// the user's mouse and keyboard would deliver it: for end-to-end tests of
// the program over its real event source. Coordinates are in the main
// window's pixels; the mouse functions also move the real pointer there,
// where the display reads it, so each mouse event should be handled before
// the next one is pushed. Each answers false when the queue refused it
// (the video subsystem is not up).
#include <string>

enum class TSyntheticKey { kBackspace, kReturn, kEscape, kTab };

bool PushSyntheticMouseMove(int x, int y);
// Moves the pointer through the X server alone, as the user's mouse or
// another client (a remote desktop, XTEST) does: SDL hears of it only from
// the window system's own events. False without an X11 window.
bool MoveSystemPointer(int x, int y);
// Presses or releases the left button where the pointer is, through the
// X server's test extension as the user's mouse does: SDL hears of it only
// from the window system's own events. False without an X11 window or the
// extension.
bool PressSystemButton(bool down);
// Presses or releases the key of a lower-case letter (a to z) through the
// X server's test extension, as the user's keyboard does. False for
// another character, without an X11 window or the extension.
bool PressSystemLetter(char letter, bool down);
// The left button.
bool PushSyntheticMouseButton(bool down, int x, int y);
// A UTF-8 text of at most 31 bytes, as one text-input event.
bool PushSyntheticText(const std::string& text);
bool PushSyntheticKey(bool down, TSyntheticKey key);
// The window's close button.
bool PushSyntheticClose();
// Gives the window the input focus, as a click on it would with a window
// manager (without one, the window is active only while the X server
// happens to give it the focus).
void TakeSyntheticFocus();
