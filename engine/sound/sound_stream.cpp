#include "engine/sound/sound_stream.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/sound_error.h"
#include "engine/sound/sound_instance.h"
#include "engine/sound/sound_lock.h"
#include "engine/sound/sound_manager.h"

namespace {

// Device call sites, as the error trace names them.
constexpr int kLineCreate = 233;
constexpr int kLinePause = 477;
constexpr int kLinePlay = 559;
constexpr int kLinePlayLooping = 561;
constexpr int kLineStop = 591;
constexpr int kLineVolume = 639;

constexpr uint32_t kMinBufferBytes = 4;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

void TraceIfFailed(bool ok, int line) {
  if (!ok) TraceSoundError("", kSoundDeviceFailed, kSoundStreamUnit, line);
}

}  // namespace

int32_t VolumeToHundredthsDb(float volume) {
  if (std::isnan(volume) || volume == 0.0f) return kSilentHundredthsDb;
  const float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  return static_cast<int32_t>(-(1.0f - v) * 5000.0f);
}

std::shared_ptr<TSoundStream> TSoundStream::Create(TSoundManager* manager, std::unique_ptr<TStreamSpooler> spooler,
                                                   bool loop, int group, std::weak_ptr<TStreamNotify> notify) {
  std::shared_ptr<TSoundStream> stream(new TSoundStream(manager, std::move(spooler), loop, group, std::move(notify)));
  manager->AddStream(stream);
  return stream;
}

TSoundStream::TSoundStream(TSoundManager* manager, std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                           std::weak_ptr<TStreamNotify> notify)
    : manager_(manager),
      spooler_(std::move(spooler)),
      current_notify_(std::move(notify)),
      group_(group),
      loop_(loop) {}

TSoundStream::~TSoundStream() {
  TSoundLock lock;
  // The instance lets go first, so that what the sounds are told below can
  // no longer queue anything onto this stream.
  stopped_ = true;
  if (auto instance = instance_.lock()) instance->DetachStream(this);
  spooler_.reset();
  for (const auto& ended : TakeEndedNotifies())
    if (auto notify = ended.lock()) notify->OnStreamEnd(this);
  if (auto notify = current_notify_.lock()) notify->OnStreamEnd(this);
  if (auto notify = next_notify_.lock()) notify->OnStreamEnd(this);
  next_spooler_.reset();
  if (voice_ != 0) {
    if (TAudioDevice* device = Device()) {
      device->StopVoice(voice_);
      device->DestroyVoice(voice_);
    }
    voice_ = 0;
  }
}

TAudioDevice* TSoundStream::Device() const { return manager_->GetDevice(); }

bool TSoundStream::CreateBuffer(int rate, int channels, int bits, float seconds) {
  TSoundLock lock;
  TAudioDevice* device = Device();
  if (!manager_->IsStarted() || !device) return false;
  const uint64_t block_align = static_cast<uint64_t>(channels) * static_cast<uint64_t>(bits) / 8;
  const uint64_t bytes_per_second = static_cast<uint64_t>(rate) * block_align;
  const double exact = std::floor(static_cast<double>(bytes_per_second) * seconds + 0.5);
  uint64_t size = exact > 0 ? static_cast<uint64_t>(std::min(exact, 1e12)) : 0;
  size = (size + 7) & ~uint64_t{7};
  if (size < kMinBufferBytes) size = kMinBufferBytes;
  if (size > kMaxBufferBytes) size = kMaxBufferBytes;
  const TVoiceHandle voice =
      bits == 16 && bytes_per_second > 0 ? device->CreateVoice(rate, channels, static_cast<uint32_t>(size)) : 0;
  if (voice == 0) {
    TraceSoundError("", kSoundDeviceFailed, kSoundStreamUnit, kLineCreate);
    return false;
  }
  voice_ = voice;
  buffer_size_ = static_cast<uint32_t>(size);
  buffer_seconds_ = static_cast<float>(static_cast<double>(size) / bytes_per_second);
  remaining_ = buffer_size_;
  exhausted_ = false;
  last_half_ = 0;
  started_ = true;
  Refill(true);
  return true;
}

