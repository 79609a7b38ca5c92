// The SDL output under SDL's dummy driver, which calls back in real time;
// and the failure of a driver SDL does not know.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/sdl_audio_device.h"

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SdlAudio, DummyDriverMixesInRealTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  std::unique_ptr<TAudioDevice> device = OpenSdlAudioDevice(&error);
  ASSERT_NE(device, nullptr) << error;
  const TVoiceHandle voice = device->CreateVoice(22050, 1, 44100);
  ASSERT_NE(voice, 0u);
  ASSERT_TRUE(device->PlayVoice(voice, true));
  const uint64_t start_frames = device->RenderedFrames();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const uint64_t frames = device->RenderedFrames() - start_frames;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // About 44100 frames a second, in periods of 1024; generous bounds for a
  // busy machine.
  EXPECT_GT(frames / seconds, 44100 * 0.6);
  EXPECT_LT(frames / seconds, 44100 * 1.4);
  uint32_t play = 0;
  EXPECT_TRUE(device->GetVoiceCursors(voice, &play, nullptr));
  device->Close();
  const uint64_t closed_at = device->RenderedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(device->RenderedFrames(), closed_at);
}

TEST(SdlAudio, UnknownDriverFailsWithSdlsMessage) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  std::string error;
  EXPECT_EQ(OpenSdlAudioDevice(&error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
