/*
 * Keeps the state shared between the game and a portal's host page, and carries commands out and
 * host messages in. Game-side calls build a text and pass through SendHostCommand, which posts it,
 * may start a host pause and then settles the mute. Messages enter by OnHostMessage, which changes
 * the same state or leaves a request that the engine later collects with the Take functions. Most
 * operations do nothing outside the ORV and Quindo modes. Whatever changes a pause, mute or play
 * flag must be followed by UpdateHostMute, or the volume no longer matches the state.
 */
#include "engine/startup/portal_bridge.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/foundation/clock.h"
#include "engine/foundation/host_paused_time.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/sound_volume.h"
#include "engine/foundation/trace_log.h"
#include "engine/startup/host_command_protocol.h"
#include "engine/startup/portal_host.h"
#include "engine/startup/portal_modes.h"

namespace {

constexpr uint32_t kBroadcastSpacingMs = 5000;

struct BridgeState {
  bool ready_sent = false;
  bool jump_to_menu_requested = false;
  bool restart_requested = false;
  bool host_mute = false;
  bool script_mute = false;
  bool bridge_muted = false;
  float saved_volume = 0.0f;
  bool host_paused = false;
  uint32_t pause_start = 0;  // ticks
  bool in_play = false;
  bool game_paused = false;
  bool score_submitted = false;
  int32_t break_count = 0;
  // No broadcast yet is a state of its own: a tick count of 0 is a time
  // like any other.
  bool broadcast_sent = false;
  uint32_t last_broadcast = 0;  // ticks
  int32_t level = 0;
  int32_t sublevel = 0;
  TClock play_clock;
  int32_t commercial_interval = -1;
  bool at_menu = true;
  // Commands are being dropped for a host that does not read.
  bool dropping = false;
};

BridgeState g;

bool OrvOrQuindo() { return IsOrvPortal() || IsQuindoPortal(); }

int32_t PlaySeconds() { return static_cast<int32_t>(g.play_clock.GetTime() / 1000); }

TSoundVolume* Sound() {
  TPlatform* platform = TPlatform::Instance();
  return platform ? platform->GetSoundManager() : nullptr;
}

void SetPlatformActive(bool active) {
  if (TPlatform* platform = TPlatform::Instance()) platform->SetActive(active);
}

// Without a channel the command is dropped without a trace. The dropping flag clears at the next
// successful post, so a later stall is traced again.
void Post(const std::string& text) {
  THostChannel* channel = GetPortalHost().Channel();
  if (!channel) return;
  const std::vector<THostFrame> frames = HostCommandProtocol::Frames(text);
  // A host that has gone takes the commands with it, silently. One that
  // stalls gets one line, not one per command it misses.
  switch (channel->PostFrames(frames.data(), frames.size())) {
    case THostPost::kQueueFull:
      if (!g.dropping) {
        TraceLog("Host commands dropped until the host reads the %u bytes waiting for it, from: %s",
                 static_cast<unsigned>(kHostPostQueueBytes), text.c_str());
      }
      g.dropping = true;
      break;
    case THostPost::kPosted:
      g.dropping = false;
      break;
    case THostPost::kHostGone:
      break;
  }
}

void Send(const std::string& text, bool pause_after) { SendHostCommand(text.c_str(), pause_after); }

void HostPause() {
  // A second pause must not move pause_start, or the time since the first would be lost from the
  // paused total.
  if (g.host_paused) return;
  g.host_paused = true;
  g.pause_start = GetPortalHost().Ticks();
  // The pause's start is noted even when the game has paused itself, so the host's time is still
  // counted; the play clock was already stopped by SetGamePaused.
  if (g.game_paused) return;
  g.play_clock.Pause();
  SetPlatformActive(false);
  GetPortalHost().ShowArrowCursor();
}

void HostResume() {
  if (!g.host_paused) return;
  g.host_paused = false;
  // Unsigned difference: right across the tick count's wrap.
  AddHostPausedTime(GetPortalHost().Ticks() - g.pause_start);
  g.pause_start = 0;
  if (g.game_paused) return;
  g.play_clock.Start();
  GetPortalHost().ReapplyCursor();
  SetPlatformActive(true);
  GetPortalHost().UpdateSystemCursor();
}

// Derives silence from all the flags at once, so one reason ending does not restore the sound
// while another holds. Not being in play silences the game except in Quindo mode.
void UpdateHostMute() {
  const bool silent = g.host_mute || g.game_paused || g.host_paused || g.script_mute ||
                      (!IsQuindoPortal() && !g.in_play);
  TSoundVolume* sound = Sound();
  if (!sound) return;
  if (silent) {
    // Reading the volume again while muted would save 0 over the real one, and unmuting would then
    // restore silence.
    if (g.bridge_muted) return;
    g.saved_volume = sound->GetGroupVolume(-1);
    sound->SetMasterVolume(0.0f);
    g.bridge_muted = true;
  } else if (g.bridge_muted) {
    sound->SetMasterVolume(g.saved_volume);
    g.bridge_muted = false;
    g.saved_volume = 0.0f;
  }
}

void StartNewGame() {
  g.in_play = true;
  g.broadcast_sent = false;
  g.last_broadcast = 0;
  // Cleared before HostResume, which otherwise returns early for a paused game and leaves the
  // platform and cursor as they were.
  g.game_paused = false;
  HostResume();
  g.play_clock.Stop();
  g.play_clock.Start();
  g.break_count = 0;
  // From the menu the game is starting anyway, so just the flag is dropped. A new-game message
  // during a game has to ask the engine for a restart.
  if (g.at_menu) {
    g.at_menu = false;
  } else {
    g.restart_requested = true;
  }
}

}  // namespace

