#pragma once
// The portal host bridge: when the game runs inside a portal's host page,
// it posts text commands to the host (scores, game end, breaks, readiness,
// load progress, pause state, restart; host_command_protocol.h) and follows
// the host's messages (pause, resume, mute, new game, restart, back to the
// menu). It keeps the play clock the commands report, the time the host
// held the game paused (host_paused_time.h, which the engine time leaves
// out) and the mute state the sound follows.
//
// One bridge per process, on the main thread. The portal handlers
// (TOrvQuindoHandler) drive it from game-state writes; the portal modes
// (portal_modes.h) decide what it does: nearly everything here does nothing
// unless the ORV or the Quindo mode is on. Under "-pq=" the host page needs
// no commands: none is posted, and the first one the game tries starts play.
//
// The bridge reaches the platform through the installed TPortalHost
// (portal_host.h), the master volume through the platform's sound manager.
#include <cstdint>

// [Commands] Each does nothing outside the modes it names.
// Posts the text to the host window (pause_after: the host pause follows,
// except in the Quindo mode). Frames the host is slow to take wait in order
// in the channel's queue; commands that do not fit are dropped whole, with
// one trace line until one fits again.
void SendHostCommand(const char* text, bool pause_after);
// ORV or Quindo: the Quindo form (which marks the score submitted) in the
// Quindo mode, else the ORV form; the time is the play clock's.
void SendScoreSubmit(int32_t score);
// ORV or Quindo: the game is no longer in play.
void SendGameEnd();
// ORV or Quindo, in play, and the first or 5 s after the last; else the
// score is dropped.
void SendScoreBroadcast(int32_t score);
// ORV or Quindo: the break count of this game, one more.
void SendGameBreak();
void SendGameReady(const char* mode);
// ORV only, before "SessionReady"; the percent held to 0..100.
void SendLoadBroadcast(int32_t percent);
// ORV or Quindo, once.
void SendSessionReady();
// Quindo: "Restart" once the commercial interval has passed and a score was
// submitted.
void SendRestartIfDue();

// [Game state]
// ORV or Quindo: the game's own pause (the play clock stops unless the host
// holds the game; the Quindo host is told).
void SetGamePaused(bool paused);
// ORV or Quindo: the game's own mute switch.
void SetScriptMute(bool muted);
// The level and sublevel the Quindo score reports.
void SetHostLevel(int32_t level, int32_t sublevel);
// Seconds of play after which the Quindo restart button may show; -1 none.
void SetCommercialInterval(int32_t seconds);
bool CommercialIntervalPassed();

// [Host messages] ORV or Quindo: 1 back to the menu, 2 mute, 3 unmute,
// 4 pause, 5, 6, 9 and 10 resume, 7 new game, 8 restart; then the mute is
// recomputed for every number.
void OnHostMessage(int32_t number);

// [Queries] False (or nothing taken) outside the ORV and Quindo modes.
bool IsHostPaused();
// The host asked for the menu: taken once; the game is at its menu.
bool TakeJumpToMenuRequest();
// The host asked for a restart: taken once; the game is in play.
bool TakeRestartRequest();
// The bridge has silenced the master volume.
bool IsBridgeMuted();

// Everything back to its state at start, the host-paused time too (the end
// of a run; tests).
void ResetPortalBridge();
