/*
 * Runs the streams from two threads that meet at the sound lock. The streaming thread refills live
 * streams and moves ended ones to the finished list; the main-thread update destroys those and
 * passes on the ends of sounds that had a follow-up. Volume and pause changes walk a copy of the
 * live list.
 */
#include "engine/sound/sound_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/sdl_audio_device.h"
#include "engine/sound/sound_error.h"
#include "engine/sound/sound_lock.h"
#include "engine/sound/sound_stream.h"

namespace {

constexpr int kLineDeviceCreate = 163;

std::atomic<TSoundManager*> g_instance{nullptr};

void Erase(std::vector<std::shared_ptr<TSoundStream>>& list, const std::shared_ptr<TSoundStream>& stream) {
  list.erase(std::remove(list.begin(), list.end(), stream), list.end());
}

}  // namespace

TSoundManager::TSoundManager(TAudioDeviceOpener opener)
    : opener_(opener ? std::move(opener) : TAudioDeviceOpener(&OpenSdlAudioDevice)) {
  g_instance = this;
}

TSoundManager::~TSoundManager() {
  TSoundManager* self = this;
  // Cleared just when it still names this manager, so that a newer one stays registered.
  g_instance.compare_exchange_strong(self, nullptr);
  {
    TSoundLock lock;
    // Set under the sound lock, so a running pass has ended and the thread's second check stops
    // another from starting.
    quit_ = true;
  }
  {
    // Taking the mutex keeps the notify from falling between the thread's check of quit_ and its
    // sleep.
    std::lock_guard<std::mutex> hold(wake_mutex_);
    wake_.notify_all();
  }
  // Joined with no lock held, since the thread may need the sound lock to get to its exit.
  if (thread_.joinable()) thread_.join();

  TSoundLock lock;
  // Must precede the clearing below, as stream destructors report ends to their sounds, which then
  // leave callbacks untold.
  shutting_down_ = true;
  // Nothing may be mixed from a voice while its stream frees it.
  if (device_) device_->Close();
  // Swapped out first, so a destructor that comes back into the manager finds the member lists
  // already empty.
  std::vector<std::shared_ptr<TSoundStream>> finished;
  finished.swap(finished_);
  finished.clear();
  std::vector<std::shared_ptr<TSoundStream>> live;
  live.swap(live_);
  live.clear();
  // Released last, because stream destructors still stop and destroy their voices through it.
  device_.reset();
}

TSoundManager* TSoundManager::Instance() { return g_instance; }

bool TSoundManager::Start() {
  if (start_tried_) return IsStarted();
  start_tried_ = true;
  {
    TSoundLock lock;
    clock_.Start();
  }
  thread_ = std::thread(&TSoundManager::StreamThread, this);
  std::string error;
  // Opened outside the sound lock, so the streaming thread is not held up meanwhile.
  std::unique_ptr<TAudioDevice> device = opener_(&error);
  if (!device) {
    TraceSoundError(error.empty() ? "no audio device" : error.c_str(), kSoundDeviceFailed, kSoundManagerUnit,
                    kLineDeviceCreate);
    return false;
  }
  TSoundLock lock;
  // Set together with started_ under the lock, so CreateBuffer sees both or neither.
  device_ = std::move(device);
  started_ = true;
  return true;
}

bool TSoundManager::IsStarted() const {
  TSoundLock lock;
  return started_;
}

void TSoundManager::StreamThread() {
  while (!quit_) {
    {
      TSoundLock lock;
      if (!quit_) ServiceStreams();
    }
    std::unique_lock<std::mutex> hold(wake_mutex_);
    wake_.wait_for(hold, std::chrono::milliseconds(kStreamThreadSleepMs), [this] { return quit_.load(); });
  }
}

void TSoundManager::ServiceStreams() { RefillStreams(); }

void TSoundManager::RefillStreams() {
  TSoundLock lock;
  // At exactly 500 ms nothing is due yet; a wake-up about 50 ms later does the pass.
  if (clock_.GetTime() <= kRefillIntervalMs) return;
  clock_.SetTime(0);
  // A copy: the walk retires streams. No stream dies here: a retired one
  // waits in the finished list for the main thread.
  const std::vector<std::shared_ptr<TSoundStream>> streams = live_;
  for (const auto& stream : streams) {
    if (!stream->Refill(false)) {
      RetireStream(stream);
      clock_.SetTime(0);
    }
  }
}