void TSoundStream::Play(bool one_shot) {
  TSoundLock lock;
  if (one_shot) one_shot_ = true;
  SetVolume(manager_->GetGroupVolume(group_));
  if (manager_->IsActive()) {
    if (voice_ != 0) TraceIfFailed(Device()->PlayVoice(voice_, !one_shot_), one_shot_ ? kLinePlay : kLinePlayLooping);
  } else {
    paused_ = true;
    paused_by_manager_ = true;
  }
  clock_.Stop();
  clock_.Start();
}

void TSoundStream::SetVolume(float volume) {
  TSoundLock lock;
  device_volume_ = VolumeToHundredthsDb(volume);
  if (voice_ != 0) TraceIfFailed(Device()->SetVoiceVolume(voice_, device_volume_), kLineVolume);
}

bool TSoundStream::SetNextSource(std::weak_ptr<TStreamNotify> notify, std::unique_ptr<TStreamSpooler> spooler) {
  TSoundLock lock;
  if (stopped_ || ended_ || (started_ && exhausted_ && remaining_ < 1)) return false;
  if (one_shot_ && voice_ != 0) {
    // A one-shot voice stops at the buffer's end, which would cut the
    // follow-up short: it loops from now on, and the refill passes end it
    // after the follow-up's tail as they end any stream. One that has
    // stopped at its end already has ended (played again, it would start
    // over from the buffer's beginning).
    uint32_t play = 0;
    Device()->GetVoiceCursors(voice_, &play, nullptr);
    if (play >= buffer_size_) return false;
    one_shot_ = false;
    if (!paused_) TraceIfFailed(Device()->PlayVoice(voice_, true), kLinePlayLooping);
  }
  next_notify_ = std::move(notify);
  next_spooler_ = std::move(spooler);
  return true;
}

void TSoundStream::StartNextAtDataEnd() {
  TSoundLock lock;
  if (!next_spooler_ || !exhausted_ || voice_ == 0 || stopped_ || ended_ || last_half_ == 0) return;
  TAudioDevice* device = Device();
  uint32_t play = 0;
  uint32_t write = 0;
  device->GetVoiceCursors(voice_, &play, &write);
  // Distances forward from the write cursor, round the buffer: to the end
  // of the last half written, and to the data's end. The bytes from the
  // data's end up to the end of the written half are silence not yet
  // committed to the device when the data's end lies ahead.
  const uint32_t size = buffer_size_;
  const uint32_t written_end = last_half_ == 1 ? size / 2 : 0;
  const uint32_t to_written_end = (written_end + size - write % size) % size;
  const uint32_t to_data_end = (data_end_ + size - write % size) % size;
  if (to_data_end >= to_written_end) return;
  const uint32_t count = to_written_end - to_data_end;
  SwitchToNext();
  uint8_t* bytes = manager_->Scratch(count);
  uint32_t filled = 0;
  exhausted_ = !spooler_->Fill(count, bytes, &filled, loop_);
  const uint32_t start = data_end_;
  if (exhausted_) data_end_ = (start + filled) % size;
  // In two pieces when the span wraps round the buffer's end.
  const uint32_t first = std::min(count, size - start);
  device->WriteVoice(voice_, start, bytes, first);
  if (first < count) device->WriteVoice(voice_, 0, bytes + first, count - first);
}

void TSoundStream::CancelNext() {
  TSoundLock lock;
  next_spooler_.reset();
  next_notify_.reset();
}

void TSoundStream::Stop(bool retire) {
  TSoundLock lock;
  if (stopped_) return;
  stopped_ = true;
  if (voice_ != 0) TraceIfFailed(Device()->StopVoice(voice_), kLineStop);
  CancelNext();
  // Held here: leaving the manager may drop the last other reference.
  std::shared_ptr<TSoundStream> self = shared_from_this();
  if (retire)
    manager_->RetireStream(self);
  else
    manager_->RemoveStream(self);
}

