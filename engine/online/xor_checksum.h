#pragma once
// The checksum that guards the local high-score file: 4 bytes, starting at
// 0, byte i of the block XORed into byte i modulo 4. Held as a little-endian
// 32-bit value, so byte 0 of the checksum is the low byte of the result.
#include <cstddef>
#include <cstdint>

uint32_t ComputeXorChecksum(const void* data, size_t length);
