#pragma once
// The sound lock, "TSoundManagerMutex": one recursive mutex for the process,
// taken by every operation on sounds, instances, streams and data sources,
// and held by the streaming thread for a whole refill pass. It exists with
// or without a sound manager, so sources can be read before one starts.
//
// The audio device's callback never takes it: the device has a short lock of
// its own (engine/platform/audio_device.h), always taken after this one.
void LockSound();
void UnlockSound();

// Holds the sound lock for a scope.
class TSoundLock {
 public:
  TSoundLock() { LockSound(); }
  ~TSoundLock() { UnlockSound(); }
  TSoundLock(const TSoundLock&) = delete;
  TSoundLock& operator=(const TSoundLock&) = delete;
};
