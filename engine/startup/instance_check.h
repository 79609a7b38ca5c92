#pragma once
// The single-instance check of start-up, over the platform's lock: where the
// lock lives, what it is called, and what a second start does.
#include <memory>
#include <string>

#include "engine/platform/single_instance.h"

struct TInstanceLockPlace {
  std::string folder;
  std::string name;
};

// The folder is the user's private runtime folder, else the game's own
// folder under the XDG data folder ("<publisher>/<game name>", made when
// missing: the data folders are not set up yet when the check runs). The
// name is "kestrane-" and 16 hexadecimal digits of a hash of the program
// path. An empty folder when neither can be had.
TInstanceLockPlace InstanceLockPlace(const std::string& program_path, const std::string& game_name);

enum class TInstanceCheck {
  kFirst,      // this start holds the lock
  kSecond,     // another start holds it and was asked to raise its window
  kUnguarded,  // no lock could be had (traced); the game runs anyway
};

// Takes the lock into *lock or asks the holder to raise its window.
TInstanceCheck CheckSingleInstance(const TInstanceLockPlace& place, std::unique_ptr<TSingleInstanceLock>* lock);