void SendHostCommand(const char* text, bool pause_after) {
  // The host page of "-pq=" takes no commands: the game just plays.
  if (IsPqMode()) {
    g.in_play = true;
    return;
  }
  // Quindo's host does not pause the game after a command, whatever the caller asked for.
  if (IsQuindoPortal()) pause_after = false;
  Post(text ? text : "");
  if (pause_after) HostPause();
  UpdateHostMute();
}

void SendScoreSubmit(int32_t score) {
  if (!OrvOrQuindo()) return;
  if (IsQuindoPortal()) {
    // SendRestartIfDue waits for this flag, which stays set until ResetPortalBridge.
    g.score_submitted = true;
    Send(HostCommandProtocol::QuindoScoreSubmit(score, PlaySeconds(), g.level, g.sublevel), false);
  } else {
    Send(HostCommandProtocol::ScoreSubmit(score, PlaySeconds()), false);
  }
}

void SendGameEnd() {
  if (!OrvOrQuindo()) return;
  // Set before sending, because the mute is settled inside Send and must see that play is over.
  g.in_play = false;
  Send(HostCommandProtocol::GameEnd(), true);
}

void SendScoreBroadcast(int32_t score) {
  if (!OrvOrQuindo() || !g.in_play) return;
  const uint32_t now = GetPortalHost().Ticks();
  // The unsigned difference survives the wrap: a last broadcast at 4294967200 and a tick count of
  // 100 are 196 ms apart, so this one is skipped. Skipped scores are not kept for later.
  if (g.broadcast_sent && now - g.last_broadcast < kBroadcastSpacingMs) return;
  g.broadcast_sent = true;
  g.last_broadcast = now;
  Send(HostCommandProtocol::ScoreBroadcast(score, PlaySeconds()), false);
}

void SendGameBreak() {
  if (!OrvOrQuindo()) return;
  // Stops at the largest value, since signed overflow is undefined.
  if (g.break_count < std::numeric_limits<int32_t>::max()) ++g.break_count;
  Send(HostCommandProtocol::GameBreak(g.break_count), true);
}