bool TSoundStream::RefillByClock() {
  const float duration = spooler_ ? spooler_->GetDuration() : 0.0f;
  if (static_cast<float>(clock_.GetTime()) / 1000.0f <= duration) return true;
  if (!next_spooler_) return false;
  SwitchToNext();
  clock_.Stop();
  clock_.Start();
  return true;
}

bool TSoundStream::Refill(bool initial) {
  TSoundLock lock;
  if (ended_) return false;
  if (voice_ == 0) {
    ended_ = !RefillByClock();
    return !ended_;
  }
  TAudioDevice* device = Device();
  uint32_t play = 0;
  uint32_t write = 0;
  device->GetVoiceCursors(voice_, &play, &write);
  const uint32_t half = buffer_size_ / 2;
  int due = 1;
  if (!initial) {
    // Nothing is due while the committed span between the cursors reaches
    // into the other half: the write cursor past the half with the play
    // cursor not yet there, or wrapped round to the start ahead of it.
    if (write < half) {
      if (play >= half) return true;
      due = 2;
    } else if (play < half) {
      return true;
    }
    if (due == last_half_) {
      if (one_shot_ && play == write) {
        ended_ = true;
        return false;
      }
      return true;
    }
  }
  last_half_ = due;
  if (exhausted_) {
    remaining_ -= half;
    if (remaining_ <= 0 && !next_spooler_) {
      device->StopVoice(voice_);
      spooler_.reset();
      ended_ = true;
      return false;
    }
  }
  const uint32_t offset = due == 1 ? 0 : half;
  const bool had_data = !exhausted_;
  uint8_t* bytes = manager_->Scratch(half);
  uint32_t written = 0;
  bool full = false;
  if (spooler_) {
    full = spooler_->Fill(half, bytes, &written, loop_);
  } else {
    std::fill(bytes, bytes + half, uint8_t{0});
  }
  exhausted_ = !full;
  bool switched = false;
  if (exhausted_ && next_spooler_) {
    SwitchToNext();
    switched = true;
    if (written < half) {
      // The follow-up starts on the very next byte.
      spooler_->Rewind();
      uint32_t more = 0;
      exhausted_ = !spooler_->Fill(half - written, bytes + written, &more, loop_);
      written += more;
    }
  }
  // Where data ran out in this half, for a follow-up queued later.
  if (exhausted_ && (had_data || switched)) data_end_ = (offset + written) % buffer_size_;
  // Decoded first, committed in one short copy under the device's lock.
  device->WriteVoice(voice_, offset, bytes, half);
  return true;
}

void TSoundStream::SetPaused(bool pause) {
  TSoundLock lock;
  paused_ = pause;
  if (pause) {
    if (voice_ != 0) TraceIfFailed(Device()->StopVoice(voice_), kLinePause);
    clock_.Pause();
  } else {
    Play(one_shot_);
    clock_.Start();
  }
}

void TSoundStream::SetPausedByManager(bool pause) {
  TSoundLock lock;
  if (pause) {
    if (paused_) return;
    SetPaused(true);
    paused_by_manager_ = true;
  } else if (paused_by_manager_) {
    paused_by_manager_ = false;
    SetPaused(false);
  }
}

void TSoundStream::SwitchToNext() {
  TSoundLock lock;
  spooler_ = std::move(next_spooler_);
  exhausted_ = false;
  // The follow-up gets its own tail of silence.
  remaining_ = buffer_size_;
  ended_notifies_.push_back(current_notify_);
  current_notify_ = next_notify_;
  next_notify_.reset();
  if (auto instance = instance_.lock()) instance->SwitchedOn(this);
  if (auto notify = current_notify_.lock()) notify->OnStreamSwitch(this);
}

void TSoundStream::SetInstance(std::weak_ptr<TSoundInstance> instance) {
  TSoundLock lock;
  instance_ = std::move(instance);
}

std::vector<std::weak_ptr<TStreamNotify>> TSoundStream::TakeEndedNotifies() {
  TSoundLock lock;
  std::vector<std::weak_ptr<TStreamNotify>> ended;
  ended.swap(ended_notifies_);
  return ended;
}
