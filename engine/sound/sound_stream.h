#pragma once
// TSoundStream: one playing copy of a sound. It owns a 2-second voice of the
// audio device and refills it half by half from a spooler: the half the
// play cursor is not in, once per refill pass. A sound that fits the buffer
// plays once from it (one-shot); longer sounds and loops cycle over it until
// the data, and then a half-buffer tail of silence per pass, has run out. A
// queued follow-up source continues in the same half without a gap. A
// one-shot voice that takes a follow-up loops from then on, so that the
// follow-up is heard whole; and a follow-up queued after the data ran out
// starts on the byte after it when the device has not yet committed that
// byte (StartNextAtDataEnd), so a short sound's follow-up does not wait for
// the next half.
//
// Without a device (the manager did not start) a stream keeps time by its
// clock and ends when that passes its source's duration.
//
// Streams belong to the manager's lists and die on the main thread only;
// every operation holds the sound lock. A stream takes its voice out of the
// mix before it frees it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/clock.h"
#include "engine/platform/audio_device.h"
#include "engine/sound/stream_notify.h"
#include "engine/sound/stream_spooler.h"

class TSoundInstance;
class TSoundManager;

// Every stream's buffer, in seconds: one second per half.
inline constexpr float kStreamBufferSeconds = 2.0f;

// A volume 0..1 in hundredths of a decibel: 0 (and NaN) is -10000 (silent),
// anything else is clamped to 0..1 and becomes the truncation of
// -(1 - v) × 5000.
int32_t VolumeToHundredthsDb(float volume);

class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
 public:
  // Makes a stream over the spooler for the notify's sound and adds it to
  // the manager's live list.
  static std::shared_ptr<TSoundStream> Create(TSoundManager* manager, std::unique_ptr<TStreamSpooler> spooler,
                                              bool loop, int group, std::weak_ptr<TStreamNotify> notify);
  // Tells the ended, current and queued sounds, then frees the voice.
  ~TSoundStream();
  TSoundStream(const TSoundStream&) = delete;
  TSoundStream& operator=(const TSoundStream&) = delete;

  // Makes the device voice (16 bits only) of seconds, sized to whole 8-byte
  // blocks, and fills its first half. False, leaving the stream without a
  // voice, when the manager has no device or the device refuses.
  bool CreateBuffer(int rate, int channels, int bits, float seconds);
  // Starts (true sets one-shot) at the group's volume, or marks the stream
  // paused by the manager while the application is inactive; restarts the
  // clock.
  void Play(bool one_shot);
  void SetVolume(float volume);
  // Queues the source that follows the current one. Refused once the stream
  // has ended or stopped, or its data and tail of silence have run out (a
  // one-shot voice that has played to its end has). A one-shot stream that
  // takes it turns its voice to looping play.
  bool SetNextSource(std::weak_ptr<TStreamNotify> notify, std::unique_ptr<TStreamSpooler> spooler);
  // When the current data ran out in a half already written and the device
  // has not yet committed the byte after it, writes the queued follow-up
  // from that byte to the end of what is written and switches to it now
  // (SwitchToNext), so it is heard without a gap. The caller has made the
  // instance ready for the switch (its next sound set).
  void StartNextAtDataEnd();
  // Drops a queued follow-up.
  void CancelNext();
  // Once per stream: stops the voice, drops a queued follow-up and moves
  // the stream to the finished list (retire) or out of the manager at once.
  void Stop(bool retire);
  // Writes the half that is due. False when the stream has ended.
  bool Refill(bool initial);
  void SetPaused(bool pause);
  // Pauses only a stream not paused already; resumes only one it paused.
  void SetPausedByManager(bool pause);
  // The queued follow-up becomes the current source.
  void SwitchToNext();
  void SetInstance(std::weak_ptr<TSoundInstance> instance);

  TSoundManager* GetManager() const { return manager_; }
  int GetGroup() const { return group_; }
  bool IsPaused() const { return paused_; }
  bool IsPausedByManager() const { return paused_by_manager_; }
  bool IsOneShot() const { return one_shot_; }
  bool HasVoice() const { return voice_ != 0; }
  uint32_t GetBufferSize() const { return buffer_size_; }
  float GetBufferSeconds() const { return buffer_seconds_; }
  // The last volume set, in hundredths of a decibel.
  int32_t GetDeviceVolume() const { return device_volume_; }
  std::shared_ptr<TStreamNotify> GetCurrentNotify() const { return current_notify_.lock(); }
  std::shared_ptr<TSoundInstance> GetInstance() const { return instance_.lock(); }
  // The sounds whose end is still to be told on the main thread, taken.
  std::vector<std::weak_ptr<TStreamNotify>> TakeEndedNotifies();

 private:
  TSoundStream(TSoundManager* manager, std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
               std::weak_ptr<TStreamNotify> notify);
  TAudioDevice* Device() const;
  bool RefillByClock();

  TSoundManager* manager_;
  std::unique_ptr<TStreamSpooler> spooler_;
  std::unique_ptr<TStreamSpooler> next_spooler_;
  std::weak_ptr<TStreamNotify> current_notify_;
  std::weak_ptr<TStreamNotify> next_notify_;
  // More than one when the main thread fell behind two switches.
  std::vector<std::weak_ptr<TStreamNotify>> ended_notifies_;
  std::weak_ptr<TSoundInstance> instance_;
  TVoiceHandle voice_ = 0;
  bool exhausted_ = true;
  bool one_shot_ = false;
  uint32_t buffer_size_ = 0;
  float buffer_seconds_ = 0;
  // Bytes of silence still to play once the data has run out.
  int64_t remaining_ = 0;
  int group_;
  bool loop_;
  bool paused_ = false;
  bool paused_by_manager_ = false;
  bool stopped_ = false;
  bool started_ = false;
  bool ended_ = false;
  int32_t device_volume_ = 0;
  TClock clock_;
  // 1 or 2; 0 before the first fill.
  int last_half_ = 0;
  // Once the data has run out: the buffer offset of the byte after its last.
  uint32_t data_end_ = 0;
};
