// The host commands byte for byte, and their wire form.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/startup/host_command_protocol.h"
#include "engine/startup/tests/host_command_text.h"

namespace {

using P = HostCommandProtocol;

// The 8 bytes of each frame, in wire order.
std::vector<std::string> Pieces(const std::vector<THostFrame>& frames) {
  // Each frame encodes to exactly kHostFrameSize bytes, so the joined string divides evenly and no
  // piece comes out short.
  const std::string bytes = HostCommandBytes(frames);
  std::vector<std::string> pieces;
  for (size_t at = 0; at < bytes.size(); at += kHostFrameSize) pieces.push_back(bytes.substr(at, kHostFrameSize));
  return pieces;
}

TEST(HostCommandProtocol, TheCommandsAreTheHostsTextsByteForByte) {
  // The two limits give the longest numbers an int32_t can print, so the Quindo case built from
  // them is also the widest score text to hold against the capacity check below.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const struct {
    std::string command;
    std::string text;
  } cases[] = {
      {P::ScoreSubmit(1234, 61), R"(ScoreSubmit("<game><score>1234</score><time>61</time></game>"))"},
      {P::QuindoScoreSubmit(-5, 0, 3, 12),
       R"(ScoreSubmit("<game><score>-5</score><time>0</time><level>3</level><sublevel>12</sublevel></game>"))"},
      {P::QuindoScoreSubmit(kMin, kMax, kMin, kMax),
       R"(ScoreSubmit("<game><score>-2147483648</score><time>2147483647</time><level>-2147483648</level><sublevel>2147483647</sublevel></game>"))"},
      {P::GameEnd(), R"(GameEnd("<gamedata></gamedata>"))"},
      {P::ScoreBroadcast(99, 7), R"(ScoreBroadcast("<game><score>99</score><time>7</time></game>"))"},
      {P::GameBreak(2), R"(GameBreak("<data><breakpoint>2</breakpoint></data>"))"},
      {P::GameReady("classic"), R"(GameReady("<data><mode>classic</mode></data>"))"},
      {P::GameReady(nullptr), R"(GameReady("<data><mode></mode></data>"))"},
      {P::LoadBroadcast(100), R"(LoadBroadcast("<data><percentcomplete>100</percentcomplete></data>"))"},
      {P::SessionReady(), R"(SessionReady("<data></data>"))"},
      {P::GamePause(true), R"(GamePause("<data>true</data>"))"},
      {P::GamePause(false), R"(GamePause("<data>false</data>"))"},
      {P::Restart(), "Restart"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.command, c.text);
    // Strictly less, because the closing NUL needs a byte of the capacity as well.
    EXPECT_LT(c.command.size(), kHostCommandCapacity) << c.text;
  }
}

TEST(HostCommandProtocol, ALongModeIsCutOnACharacterBoundary) {
  const std::string fixed = P::GameReady("");
  // An empty mode leaves just the text around it, so room is the number of mode bytes that fit
  // once that text and the NUL are counted. The cases sit on either side of it: a two-byte
  // character after room - 1 letters would end at room + 1, so it is dropped whole, while after
  // room - 2 letters it ends exactly at room and stays.
  const size_t room = kHostCommandCapacity - 1 - fixed.size();
  const struct {
    std::string mode;
    std::string kept;
  } cases[] = {
      {std::string(room, 'a'), std::string(room, 'a')},
      {std::string(room + 1, 'a'), std::string(room, 'a')},
      {std::string(1000, 'a'), std::string(room, 'a')},
      // The last whole character ends one byte short of the room.
      {std::string(room - 1, 'a') + "\xC3\xA9", std::string(room - 1, 'a')},
      {std::string(room - 2, 'a') + "\xE2\x82\xAC", std::string(room - 2, 'a')},
      {std::string(room - 3, 'a') + "\xF0\x9F\x8F\xA0", std::string(room - 3, 'a')},
      {std::string(room - 2, 'a') + "\xC3\xA9", std::string(room - 2, 'a') + "\xC3\xA9"},
      // A sequence the text cuts short, and stray continuation bytes, count
      // by their bytes.
      {std::string(room - 1, 'a') + "\xE2\x82", std::string(room - 1, 'a')},
      {"\x80\x80x", "\x80\x80x"},
  };
  for (const auto& c : cases) {
    const std::string command = P::GameReady(c.mode.c_str());
    EXPECT_LE(command.size(), kHostCommandCapacity - 1);
    // The closing tags and the quote must survive the cut, so it is the mode that gives way and
    // never the end of the command.
    EXPECT_EQ(command, R"(GameReady("<data><mode>)" + c.kept + R"(</mode></data>"))") << c.mode.size();
  }
}

TEST(HostCommandProtocol, RestartIsOneFrameEndingInItsNul) {
  const std::vector<THostFrame> frames = P::Frames(P::Restart());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].word0, 0x74736552u) << "'R' 'e' 's' 't', little-endian";
  EXPECT_EQ(frames[0].word1, 0x00747261u) << "'a' 'r' 't' NUL";
}

TEST(HostCommandProtocol, TheLastPieceRepeatsThePieceBeforeAfterItsNul) {
  // The text is 32 bytes and fills four frames, which leaves the NUL to open a fifth. The other
  // seven bytes of that frame are bytes 1 to 7 of the fourth, since a piece is written over the
  // one before it and not cleared.
  EXPECT_EQ(Pieces(P::Frames(P::GameEnd())), (std::vector<std::string>{
                                                 "GameEnd(",
                                                 "\"<gameda",
                                                 "ta></gam",
                                                 "edata>\")",
                                                 std::string("\0data>\")", 8),
                                             }));
  EXPECT_EQ(Pieces(P::Frames("")), (std::vector<std::string>{std::string(8, '\0')})) << "zero when there is none";
  // Nine characters: the 'i' and the NUL replace the first two bytes of the second piece, and
  // "cdefgh" stays from the first.
  EXPECT_EQ(Pieces(P::Frames("abcdefghi")), (std::vector<std::string>{"abcdefgh", std::string("i\0cdefgh", 8)}));
}

TEST(HostCommandProtocol, APieceGoesOutWhenFullOrWhenItTakesTheNul) {
  // The lengths surround the frame edges. Seven characters and the NUL fill one frame, eight need
  // a second for the NUL alone, and 255 with the NUL fill 32 exactly, which is what length / 8 + 1
  // gives.
  for (size_t length : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 255u}) {
    const std::string text(length, 'x');
    const std::vector<THostFrame> frames = P::Frames(text);
    EXPECT_EQ(frames.size(), length / kHostFrameSize + 1) << length;
    EXPECT_EQ(HostCommandText(frames), text);
  }
  EXPECT_EQ(P::Frames(std::string("ab\0cd", 5)).size(), 1u) << "the text ends at its first NUL";
}

}  // namespace
