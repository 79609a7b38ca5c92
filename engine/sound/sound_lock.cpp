/*
 * Wraps one mutex, created at first use, that its holder may lock again.
 */
#include "engine/sound/sound_lock.h"

#include <mutex>

namespace {

std::recursive_mutex& SoundMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace

void LockSound() { SoundMutex().lock(); }

void UnlockSound() { SoundMutex().unlock(); }
