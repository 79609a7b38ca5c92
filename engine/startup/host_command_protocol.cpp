/*
 * Builds the text of each host command and cuts a finished text into 8-byte frames. Commands with
 * numbers go through Format and its fixed buffer, those without are literals, and GameReady fits
 * the caller's mode into the room its markup leaves. Frames then takes any of these texts and adds
 * the terminating NUL on the wire. Nothing is kept between calls.
 */
#include "engine/startup/host_command_protocol.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/foundation/utf8.h"

namespace {

// The numbers are 32-bit, so no format below can outgrow the buffer.
std::string Format(const char* format, ...) {
  char buffer[kHostCommandCapacity];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return std::string();
  // vsnprintf returns the length the whole text would have had, so the minimum keeps the copy
  // inside the buffer. The longest format, Quindo's, has 92 fixed characters and four numbers of
  // at most 11, 136 in all.
  return std::string(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

// The longest start of text, in whole UTF-8 sequences, of at most limit
// bytes.
size_t WholeCharactersWithin(const char* text, size_t limit) {
  size_t kept = 0;
  while (text[kept] != '\0') {
    const size_t length = static_cast<size_t>(Utf8SequenceLength(text + kept));
    // A sequence cut short by the end of the text counts as its bytes.
    size_t present = 0;
    while (present < length && text[kept + present] != '\0') ++present;
    // Stops before a sequence that would not fit whole: with a limit of 5 and three-byte
    // characters, 3 bytes are kept, since 6 would be too many.
    if (kept + present > limit) break;
    kept += present;
  }
  return kept;
}

}  // namespace

std::string HostCommandProtocol::ScoreSubmit(int32_t score, int32_t seconds) {
  return Format("ScoreSubmit(\"<game><score>%ld</score><time>%ld</time></game>\")", static_cast<long>(score),
                static_cast<long>(seconds));
}

std::string HostCommandProtocol::QuindoScoreSubmit(int32_t score, int32_t seconds, int32_t level, int32_t sublevel) {
  return Format(
      "ScoreSubmit(\"<game><score>%ld</score><time>%ld</time><level>%d</level><sublevel>%d</sublevel></game>\")",
      static_cast<long>(score), static_cast<long>(seconds), static_cast<int>(level), static_cast<int>(sublevel));
}

std::string HostCommandProtocol::GameEnd() { return "GameEnd(\"<gamedata></gamedata>\")"; }

std::string HostCommandProtocol::ScoreBroadcast(int32_t score, int32_t seconds) {
  return Format("ScoreBroadcast(\"<game><score>%ld</score><time>%ld</time></game>\")", static_cast<long>(score),
                static_cast<long>(seconds));
}

std::string HostCommandProtocol::GameBreak(int32_t breakpoint) {
  return Format("GameBreak(\"<data><breakpoint>%d</breakpoint></data>\")", static_cast<int>(breakpoint));
}

std::string HostCommandProtocol::GameReady(const char* mode) {
  static constexpr char kBefore[] = "GameReady(\"<data><mode>";
  static constexpr char kAfter[] = "</mode></data>\")";
  // Each sizeof counts its literal's NUL, hence the - 1 on both: 256 - 1 - 23 - 16 leaves 216
  // bytes for the mode.
  constexpr size_t kRoom = kHostCommandCapacity - 1 - (sizeof kBefore - 1) - (sizeof kAfter - 1);
  std::string text = kBefore;
  // A null mode gives an empty mode element; the command still goes out.
  if (mode) text.append(mode, WholeCharactersWithin(mode, kRoom));
  text += kAfter;
  return text;
}

std::string HostCommandProtocol::LoadBroadcast(int32_t percent) {
  return Format("LoadBroadcast(\"<data><percentcomplete>%d</percentcomplete></data>\")", static_cast<int>(percent));
}

std::string HostCommandProtocol::SessionReady() { return "SessionReady(\"<data></data>\")"; }

std::string HostCommandProtocol::GamePause(bool paused) {
  return paused ? "GamePause(\"<data>true</data>\")" : "GamePause(\"<data>false</data>\")";
}

std::string HostCommandProtocol::Restart() { return "Restart"; }

std::vector<THostFrame> HostCommandProtocol::Frames(const std::string& text) {
  const size_t length = std::strlen(text.c_str());
  std::vector<THostFrame> frames;
  frames.reserve(length / kHostFrameSize + 1);
  // One piece buffer, reused: what the NUL's piece does not overwrite is
  // left from the piece before.
  uint8_t piece[kHostFrameSize] = {};
  // Runs one past the text so that the NUL is sent too. A text of 7 bytes fills one piece with its
  // NUL; one of 8 needs a second piece, which holds the NUL and then bytes 1 to 7 again.
  for (size_t i = 0; i <= length; ++i) {
    piece[i % kHostFrameSize] = static_cast<uint8_t>(i < length ? text[i] : '\0');
    if (i % kHostFrameSize == kHostFrameSize - 1 || i == length) frames.push_back(DecodeHostFrame(piece));
  }
  return frames;
}
