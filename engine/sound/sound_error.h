#pragma once
// Failures of the audio device, traced in the engine's device-error form:
// "DX Error: <text> (0x<result>), File <unit>, Line <call site>".
#include <cstdint>

inline constexpr const char* kSoundManagerUnit = ".\\soundmanager";
inline constexpr const char* kSoundStreamUnit = ".\\soundstream";

// The result code of every failed device call: the device reports success
// or failure only.
inline constexpr uint32_t kSoundDeviceFailed = 0x80004005;

void TraceSoundError(const char* text, uint32_t result, const char* unit, int line);
