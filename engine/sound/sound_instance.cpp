/*
 * Holds the links between an instance, its stream, its sounds and its callback. Queueing goes
 * through the current sound, while the stream reports back through SwitchedOn and DetachStream.
 */
#include "engine/sound/sound_instance.h"

#include "engine/sound/sound.h"
#include "engine/sound/sound_callback.h"
#include "engine/sound/sound_lock.h"
#include "engine/sound/sound_stream.h"

TSoundInstance::TSoundInstance(TSoundStream* stream, std::weak_ptr<TSound> sound)
    : stream_(stream), sound_(std::move(sound)) {}

void TSoundInstance::QueueNext(const std::shared_ptr<TSound>& next, TSoundCallBack* callback) {
  TSoundLock lock;
  if (std::shared_ptr<TSound> sound = sound_.lock()) {
    sound->PlayAfter(shared_from_this(), next, callback);
  } else if (!next && !callback) {
    CancelNext();
  }
}

TSoundStream* TSoundInstance::GetStream() const {
  TSoundLock lock;
  return stream_;
}

std::shared_ptr<TSound> TSoundInstance::GetSound() const {
  TSoundLock lock;
  return sound_.lock();
}

std::shared_ptr<TSound> TSoundInstance::GetNextSound() const {
  TSoundLock lock;
  return next_sound_.lock();
}

TSoundCallBack* TSoundInstance::GetCallBack() const {
  TSoundLock lock;
  return callback_;
}

void TSoundInstance::SetCallBack(TSoundCallBack* callback) {
  TSoundLock lock;
  TSoundCallBack* old = callback_;
  callback_ = callback;
  // Queueing the same callback again must not unwatch, or its destructor would miss this instance.
  if (old && old != callback) old->Unwatch(this);
}

void TSoundInstance::CancelNext() {
  TSoundLock lock;
  SetCallBack(nullptr);
  next_sound_.reset();
  if (stream_) stream_->CancelNext();
}

void TSoundInstance::SwitchedOn(TSoundStream* stream) {
  TSoundLock lock;
  // The callback stays set here: the end of the sound just left is told later, from
  // MainThreadUpdate.
  sound_ = next_sound_;
  next_sound_.reset();
  stream_ = stream;
}

void TSoundInstance::DetachStream(TSoundStream* stream) {
  TSoundLock lock;
  // A stream the instance no longer names must not clear the link to its present one.
  if (stream_ == stream) stream_ = nullptr;
}
