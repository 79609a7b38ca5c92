#pragma once
// A sound manager over the fake device with the engine time in the test's
// hand. Run plays on in steps of 50 ms as the program would: the device
// mixes, time moves, the streaming pass and the main-thread update run (the
// real streaming thread runs as well, but with the time stopped it finds
// nothing due between steps).
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_callback.h"
#include "engine/sound/sound_instance.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/sound/tests/sound_test_support.h"

inline constexpr uint32_t kStepMs = 50;
inline constexpr uint32_t kStepFrames = 2205;

// Records what it is told, and on which thread.
class RecordingCallBack : public TSoundCallBack {
 public:
  struct Call {
    std::shared_ptr<TSoundInstance> instance;
    std::shared_ptr<TSound> next;
    std::thread::id thread;
  };
  void OnSoundDone(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next) override {
    calls.push_back({instance, next, std::this_thread::get_id()});
  }
  std::vector<Call> calls;
};

class StreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSoundFixtures();
    manager_ = std::make_unique<TSoundManager>([this](std::string* error) -> std::unique_ptr<TAudioDevice> {
      if (!with_device_) {
        *error = "no device in this test";
        return nullptr;
      }
      auto device = std::make_unique<TFakeAudioDevice>();
      device_ = device.get();
      return device;
    });
  }
  void Start(bool with_device = true) {
    with_device_ = with_device;
    EXPECT_EQ(manager_->Start(), with_device);
  }
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += kStepMs) {
      if (device_) device_->Render(kStepFrames);
      time_.Advance(kStepMs);
      manager_->ServiceStreams();
      manager_->MainThreadUpdate();
      elapsed_ms_ += kStepMs;
    }
  }
  // Runs until the callback has been told (or the limit); the time it took.
  uint32_t RunUntilTold(const RecordingCallBack& callback, uint32_t limit_ms) {
    const uint32_t start = elapsed_ms_;
    while (callback.calls.empty() && elapsed_ms_ - start < limit_ms) Run(kStepMs);
    return elapsed_ms_ - start;
  }
  std::shared_ptr<TSound> Sound(const char* name, int group = 1000) { return TSound::Get(name, true, group); }
  // The left channel of the output from a frame on.
  std::vector<int16_t> Left(size_t from, size_t count) const {
    const std::vector<int16_t> out = device_->Output();
    std::vector<int16_t> left;
    for (size_t i = from; i < from + count && 2 * i < out.size(); ++i) left.push_back(out[2 * i]);
    return left;
  }
  bool SilentFrom(size_t from) const {
    const std::vector<int16_t> out = device_->Output();
    for (size_t i = 2 * from; i < out.size(); ++i)
      if (out[i] != 0) return false;
    return true;
  }
  static std::vector<int16_t> Mono(const char* fixture) { return DecodeWithVorbisfile(SoundFixture(fixture)).samples; }

  FakeEngineTime time_;
  TAssetManager assets_;
  bool with_device_ = true;
  uint32_t elapsed_ms_ = 0;
  TFakeAudioDevice* device_ = nullptr;
  std::unique_ptr<TSoundManager> manager_;
};
