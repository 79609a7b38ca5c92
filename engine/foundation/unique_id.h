#pragma once
// Globally unique ids and the computer id.
#include <cstdint>

#include "engine/foundation/tstring.h"

// A GUID's 16 bytes as four words: Data1, then the next three 32-bit words of
// the record as stored (little-endian).
struct TGuid16 {
  uint32_t words[4];
};

// A new random (version 4) GUID from the system's random source.
TGuid16 CreateGuid();

// A new GUID as 32 lower-case hexadecimal digits.
TString NewGuidString();

// This computer's id: 16 printable characters, the same on one machine from
// run to run. Derived from a salted hash of the machine's identity (its
// machine id, or the first network adapter's hardware address), so the raw
// identity is never shown; from a new GUID (changing every run) when the
// machine has neither. The platform stores it as the setting "computerid".
TString ComputeComputerId();
