// TSound: names, groups and the cache; callbacks and follow-ups through the
// lives of sounds and callbacks.
#include <gtest/gtest.h>

#include <string>

#include "engine/sound/tests/streams/streams_fixture.h"

namespace {

// Adds a short alias, x.ogg, for the one-second fixture, so the tests of names and cache keys do
// not depend on the fixture's own file name.
class SoundTest : public StreamsTest {
 protected:
  void SetUp() override {
    StreamsTest::SetUp();
    RegisterVirtualFile("x.ogg", SoundFixture("fx_1s.ogg").c_str());
  }
};

TEST_F(SoundTest, NamesGroupsAndCacheKeys) {
  auto with_query = TSound::Get("x.ogg?group=1001", true, 1000);
  ASSERT_NE(with_query, nullptr);
  EXPECT_EQ(with_query->GetData()->name, TString("x.ogg"));
  EXPECT_EQ(with_query->GetData()->group, 1001);
  // The cache key is the name without its query, then 1 for in memory, then the group that was
  // settled on, joined by semicolons.
  EXPECT_EQ(TAssetManager::Instance()->Find("x.ogg;1;1001"), with_query);

  const struct {
    const char* name;
    bool in_memory;
    int default_group;
    bool same;
    const char* why;
  } cases[] = {
      {"x.ogg", true, 1001, true, "the plain name in the default group 1001"},
      {"x.ogg", true, 1000, false, "the plain name in the default group 1000"},
      {"x.ogg", false, 1001, false, "streamed from the file"},
      {"x.ogg?group=1001", true, 5, true, "the query wins over the default group"},
      {"x.ogg?loud", true, 1001, true, "a query without group= keeps the default group"},
      {"x.ogg?volume=2&group=7", true, 1001, true, "group= must follow the ?"},
  };
  for (const auto& c : cases) {
    // Sameness is judged by pointer. The sound in with_query stays alive through the loop, so
    // equal keys must return that very object and a different flag or group must not.
    EXPECT_EQ(TSound::Get(c.name, c.in_memory, c.default_group) == with_query, c.same) << c.why;
  }
  // The integer after group= is read as atoi reads it.
  auto odd = TSound::Get("x.ogg?group=12ab", true, 1000);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetData()->group, 12);
  // With no digits after group= the result is 0, as atoi gives, and not the default group of 1000.
  EXPECT_EQ(TSound::Get("x.ogg?group=", true, 1000)->GetData()->group, 0);
}

TEST_F(SoundTest, IsAnAssetOfItsOwnClass) {
  auto sound = TSound::Get("x.ogg", true, 0);
  ASSERT_NE(sound, nullptr);
  EXPECT_STREQ(sound->GetClassName(), "TSound");
  // A sound answers to its own class and to its base class; the lookup below relies on the
  // difference, since a plain TAsset is not a TSound.
  EXPECT_TRUE(sound->IsKindOf(TSound::ClassId()));
  EXPECT_TRUE(sound->IsKindOf(TAsset::ClassId()));
  // Something else under a sound's key is not taken for a sound.
  TAssetManager::Instance()->Add("y.ogg;1;0", std::make_shared<TAsset>());
  EXPECT_EQ(TSound::Find("y.ogg;1;0"), nullptr);
}

TEST_F(SoundTest, MissingFileIsTracedAndTriedAgainLater) {
  TraceLogCapture log;
  EXPECT_EQ(TSound::Get("", true, 1000), nullptr);
  EXPECT_EQ(TSound::Get("later.ogg?group=1000", true, 1000), nullptr);
  EXPECT_TRUE(log.Contains("TSound::Get: No valid sound file found: later.ogg"));
  // The same name and group as the failed call, so this passes only if the failure was not kept in
  // the cache.
  RegisterVirtualFile("later.ogg", SoundFixture("fx_1s.ogg").c_str());
  EXPECT_NE(TSound::Get("later.ogg?group=1000", true, 1000), nullptr);
}

TEST_F(SoundTest, PlayingNeedsDataAndAManager) {
  TraceLogCapture log;
  // Created by name alone, the sound has no data to play. Play must refuse with null and a trace
  // line.
  EXPECT_EQ(TSound::Create("bare")->Play(false), nullptr);
  EXPECT_TRUE(log.Contains("Play of uninitialized sound"));
  // The manager goes only now, so that the first refusal can come from the missing data alone.
  // Loading still has to work without it, as Play is called on the result.
  manager_.reset();
  EXPECT_EQ(TSound::Get("x.ogg", true, 0)->Play(false), nullptr);
  EXPECT_TRUE(log.Contains("No Sound Manager"));
}

