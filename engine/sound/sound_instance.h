#pragma once
// TSoundInstance: the caller's handle on one playing copy of a sound. It
// names the stream that plays it (until that stream is destroyed), the sound
// it plays now, the follow-up queued on its stream and the callback told when
// its sound ends. Everything on it holds the sound lock: the streaming
// thread moves the follow-up into place.
#include <memory>

class TSound;
class TSoundCallBack;
class TSoundStream;

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
 public:
  TSoundInstance(TSoundStream* stream, std::weak_ptr<TSound> sound);
  virtual ~TSoundInstance() = default;
  TSoundInstance(const TSoundInstance&) = delete;
  TSoundInstance& operator=(const TSoundInstance&) = delete;

  // Asks the current sound to play next after this instance
  // (TSound::PlayAfter). With neither a sound nor a callback it cancels what
  // was queued, even once the sound is gone.
  void QueueNext(const std::shared_ptr<TSound>& next, TSoundCallBack* callback);

  TSoundStream* GetStream() const;
  std::shared_ptr<TSound> GetSound() const;
  std::shared_ptr<TSound> GetNextSound() const;
  TSoundCallBack* GetCallBack() const;

 private:
  friend class TSound;
  friend class TSoundData;
  friend class TSoundStream;

  // A callback that is replaced stops watching this instance, so that its
  // destructor cannot cancel what a later callback queued.
  void SetCallBack(TSoundCallBack* callback);
  // Clears the callback and the follow-up, on the stream as well.
  void CancelNext();
  // The stream went on into the follow-up.
  void SwitchedOn(TSoundStream* stream);
  // The stream is being destroyed.
  void DetachStream(TSoundStream* stream);

  TSoundStream* stream_;
  std::weak_ptr<TSound> sound_;
  std::weak_ptr<TSound> next_sound_;
  TSoundCallBack* callback_ = nullptr;
};
