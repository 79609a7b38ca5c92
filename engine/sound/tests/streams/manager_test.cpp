// The sound manager: volumes by group, pausing with the application,
// shutting down without callbacks, and the path without a device.
#include <gtest/gtest.h>

#include "engine/sound/tests/streams/streams_fixture.h"

namespace {

using ManagerTest = StreamsTest;

TEST_F(ManagerTest, GroupWithoutFactorPlaysAtMasterAndMasterZeroSilencesAll) {
  Start();
  auto effect = Sound("fx_1s.ogg", 1000);
  // The group in the name wins over the 1000 passed beside it, as the volumes below show. The name
  // with its query also makes this a sound of its own, though both play the same file.
  auto music = Sound("fx_1s.ogg?group=1001", 1000);
  ASSERT_NE(effect, music);
  auto a = effect->Play(true);
  auto b = music->Play(true);
  TSoundStream* effect_stream = a->GetStream();
  TSoundStream* music_stream = b->GetStream();
  EXPECT_EQ(effect_stream->GetDeviceVolume(), 0);

  manager_->SetMasterVolume(0.5f);
  EXPECT_EQ(manager_->GetGroupVolume(1000), 0.5f);
  // No factor was set for this group, so it gets the master volume alone.
  EXPECT_EQ(manager_->GetGroupVolume(-1), 0.5f);
  // (0.5 - 1) * 5000 = -2500, applied to a playing stream by the setter itself, with no update run
  // in between.
  EXPECT_EQ(effect_stream->GetDeviceVolume(), -2500);
  manager_->SetGroupVolume(1001, 0.5f);
  EXPECT_EQ(manager_->GetGroupVolume(1001), 0.25f);
  // Master 0.5 times group 0.5 is 0.25, and (0.25 - 1) * 5000 = -3750. The other group's stream
  // must not move.
  EXPECT_EQ(music_stream->GetDeviceVolume(), -3750);
  EXPECT_EQ(effect_stream->GetDeviceVolume(), -2500);

  Run(500);
  // Shows that something was heard before muting; otherwise the silence below would prove nothing.
  EXPECT_FALSE(SilentFrom(0));
  manager_->SetMasterVolume(0.0f);
  // Exactly 0 is a case of its own: the line used for other volumes would give only -5000, which
  // is not the device's lowest value.
  EXPECT_EQ(effect_stream->GetDeviceVolume(), -10000);
  EXPECT_EQ(music_stream->GetDeviceVolume(), -10000);
  const size_t muted_at = device_->OutputFrames();
  Run(1000);
  EXPECT_TRUE(SilentFrom(muted_at));
  // A stream started while muted starts muted.
  auto c = effect->Play(false);
  EXPECT_EQ(c->GetStream()->GetDeviceVolume(), -10000);
}

TEST_F(ManagerTest, PauseAllResumesExactlyWhatItPaused) {
  Start();
  auto sound = Sound("fx_1s.ogg");
  auto playing = sound->Play(true);
  auto held = sound->Play(true);
  TSoundStream* held_stream = held->GetStream();
  held_stream->SetPaused(true);
  Run(300);
  // The argument says whether the application is active, so false pauses and true resumes.
  manager_->PauseAll(false);
  EXPECT_TRUE(playing->GetStream()->IsPaused());
  EXPECT_TRUE(playing->GetStream()->IsPausedByManager());
  // The stream was already paused by its owner, so the manager does not mark it, and the missing
  // mark is what keeps PauseAll(true) from waking it.
  EXPECT_FALSE(held_stream->IsPausedByManager());
  const size_t paused_at = device_->OutputFrames();
  Run(1500);
  EXPECT_TRUE(SilentFrom(paused_at));
  manager_->PauseAll(true);
  EXPECT_FALSE(playing->GetStream()->IsPaused());
  EXPECT_TRUE(held_stream->IsPaused());
  Run(2000);
  // The one that played carries on where it stopped; the held one stays
  // silent, so the output is the loop alone without the pause.
  const std::vector<int16_t> reference = Mono("fx_1s.ogg");
  std::vector<int16_t> heard = Left(0, paused_at);
  // Skips the frames put out during the 1500 ms pause, counted in whole steps, and takes the next
  // 40 steps.
  const std::vector<int16_t> after = Left(paused_at + 1500 / kStepMs * kStepFrames, 2 * kStepFrames * 20);
  heard.insert(heard.end(), after.begin(), after.end());
  // The modulus follows the loop across its seam. Being fatal, it reports the first wrong frame
  // and not thousands after it.
  for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], reference[i % reference.size()]) << "frame " << i;
}

