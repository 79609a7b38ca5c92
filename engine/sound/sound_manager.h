#pragma once
// TSoundManager: the audio device, the streaming thread and every playing
// stream. The platform object makes one, starts it once, calls
// MainThreadUpdate from its event pump whenever no message waits and
// PauseAll on activation changes, and destroys it at shut-down; sounds find
// it through Instance while it lives.
//
// The streaming thread wakes every 50 ms and, under the sound lock, refills
// every live stream once its clock shows more than 500 ms since the last
// pass; streams that end go to the finished list. The main thread destroys
// finished streams and tells sounds of ended ones, so every callback runs on
// the main thread. Volumes are master × group factor.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/foundation/clock.h"
#include "engine/platform/audio_device.h"

class TSoundStream;

// Milliseconds between refill passes (at least) and between the thread's
// wake-ups.
inline constexpr uint32_t kRefillIntervalMs = 500;
inline constexpr uint32_t kStreamThreadSleepMs = 50;

class TSoundManager {
 public:
  // The opener is called by Start; by default the SDL output.
  explicit TSoundManager(TAudioDeviceOpener opener = nullptr);
  // Stops the thread, closes the device, then destroys the finished and the
  // live streams without calling any sound callback.
  virtual ~TSoundManager();
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  // The live manager, or null.
  static TSoundManager* Instance();

  // Once: starts the streaming thread and the clock, then opens the device.
  // A device that cannot open is traced and gives false: the thread runs on
  // and streams keep time by their clocks. Later calls answer the first's
  // result.
  bool Start();
  bool IsStarted() const;

  // Master × the group's factor, or the master alone when the group has none.
  float GetGroupVolume(int group);
  void SetMasterVolume(float volume);
  void SetGroupVolume(int group, float factor);
  // Sets every live stream to its group volume.
  void ApplyVolumes();
  // Nudges the volume 0.05 away first, so that the device takes the change.
  void ReapplyVolume(TSoundStream& stream);

  // False pauses every live stream; true resumes those it paused and applies
  // the volumes again.
  void PauseAll(bool active);
  bool IsActive() const;

  // Main thread: destroys the finished streams, then tells every live
  // stream's ended sounds.
  void MainThreadUpdate();
  // The streaming thread's pass: refills the live streams when one is due.
  void ServiceStreams();

  void AddStream(std::shared_ptr<TSoundStream> stream);
  // To the finished list.
  void RetireStream(const std::shared_ptr<TSoundStream>& stream);
  // Out of both lists.
  void RemoveStream(const std::shared_ptr<TSoundStream>& stream);

  bool IsShuttingDown() const;
  // Null until Start has opened it.
  TAudioDevice* GetDevice() const;
  // Copies, in creation order.
  std::vector<std::shared_ptr<TSoundStream>> GetLiveStreams() const;
  size_t GetFinishedCount() const;

  // Room for one half of a buffer, reused by every refill (all under the
  // sound lock).
  uint8_t* Scratch(size_t bytes);

 private:
  void StreamThread();
  void RefillStreams();

  TAudioDeviceOpener opener_;
  TClock clock_;
  bool start_tried_ = false;
  bool started_ = false;
  bool shutting_down_ = false;
  bool active_ = true;

  std::unique_ptr<TAudioDevice> device_;
  std::vector<std::shared_ptr<TSoundStream>> live_;
  std::vector<std::shared_ptr<TSoundStream>> finished_;
  float master_volume_ = 1.0f;
  std::map<int, float> group_volumes_;
  std::vector<uint8_t> scratch_;

  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::mutex wake_mutex_;
  std::condition_variable wake_;
};
