#pragma once
// What a host reads of the frames of one posted command: the bytes up to the
// NUL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

inline std::string HostCommandBytes(const std::vector<THostFrame>& frames) {
  std::string bytes;
  for (const THostFrame& frame : frames) {
    uint8_t piece[kHostFrameSize];
    EncodeHostFrame(frame, piece);
    bytes.append(reinterpret_cast<const char*>(piece), kHostFrameSize);
  }
  return bytes;
}

inline std::string HostCommandText(const std::vector<THostFrame>& frames) {
  const std::string bytes = HostCommandBytes(frames);
  return bytes.substr(0, bytes.find('\0'));
}