TEST_F(ManagerTest, SoundStartedWhileInactiveStartsOnActivation) {
  Start();
  manager_->PauseAll(false);
  auto sound = Sound("fx_1s.ogg");
  auto instance = sound->Play(false);
  // Play still gives a stream while the application is inactive, and it carries the manager's mark
  // so that activation starts it.
  EXPECT_TRUE(instance->GetStream()->IsPausedByManager());
  Run(1000);
  EXPECT_TRUE(SilentFrom(0));
  EXPECT_EQ(manager_->GetLiveStreams().size(), 1u);
  const size_t activated_at = device_->OutputFrames();
  manager_->PauseAll(true);
  Run(3000);
  const std::vector<int16_t> reference = Mono("fx_1s.ogg");
  // Nothing is lost to the wait: the first sample falls on the first frame after activation.
  EXPECT_EQ(Left(activated_at, reference.size()), reference);
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
}

TEST_F(ManagerTest, ShutDownDestroysEveryStreamWithoutCallingBack) {
  Start();
  auto sound = Sound("fx_3s.ogg");
  auto next = Sound("fx_1s.ogg");
  RecordingCallBack callback;
  auto a = sound->Play(false);
  auto b = sound->Play(true);
  // The three instances cover the ways a report could be pending: one with a follow-up, one
  // looping with only a callback, and one already stopped and waiting to be told.
  a->QueueNext(next, &callback);
  b->QueueNext(nullptr, &callback);
  Run(200);
  auto c = sound->Play(false);
  c->QueueNext(nullptr, &callback);
  c->GetStream()->Stop(true);  // waiting in the finished list
  EXPECT_EQ(manager_->GetFinishedCount(), 1u);
  // The manager goes next, so from here on the test reads no more output.
  device_ = nullptr;
  manager_.reset();
  EXPECT_TRUE(callback.calls.empty());
  // The test still holds the instances, so shutting down has to clear their stream pointers, or
  // they would point at destroyed streams.
  EXPECT_EQ(a->GetStream(), nullptr);
  EXPECT_EQ(b->GetStream(), nullptr);
  EXPECT_EQ(c->GetStream(), nullptr);
  EXPECT_EQ(TSoundManager::Instance(), nullptr);
  // Sounds outlive the manager and say so when played.
  TraceLogCapture log;
  EXPECT_EQ(sound->Play(false), nullptr);
  EXPECT_TRUE(log.Contains("No Sound Manager"));
}

TEST_F(ManagerTest, WithoutADeviceStartFailsAndStreamsEndByTheirClocks) {
  TraceLogCapture log;
  Start(false);
  EXPECT_TRUE(log.Contains("DX Error: no device in this test (0x80004005), File .\\soundmanager, Line 163"));
  EXPECT_FALSE(manager_->IsStarted());
  EXPECT_FALSE(manager_->Start());  // once: later calls answer the first
  auto sound = Sound("fx_1_5s.ogg");
  auto instance = sound->Play(false);
  // A missing device does not make Play fail. The stream exists without a voice, so callers need
  // no special path.
  ASSERT_NE(instance, nullptr);
  EXPECT_FALSE(instance->GetStream()->HasVoice());
  RecordingCallBack callback;
  instance->QueueNext(nullptr, &callback);
  const uint32_t took = RunUntilTold(callback, 5000);
  ASSERT_EQ(callback.calls.size(), 1u);
  // The clock passes 1.5 s; the next pass (every 550 ms) notices.
  EXPECT_GT(took, 1500u);
  // At worst a pass has just gone by when the clock runs out: 1500 + 550 = 2050 ms, and the rest
  // is slack.
  EXPECT_LE(took, 2200u);
}

TEST_F(ManagerTest, WithoutADeviceAFollowUpTakesOverWhenTheClockRunsOut) {
  Start(false);
  auto first = Sound("fx_1s.ogg");
  auto second = Sound("fx_1_5s.ogg");
  auto instance = first->Play(false);
  RecordingCallBack callback;
  instance->QueueNext(second, &callback);
  // The first clock ends at 1000 ms and a pass follows by 1550, so the switch has happened by now.
  Run(1700);
  ASSERT_EQ(callback.calls.size(), 1u);
  EXPECT_EQ(instance->GetSound(), second);
  EXPECT_NE(instance->GetStream(), nullptr);
  // Started by 1550 at the latest, the 1.5 s follow-up ends by 3050 and is noticed by 3600, well
  // before the 4200 ms reached here.
  Run(2500);
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
}

TEST_F(ManagerTest, CallbacksRunOnTheMainThreadOnly) {
  Start();
  auto sound = Sound("fx_1s.ogg");
  RecordingCallBack callback;
  std::vector<std::shared_ptr<TSoundInstance>> made;
  for (int i = 0; i < 3; ++i) {
    // Looping, so none ends by itself during the run and all three calls must come from StopAll.
    made.push_back(sound->Play(true));
    made.back()->QueueNext(nullptr, &callback);
  }
  Run(1000);
  // StopAll stops in the order the instances were made, and that is the
  // order the callback hears it.
  EXPECT_TRUE(sound->StopAll());
  // No update runs after StopAll, so the calls were made before it returned.
  ASSERT_EQ(callback.calls.size(), 3u);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(callback.calls[i].instance, made[i]);
    // The test's own thread stands for the main thread here.
    EXPECT_EQ(callback.calls[i].thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(sound->GetData()->live.empty());
}

}  // namespace
