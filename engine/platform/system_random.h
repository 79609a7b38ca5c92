#pragma once
// The operating system's random source, for identifiers that must not repeat
// across runs or machines (GUIDs). Not for game randomness.
#include <cstddef>

// Fills the buffer; false when the system source is unavailable.
bool FillSystemRandom(void* out, size_t count);
