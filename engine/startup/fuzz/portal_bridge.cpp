// Bytes decoded into portal modes and a script of game-state writes and
// reads, host messages, tick steps (wrapping included) and a host that
// stalls or goes away, fed to the board with its portal handlers. Every post
// to the host must be one well-formed command of at most 256 bytes with its
// NUL, in whole 8-byte pieces; the host pause and its time exist only in
// the portal modes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/host_paused_time.h"
#include "engine/foundation/sound_volume.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/startup/host_command_protocol.h"
#include "engine/startup/portal_bridge.h"
#include "engine/startup/portal_host.h"
#include "engine/startup/portal_modes.h"
#include "engine/windows/game_state.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// Deals out the input front to back. Once it runs out, Byte gives 0 and Int is built from such
// zeros, so a script cut short still finishes its current step, and the main loop then ends at
// More.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  // Up to 510 bytes, long enough to outgrow any command.
  std::string Text() {
    size_t n = static_cast<size_t>(Byte()) * 2;
    // at_ never passes size_, so the difference cannot wrap, and a length that asks for more than
    // is left gets the rest.
    n = std::min(n, size_ - at_);
    std::string text(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return text.substr(0, text.find('\0'));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The keys the portal handler acts on or answers, and "++score", which matches none of them there
// because the handler compares whole keys.
const char* const kKeys[] = {"cmdline",   "level",    "sublevel", "pause",         "mute",
                             "breaknow",  "score",    "gamemode", "gameover",      "restartbutton",
                             "systemmode", "windowmessage", "loadbroadcast", "sessionready", "++score"};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

const char* const kCommandNames[] = {"ScoreSubmit(\"", "GameEnd(\"",    "ScoreBroadcast(\"", "GameBreak(\"",
                                     "GameReady(\"",   "LoadBroadcast(\"", "SessionReady(\"",  "GamePause(\""};

bool IsCommand(const std::string& text) {
  if (text == "Restart") return true;
  for (const char* name : kCommandNames) {
    if (text.rfind(name, 0) == 0 && text.size() >= 2 && text.compare(text.size() - 2, 2, "\")") == 0) return true;
  }
  return false;
}

// Checks each post as the host would read it.
class CheckingChannel : public THostChannel {
 public:
  bool ReadFrame(THostFrame&) override { return false; }
  bool SendFrame(const THostFrame&) override { return !lost; }
  THostPost PostFrames(const THostFrame* frames, size_t count) override {
    // With a capacity of 256 bytes and pieces of 8 the limit is 256 + 7 = 263, so at most 32
    // pieces pass.
    Check(count >= 1 && count * kHostFrameSize <= kHostCommandCapacity + kHostFrameSize - 1);
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
      uint8_t piece[kHostFrameSize];
      EncodeHostFrame(frames[i], piece);
      bytes.append(reinterpret_cast<const char*>(piece), kHostFrameSize);
    }
    const size_t nul = bytes.find('\0');
    // The NUL must fall in the last piece: "Restart" has it at index 7, and 7 / 8 = 0 fits a count
    // of 1. A spare piece after the NUL would fail here.
    Check(nul != std::string::npos && nul / kHostFrameSize == count - 1);
    Check(nul + 1 <= kHostCommandCapacity);
    // After the NUL, the piece before's bytes, or zeros when there is none.
    for (size_t at = nul + 1; at < bytes.size(); ++at) {
      Check(bytes[at] == (count > 1 ? bytes[at - kHostFrameSize] : '\0'));
    }
    Check(IsCommand(bytes.substr(0, nul)));
    // Answered after the checks, so a command for a lost or stalled host must be as well formed as
    // a delivered one. Lost wins when both are set.
    if (lost) return THostPost::kHostGone;
    return stalled ? THostPost::kQueueFull : THostPost::kPosted;
  }
  void FlushPostedFrames() override {}
  bool IsLost() override { return lost; }

  bool lost = false;
  bool stalled = false;
};

uint32_t g_ticks = 0;
// The engine's time leaves out the host's pauses. Both counts are unsigned, so the difference
// stays right when g_ticks wraps.
uint32_t EngineTime() { return g_ticks - GetHostPausedTime(); }

class Host : public TPortalHost {
 public:
  uint32_t Ticks() override { return g_ticks; }
  THostChannel* Channel() override { return present ? &channel : nullptr; }
  CheckingChannel channel;
  bool present = true;
};

class Sound : public TSoundVolume {
 public:
  // The group is ignored, so what the bridge saves before it mutes is the master volume last set
  // here.
  float GetGroupVolume(int) const override { return master; }
  void SetMasterVolume(float volume) override {
    Check(volume >= 0.0f && volume <= 1.0f);
    master = volume;
  }
  float master = 0.8f;
};

struct World {
  World() {
    platform.sound = &sound;
    SetPortalHost(&host);
    SetEngineTimer(&EngineTime);
  }
  FakePlatform platform;
  Sound sound;
  Host host;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once, because the platform, the portal host and the engine timer are registered by
  // address. It outlives each input, so the lines below set its changing parts back by hand.
  static World world;
  Reader in(data, size);
  // Bits 1, 2 and 4 install the ORV, Quindo and UBR portals, 8 makes a host page and 16 takes the
  // channel away. They combine freely: 3 installs both ORV and Quindo.
  const uint8_t modes = in.Byte();
  world.platform.host_page = (modes & 8) != 0;
  world.host.present = (modes & 16) == 0;
  world.host.channel = CheckingChannel();
  world.sound.master = 0.8f;
  g_ticks = static_cast<uint32_t>(in.Int());
  if (modes & 1) InstallOrvPortal();
  if (modes & 2) InstallQuindoPortal();
  if (modes & 4) InstallUbrPortal();
  if (world.platform.host_page) InstallOrvPortal();
  TGameState* board = TGameState::Instance();
  Check(board != nullptr);
  // UBR alone does not count: the bridge acts in the ORV and Quindo modes, so a run with UBR only
  // is held to the checks for no host pause below.
  const bool portal = (modes & 1) || (modes & 2) || world.platform.host_page;

  while (in.More()) {
    switch (in.Byte() % 8) {
      case 0:
        board->SetState(kKeys[in.Byte() % kKeyCount], in.Text().c_str());
        break;
      case 1:
        // 0 to 11 covers the messages 1 to 10 that OnHostMessage handles and one unknown number on
        // either side.
        board->SetStateInt("windowmessage", in.Byte() % 12);
        break;
      case 2:
        board->SetStateInt(kKeys[in.Byte() % kKeyCount], in.Int());
        break;
      case 3:
        // The shift, 0 to 31, spreads the step sizes: 31 leaves 0 or 1 tick, while 0 keeps all 32
        // bits and can carry g_ticks past its wrap.
        g_ticks += static_cast<uint32_t>(in.Int()) >> (in.Byte() % 32);
        break;
      case 4: {
        const std::string mode = board->GetState("systemmode").CStr();
        const std::string button = board->GetState("restartbutton").CStr();
        Check(!portal || mode == "orv" || mode == "quindo" || mode == "ubr");
        // Groups as ((modes & 7) || host_page) ? ... : true. With no portal installed no portal
        // handler answers for the button, so nothing is asked of its value.
        Check(modes & 7 || world.platform.host_page ? button == "0" || button == "1" : true);
        break;
      }
      case 5:
        // The answers are dropped. Asking is the point, since the restart and menu questions take
        // the pending request and change the play state and the mute.
        board->QueryPause();
        board->QueryMuteGame();
        board->QueryRestartMode();
        board->QueryJumpToMenu();
        break;
      case 6: {
        const uint8_t how = in.Byte();
        world.host.channel.lost = (how & 1) != 0;
        world.host.channel.stalled = (how & 2) != 0;
        break;
      }
      default:
        board->SetState(in.Text().c_str(), in.Text().c_str());
        break;
    }
    // Checked after each step rather than once at the end, so a failure stops at the step that
    // caused it.
    if (!portal) {
      Check(!IsHostPaused());
      Check(GetHostPausedTime() == 0);
      Check(!board->QueryPause());
    }
    // Holds one way only: the volume may be 0 without the bridge, but while the bridge mutes it
    // must not be anything else.
    if (IsBridgeMuted()) Check(world.sound.master == 0.0f);
  }
  TGameState::Destroy();
  ResetPortalModes();
  return 0;
}
