#include "engine/foundation/unique_id.h"

#include <chrono>
#include <cstring>
#include <string>

#include "engine/foundation/random.h"
#include "engine/foundation/sha256.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/machine_id.h"
#include "engine/platform/system_random.h"

namespace {

// Makes the computer id of this program unrelated to any other program's use
// of the same machine identity.
constexpr char kComputerIdSalt[] = "Kestrane computer id 1";
constexpr int kComputerIdSourceBytes = 8;

// Used only when the system source fails: ids stay distinct within the run.
void FillFallback(uint8_t* out, size_t count) {
  static TRandom generator;
  static bool seeded = false;
  if (!seeded) {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    uint32_t key[4] = {static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32),
                       static_cast<uint32_t>(wall), static_cast<uint32_t>(wall >> 32)};
    generator.SeedArray(key, 4);
    seeded = true;
  }
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(generator.Next() >> 24);
}

}  // namespace

TGuid16 CreateGuid() {
  uint8_t bytes[16];
  if (!FillSystemRandom(bytes, sizeof bytes)) {
    TraceLog("CreateGuid: the system random source failed");
    FillFallback(bytes, sizeof bytes);
  }
  // Version 4 in the top bits of Data3 (stored little-endian: byte 7), the
  // RFC variant in the first byte of Data4.
  bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  TGuid16 guid{};
  for (int w = 0; w < 4; ++w)
    guid.words[w] = uint32_t{bytes[4 * w]} | (uint32_t{bytes[4 * w + 1]} << 8) |
                    (uint32_t{bytes[4 * w + 2]} << 16) | (uint32_t{bytes[4 * w + 3]} << 24);
  return guid;
}

TString NewGuidString() {
  TGuid16 g = CreateGuid();
  return TString::Format("%08x%08x%08x%08x", g.words[0], g.words[1], g.words[2], g.words[3]);
}

TString ComputeComputerId() {
  uint8_t source[kComputerIdSourceBytes];
  std::string identity;
  if (ReadMachineIdentity(identity)) {
    std::string salted = std::string(kComputerIdSalt) + '\0' + identity;
    auto digest = Sha256(salted.data(), salted.size());
    std::memcpy(source, digest.data(), sizeof source);
  } else {
    TGuid16 g = CreateGuid();
    std::memcpy(source, g.words, sizeof source);
  }
  // Two characters per byte: its two hexadecimal digits.
  TString id;
  for (uint8_t b : source) id += TString::Format("%02X", b);
  return id;
}
