#pragma once
// HostCommandProtocol: the text commands the game posts to a portal's host
// window, and their wire form.
//
// Every command is a call the host page evaluates, its XML argument in
// double quotation marks. The texts are fixed byte for byte: the host page
// matches them. Each fits kHostCommandCapacity bytes with its terminating
// NUL; only GameReady carries text of the game's own, and its mode is cut,
// on a UTF-8 character boundary, to what fits.
//
// On the wire a command and its NUL go out in pieces of 8 bytes, one host
// frame each: bytes 0 to 3 of a piece in word 0 and bytes 4 to 7 in word 1,
// each little-endian. The piece that takes the NUL is the last; its bytes
// after the NUL repeat those of the piece before (zero when there is none),
// and the host reads up to the NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

inline constexpr size_t kHostCommandCapacity = 256;

class HostCommandProtocol {
 public:
  // The ORV portal's form: score and play time in whole seconds.
  static std::string ScoreSubmit(int32_t score, int32_t seconds);
  // The Quindo portal's form, which adds the level and sublevel.
  static std::string QuindoScoreSubmit(int32_t score, int32_t seconds, int32_t level, int32_t sublevel);
  static std::string GameEnd();
  static std::string ScoreBroadcast(int32_t score, int32_t seconds);
  static std::string GameBreak(int32_t breakpoint);
  static std::string GameReady(const char* mode);
  static std::string LoadBroadcast(int32_t percent);
  static std::string SessionReady();
  static std::string GamePause(bool paused);
  static std::string Restart();

  // The frames of a command (up to its first NUL, if any).
  static std::vector<THostFrame> Frames(const std::string& text);
};