float TSoundManager::GetGroupVolume(int group) {
  TSoundLock lock;
  auto it = group_volumes_.find(group);
  return it == group_volumes_.end() ? master_volume_ : master_volume_ * it->second;
}

void TSoundManager::SetMasterVolume(float volume) {
  TSoundLock lock;
  master_volume_ = volume;
  ApplyVolumes();
}

void TSoundManager::SetGroupVolume(int group, float factor) {
  TSoundLock lock;
  group_volumes_[group] = factor;
  ApplyVolumes();
}

void TSoundManager::ApplyVolumes() {
  TSoundLock lock;
  for (const auto& stream : GetLiveStreams()) ReapplyVolume(*stream);
}

void TSoundManager::ReapplyVolume(TSoundStream& stream) {
  TSoundLock lock;
  const float volume = GetGroupVolume(stream.GetGroup());
  // The step goes towards the middle, because volumes are clamped to 0..1: 1.0 goes by 0.95
  // (-250), while 1.05 would give the same device level as 1.0.
  stream.SetVolume(volume < 0.5f ? volume + 0.05f : volume - 0.05f);
  stream.SetVolume(volume);
}

void TSoundManager::PauseAll(bool active) {
  TSoundLock lock;
  // Set before the walk: resuming goes through TSoundStream::Play, which starts the voice while
  // IsActive is true and otherwise marks the stream paused again.
  active_ = active;
  for (const auto& stream : GetLiveStreams()) stream->SetPausedByManager(!active);
  if (active) ApplyVolumes();
}

bool TSoundManager::IsActive() const {
  TSoundLock lock;
  return active_;
}

void TSoundManager::MainThreadUpdate() {
  TSoundLock lock;
  {
    // Destroyed here, on the main thread; their sounds hear of it from
    // their destructors, and may start or stop other streams meanwhile.
    std::vector<std::shared_ptr<TSoundStream>> finished;
    finished.swap(finished_);
  }
  // Walks a copy, so what the callbacks start or stop cannot upset the loop.
  for (const auto& stream : GetLiveStreams()) {
    for (const auto& ended : stream->TakeEndedNotifies())
      if (auto notify = ended.lock()) notify->OnStreamEnd(stream.get());
  }
}

void TSoundManager::AddStream(std::shared_ptr<TSoundStream> stream) {
  TSoundLock lock;
  live_.push_back(std::move(stream));
}

void TSoundManager::RetireStream(const std::shared_ptr<TSoundStream>& stream) {
  TSoundLock lock;
  const std::shared_ptr<TSoundStream> keep = stream;  // the argument may be a list's own element
  Erase(live_, keep);
  // A stream retired twice still gets one entry.
  if (std::find(finished_.begin(), finished_.end(), keep) == finished_.end()) finished_.push_back(keep);
}

void TSoundManager::RemoveStream(const std::shared_ptr<TSoundStream>& stream) {
  TSoundLock lock;
  // Held until both lists are consistent: the stream may die with it.
  const std::shared_ptr<TSoundStream> keep = stream;
  Erase(live_, keep);
  Erase(finished_, keep);
}

bool TSoundManager::IsShuttingDown() const {
  TSoundLock lock;
  return shutting_down_;
}

TAudioDevice* TSoundManager::GetDevice() const {
  TSoundLock lock;
  return device_.get();
}

std::vector<std::shared_ptr<TSoundStream>> TSoundManager::GetLiveStreams() const {
  TSoundLock lock;
  return live_;
}

size_t TSoundManager::GetFinishedCount() const {
  TSoundLock lock;
  return finished_.size();
}

uint8_t* TSoundManager::Scratch(size_t bytes) {
  // Grows but does not shrink. Growing may move the buffer, so a pointer from an earlier call must
  // not be kept.
  if (scratch_.size() < bytes) scratch_.resize(bytes);
  return scratch_.data();
}
