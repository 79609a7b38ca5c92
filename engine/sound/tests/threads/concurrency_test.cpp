// The three threads at once, in real time: the main thread playing, queueing,
// stopping, pausing and changing volumes; the streaming thread refilling; and
// the device's callback mixing (SDL's dummy driver). Run under
// ThreadSanitizer, this is where a missing lock shows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/platform/sdl_audio_device.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_callback.h"
#include "engine/sound/sound_instance.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"
#include "engine/sound/tests/sound_test_support.h"

namespace {

// Queues another follow-up from inside its callback, as a playlist does.
class ChainingCallBack : public TSoundCallBack {
 public:
  // Must be built on the thread that runs MainThreadUpdate, because main_ takes the id of the
  // constructing thread and OnSoundDone checks against it.
  explicit ChainingCallBack(std::shared_ptr<TSound> next) : next_(std::move(next)) {}
  void OnSoundDone(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>&) override {
    EXPECT_EQ(std::this_thread::get_id(), main_);
    ++told;
    // The count is shared by all instances using this callback, so calls 2, 4 and 6 queue another
    // follow-up while odd calls let their chain end.
    if (told % 2 == 0) instance->QueueNext(next_, this);
  }
  int told = 0;

 private:
  std::shared_ptr<TSound> next_;
  std::thread::id main_ = std::this_thread::get_id();
};

TEST(SoundThreads, MainStreamingAndDeviceThreadsTogether) {
  RegisterSoundFixtures();
  TAssetManager assets;
  auto manager = std::make_unique<TSoundManager>(&OpenSdlAudioDevice);
  ASSERT_TRUE(manager->Start());
  std::vector<std::shared_ptr<TSound>> sounds;
  for (const char* name : {"fx_1s.ogg", "fx_1_5s.ogg", "fx_3s.ogg", "mono_22050.ogg", "track_60s.ogg", "empty.ogg"})
    sounds.push_back(TSound::Get(name, true, 1000));
  for (const auto& sound : sounds) ASSERT_NE(sound, nullptr);
  auto callback = std::make_unique<ChainingCallBack>(sounds[1]);
  std::vector<std::shared_ptr<TSoundInstance>> instances;
  // The fixed seed repeats the order of the choices, but the loop is bounded by real time, so the
  // number of steps and their interleaving with the other threads still vary.
  std::mt19937 random(20);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
  while (std::chrono::steady_clock::now() < until) {
    const auto& sound = sounds[random() % sounds.size()];
    switch (random() % 10) {
      case 0: case 1: case 2:
        // Play may return null; keeping only real instances lets the cases below dereference any
        // entry unchecked.
        if (auto instance = sound->Play(random() % 4 == 0)) instances.push_back(instance);
        break;
      case 3:
        if (!instances.empty()) instances[random() % instances.size()]->QueueNext(sound, callback.get());
        break;
      case 4:
        if (!instances.empty()) instances[random() % instances.size()]->QueueNext(nullptr, callback.get());
        break;
      case 5:
        // The sound and the instance are drawn independently, so StopInstance is often handed an
        // instance that another sound started.
        if (!instances.empty()) sound->StopInstance(instances[random() % instances.size()]);
        break;
      case 6: sound->StopAll(); break;
      case 7: manager->PauseAll(random() % 2 == 0); break;
      case 8: manager->SetGroupVolume(1000, static_cast<float>(random() % 11) / 10.0f); break;
      default:
        // Dropping the 20 oldest references takes away the test's hold on instances that may still
        // be playing.
        if (instances.size() > 40) instances.erase(instances.begin(), instances.begin() + 20);
        break;
    }
    manager->MainThreadUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  manager->PauseAll(true);
  for (const auto& sound : sounds) sound->StopAll();
  // The callback is destroyed before the last update, although instances may still have been
  // queued with its address.
  callback.reset();
  manager->MainThreadUpdate();
  EXPECT_TRUE(manager->GetLiveStreams().empty());
  EXPECT_EQ(manager->GetFinishedCount(), 0u);
  // Reset by hand so that the manager ends while instances and sounds are still held; left to
  // scope exit, those vectors would go first.
  manager.reset();
}

}  // namespace