void SendGameReady(const char* mode) {
  if (!OrvOrQuindo()) return;
  Send(HostCommandProtocol::GameReady(mode), true);
}

void SendLoadBroadcast(int32_t percent) {
  if (!IsOrvPortal() || g.ready_sent) return;
  Send(HostCommandProtocol::LoadBroadcast(std::clamp(percent, 0, 100)), true);
}

void SendSessionReady() {
  if (!OrvOrQuindo() || g.ready_sent) return;
  g.ready_sent = true;
  Send(HostCommandProtocol::SessionReady(), true);
}

void SendRestartIfDue() {
  if (IsQuindoPortal() && CommercialIntervalPassed() && g.score_submitted) Send(HostCommandProtocol::Restart(), false);
}

void SetGamePaused(bool paused) {
  if (!OrvOrQuindo() || paused == g.game_paused) return;
  g.game_paused = paused;
  // During a host pause just the flag changes and no GamePause is sent; the clock is already
  // stopped, and HostResume looks at the flag when it ends.
  if (!g.host_paused) {
    if (paused) {
      g.play_clock.Pause();
    } else {
      g.play_clock.Start();
    }
    if (IsQuindoPortal()) Send(HostCommandProtocol::GamePause(paused), true);
  }
  UpdateHostMute();
}

void SetScriptMute(bool muted) {
  if (!OrvOrQuindo()) return;
  g.script_mute = muted;
  UpdateHostMute();
}

void SetHostLevel(int32_t level, int32_t sublevel) {
  g.level = level;
  g.sublevel = sublevel;
}

void SetCommercialInterval(int32_t seconds) { g.commercial_interval = seconds; }

// Strictly more than the interval: with 90 it is false at 90 seconds of play and true at 91. A
// negative interval, the default, never passes.
bool CommercialIntervalPassed() { return g.commercial_interval >= 0 && PlaySeconds() > g.commercial_interval; }

void OnHostMessage(int32_t number) {
  // Outside the two modes the host's messages change nothing: a host pause
  // there would leave the platform inactive, and the mute would silence a
  // game that never counts as in play.
  if (!OrvOrQuindo()) return;
  switch (number) {
    case 1:
      g.jump_to_menu_requested = true;
      break;
    case 2:
      g.host_mute = true;
      break;
    case 3:
      g.host_mute = false;
      break;
    case 4:
      if (IsPqMode()) GetPortalHost().ReleaseMouseCapture();
      HostPause();
      break;
    case 5:
    case 6:
    case 9:
    case 10:
      HostResume();
      break;
    case 7:
      StartNewGame();
      break;
    case 8:
      g.restart_requested = true;
      break;
    default:
      break;
  }
  // Settled once for the whole switch, so a new case needs no mute call of its own.
  UpdateHostMute();
}

bool IsHostPaused() { return OrvOrQuindo() && g.host_paused; }

// Asking takes the request, so a second call returns false until the host asks again. Going to the
// menu ends play, and at_menu makes the next new-game message start without a restart request.
bool TakeJumpToMenuRequest() {
  if (!OrvOrQuindo() || !g.jump_to_menu_requested) return false;
  g.jump_to_menu_requested = false;
  g.at_menu = true;
  g.in_play = false;
  UpdateHostMute();
  return true;
}

bool TakeRestartRequest() {
  if (!OrvOrQuindo() || !g.restart_requested) return false;
  g.restart_requested = false;
  // Play begins when the engine collects the request, not when the host sends it.
  g.in_play = true;
  UpdateHostMute();
  return true;
}

bool IsBridgeMuted() { return g.bridge_muted; }

void ResetPortalBridge() {
  g = BridgeState();
  // The paused total lives outside BridgeState, so it needs its own reset, or the next run's
  // engine time would start with old pauses taken off.
  ResetHostPausedTime();
}
