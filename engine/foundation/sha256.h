#pragma once
// SHA-256, for the salted hash behind the computer id: the machine's own
// identity never leaves the process in a form that could be read back.
#include <array>
#include <cstddef>
#include <cstdint>

std::array<uint8_t, 32> Sha256(const void* data, size_t length);