TEST_F(SoundTest, DestroyedCallbackClearsTheQueuedSound) {
  Start();
  auto first = TSound::Get("fx_3s.ogg", true, 1000);
  auto second = TSound::Get("fx_1_5s.ogg", true, 1000);
  auto instance = first->Play(false);
  {
    // The inner scope ends the callback's life while the instance is still playing; its destructor
    // has to take back both the queued sound and the instance's pointer to the callback.
    RecordingCallBack callback;
    instance->QueueNext(second, &callback);
    EXPECT_EQ(instance->GetNextSound(), second);
  }
  EXPECT_EQ(instance->GetNextSound(), nullptr);
  EXPECT_EQ(instance->GetCallBack(), nullptr);
  // Runs on past the first sound's end, so that a follow-up left in the stream would be heard.
  Run(6000);
  // The follow-up was dropped from the stream too: the first plays alone.
  EXPECT_EQ(instance->GetSound(), first);
  const std::vector<int16_t> reference = Mono("fx_3s.ogg");
  // The first check wants the whole first sound sample for sample, the second wants nothing after
  // it; either alone would miss a cut or an extra sound.
  EXPECT_EQ(Left(0, reference.size()), reference);
  EXPECT_TRUE(SilentFrom(reference.size()));
}

TEST_F(SoundTest, ReplacedCallbackNoLongerWatchesTheInstance) {
  Start();
  auto first = TSound::Get("fx_3s.ogg", true, 1000);
  auto second = TSound::Get("fx_1_5s.ogg", true, 1000);
  auto third = TSound::Get("fx_1s.ogg", true, 1000);
  auto instance = first->Play(false);
  // Declared outside the block, so it outlives the replaced callback, whose destructor runs while
  // this one is the instance's current callback.
  RecordingCallBack kept;
  {
    RecordingCallBack replaced;
    instance->QueueNext(second, &replaced);
    instance->QueueNext(third, &kept);
    // Queueing again moves the watch from one callback to the other at once. Otherwise the
    // destructor at the end of the block would cancel the third sound.
    EXPECT_FALSE(replaced.IsWatching(instance.get()));
    EXPECT_TRUE(kept.IsWatching(instance.get()));
  }
  // The replaced one's end cancelled nothing of the kept one's.
  EXPECT_EQ(instance->GetNextSound(), third);
  EXPECT_EQ(instance->GetCallBack(), &kept);
  Run(2500);
  // Exactly one call, for the switch from the first sound to the third; the second was replaced
  // before its turn and must not add another.
  ASSERT_EQ(kept.calls.size(), 1u);
  EXPECT_EQ(instance->GetSound(), third);
}

TEST_F(SoundTest, CancellingWithNeitherSoundNorCallbackClearsBoth) {
  Start();
  auto first = TSound::Get("fx_3s.ogg", true, 1000);
  auto second = TSound::Get("fx_1s.ogg", true, 1000);
  auto instance = first->Play(false);
  RecordingCallBack callback;
  instance->QueueNext(second, &callback);
  // Passing null for both is the way to cancel: it drops the sound and ends the callback's watch
  // in one call.
  instance->QueueNext(nullptr, nullptr);
  EXPECT_EQ(instance->GetNextSound(), nullptr);
  EXPECT_EQ(instance->GetCallBack(), nullptr);
  EXPECT_FALSE(callback.IsWatching(instance.get()));
  Run(6000);
  // The run goes past the point where the switch would have come, so a callback still attached
  // would have been called.
  EXPECT_TRUE(callback.calls.empty());
  EXPECT_EQ(instance->GetSound(), first);
}

TEST_F(SoundTest, DestroyedSoundStopsItsInstancesWithoutCallingBack) {
  Start();
  auto sound = TSound::Get("fx_3s.ogg", true, 1000);
  RecordingCallBack callback;
  auto instance = sound->Play(true);
  // A callback can be attached without a follow-up; here it serves to show that destroying the
  // sound does not call it.
  instance->QueueNext(nullptr, &callback);
  Run(500);
  // This has to be the last owner. Neither the asset cache nor the instance may keep the sound
  // alive, or the stream would play on and the checks below would fail.
  sound.reset();
  EXPECT_TRUE(callback.calls.empty());
  EXPECT_FALSE(callback.IsWatching(instance.get()));
  EXPECT_EQ(instance->GetStream(), nullptr);
  EXPECT_EQ(instance->GetSound(), nullptr);
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
  // The instance outlives its sound; asking it for anything is harmless.
  instance->QueueNext(nullptr, nullptr);
  Run(500);
}

TEST_F(SoundTest, FollowUpOfTheSameSoundKeepsTheInstanceLive) {
  Start();
  auto sound = TSound::Get("fx_3s.ogg", true, 1000);
  auto instance = sound->Play(false);
  RecordingCallBack callback;
  // The sound before and after the switch is the same, so GetSound cannot show that it happened;
  // the callback's count does.
  instance->QueueNext(sound, &callback);
  Run(2500);
  ASSERT_EQ(callback.calls.size(), 1u);
  // Ending the first pass and starting the second both concern the same sound's list. The instance
  // must be in it once: neither removed by the end nor entered twice by the switch.
  ASSERT_EQ(sound->GetData()->live.size(), 1u);
  // Still stoppable through its sound.
  EXPECT_TRUE(sound->StopAll());
  EXPECT_TRUE(manager_->GetLiveStreams().empty());
}

}  // namespace
