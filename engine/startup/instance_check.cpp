/*
 * Works out where the single-instance lock lies and what it is called, then tries to take it and
 * turns the outcome into one of three start-up answers. The lock's name depends on the program
 * path alone, so starts of the same path compete for the same name.
 */
#include "engine/startup/instance_check.h"

#include <cstdio>

#include "engine/foundation/data_folders.h"
#include "engine/foundation/sha256.h"
#include "engine/foundation/trace_log.h"

TInstanceLockPlace InstanceLockPlace(const std::string& program_path, const std::string& game_name) {
  TInstanceLockPlace place;
  const std::array<uint8_t, 32> digest = Sha256(program_path.data(), program_path.size());
  char hex[17];
  // Eight digest bytes give 16 digits. Each call's NUL is overwritten by the next pair, and the
  // last one ends the string at hex[16].
  for (int i = 0; i < 8; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[static_cast<size_t>(i)]);
  place.name = std::string("kestrane-") + hex;
  place.folder = RuntimeLockFolder();
  if (place.folder.empty() && !game_name.empty()) {
    char folder[4096];
    if (GetAppDataFolder(false, game_name.c_str(), folder, sizeof folder) == 0) place.folder = folder;
  }
  return place;
}

TInstanceCheck CheckSingleInstance(const TInstanceLockPlace& place, std::unique_ptr<TSingleInstanceLock>* lock) {
  std::string problem;
  switch (TSingleInstanceLock::Acquire(place.folder, place.name, lock, &problem)) {
    case TInstanceLockResult::kAcquired:
      // The lock is held here even though a problem was reported, so this start still counts as
      // the first.
      if (!problem.empty()) TraceLog("Single instance: %s; a second start cannot raise this one", problem.c_str());
      return TInstanceCheck::kFirst;
    case TInstanceLockResult::kHeldElsewhere:
      if (!TSingleInstanceLock::AskToRaise(place.folder, place.name)) {
        TraceLog("Single instance: the running game could not be asked to come to the front");
      }
      return TInstanceCheck::kSecond;
    case TInstanceLockResult::kUnavailable:
      break;
  }
  TraceLog("Single instance: %s; running without the check", problem.c_str());
  return TInstanceCheck::kUnguarded;
}
