#pragma once
// The profile uids the seats of the user's saved games hold: the slots (the
// set-up's among them) and the running game's checkpoint "~SAVE". A uid a
// saved game holds is never handed to a new profile, even when the profiles
// file that gave it is gone.
#include <cstdint>

// The highest of them, run-only uids aside; 0 when none. A file that does
// not load as a saved game holds none.
uint32_t HighestSavedSeatUid();
