#pragma once
// Little-endian byte building for the binary fixtures (".anm", ".mesh"),
// shared by the generator and the tests that build malformed variants.
#include <cstdint>
#include <cstring>
#include <string>

namespace fixture {

struct LeBytes {
  std::string bytes;

  LeBytes& U16(uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
    return *this;
  }
  LeBytes& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  LeBytes& I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return U16(static_cast<uint16_t>(u & 0xFFFF)).U16(static_cast<uint16_t>(u >> 16));
  }
  LeBytes& F32(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return I32(bits);
  }
  LeBytes& Raw(const std::string& text) {
    bytes += text;
    return *this;
  }
  // A 32-bit length and the bytes.
  LeBytes& Text(const std::string& text) { return I32(static_cast<int32_t>(text.size())).Raw(text); }
};

}  // namespace fixture
