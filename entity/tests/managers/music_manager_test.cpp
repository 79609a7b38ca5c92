// The music playlist: order of play, wrapping, the stopping instance, an
// empty list and a list without a playing instance; and a playlist on a
// playing instance, heard through the sound streams.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/sound/sound_instance.h"
#include "engine/sound/tests/streams/streams_fixture.h"
#include "entity/music_manager.h"

namespace {

struct Playlist {
  explicit Playlist(int tracks) {
    for (int i = 0; i < tracks; ++i) {
      sounds.push_back(std::make_shared<TSound>());
      music.AddTrack(sounds.back());
    }
    music.SetPlayingInstance(instance);
  }
  int IndexOf(const std::shared_ptr<TSound>& sound) const {
    for (size_t i = 0; i < sounds.size(); ++i)
      if (sounds[i] == sound) return static_cast<int>(i);
    return -1;
  }

  AUDIO::MusicManager music{1000, 1001};
  std::vector<std::shared_ptr<TSound>> sounds;
  // Not playing on any stream: queueing on it must be harmless.
  std::shared_ptr<TSoundInstance> instance = std::make_shared<TSoundInstance>(nullptr, std::weak_ptr<TSound>());
};

// Each end moves to the next track and queues the one after it, wrapping.
TEST(MusicManager, PlaysTheListInOrderAndWraps) {
  struct Case {
    int tracks;
    std::vector<int> current;
    std::vector<int> next;
  };
  const Case cases[] = {
      {3, {1, 2, 0, 1, 2, 0}, {2, 0, 1, 2, 0, 1}},
      {1, {0, 0, 0}, {0, 0, 0}},
      {2, {1, 0, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Playlist list(c.tracks);
    std::vector<int> current, next;
    for (size_t i = 0; i < c.current.size(); ++i) {
      list.music.OnSoundDone(list.instance, nullptr);
      EXPECT_EQ(list.music.GetCurrentIndex(), list.IndexOf(list.music.GetCurrentTrack()));
      current.push_back(list.IndexOf(list.music.GetCurrentTrack()));
      next.push_back(list.IndexOf(list.music.GetNextTrack()));
    }
    EXPECT_EQ(current, c.current) << c.tracks << " tracks";
    EXPECT_EQ(next, c.next) << c.tracks << " tracks";
  }
}

TEST(MusicManager, TheStoppingInstanceDoesNotAdvance) {
  Playlist list(3);
  auto stopping = std::make_shared<TSoundInstance>(nullptr, std::weak_ptr<TSound>());
  list.music.SetStoppingInstance(stopping);
  EXPECT_TRUE(list.music.IsStopping());
  list.music.OnSoundFinished(stopping, nullptr);
  EXPECT_EQ(list.music.GetCurrentIndex(), 0);
  EXPECT_FALSE(list.music.IsStopping());
  list.music.OnSoundFinished(stopping, nullptr);
  EXPECT_EQ(list.music.GetCurrentIndex(), 1) << "only the one end is ignored";
}

TEST(MusicManager, AnEmptyListAndAMissingInstanceAreSafe) {
  AUDIO::MusicManager empty(1000, 1001);
  for (int i = 0; i < 3; ++i) empty.OnSoundFinished(nullptr, nullptr);
  EXPECT_EQ(empty.GetCurrentIndex(), 0);
  EXPECT_EQ(empty.GetCurrentTrack(), nullptr);

  AUDIO::MusicManager idle(1000, 1001);
  auto sound = std::make_shared<TSound>();
  idle.AddTrack(sound);
  idle.OnSoundFinished(nullptr, nullptr);
  EXPECT_EQ(idle.GetCurrentTrack(), sound) << "no playing instance: the index moves, nothing is queued";
}

TEST(MusicManager, CreateMakesOneInstance) {
  AUDIO::MusicManager* first = AUDIO::MusicManager::Create(1000, 1001);
  EXPECT_EQ(AUDIO::MusicManager::Create(5, 6), first);
  EXPECT_EQ(AUDIO::MusicManager::Instance(), first);
  EXPECT_EQ(first->GetEffectGroup(), 1000);
  EXPECT_EQ(first->GetMusicGroup(), 1001);
}

// The tracks follow each other on the one playing instance: each end
// queues the track after the next, so the list is heard through, wrapping,
// without a gap.
using PlayingMusicTest = StreamsTest;

TEST_F(PlayingMusicTest, EachEndQueuesTheTrackAfterOnThePlayingInstance) {
  struct Case {
    std::vector<const char*> playlist;
    std::vector<int> heard;  // indices into the playlist, in the order of play
  };
  const Case cases[] = {
      {{"fx_3s.ogg", "fx_1_5s.ogg", "fx_1s.ogg"}, {0, 1, 2, 0}},
      {{"fx_3s.ogg"}, {0, 0, 0}},  // one track follows itself
      {{"fx_1s.ogg", "fx_1_5s.ogg"}, {0, 1, 0, 1}},  // tracks shorter than a stream's buffer
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playlist.size());
    AUDIO::MusicManager music(1000, 1001);
    for (const char* name : c.playlist) music.AddTrack(Sound(name));
    const size_t start = device_->OutputFrames();
    // What starts the music: the first track plays, the second is queued
    // behind it with the manager told of the end.
    std::shared_ptr<TSoundInstance> instance = music.GetPlaylist()[0]->Play(false);
    ASSERT_NE(instance, nullptr);
    music.SetPlayingInstance(instance);
    instance->QueueNext(music.GetPlaylist()[1 % c.playlist.size()], &music);

    std::vector<int16_t> expected;
    for (int index : c.heard) {
      const std::vector<int16_t> track = Mono(music.GetPlaylist()[index]->GetData()->name.CStr());
      expected.insert(expected.end(), track.begin(), track.end());
    }
    Run(static_cast<uint32_t>(expected.size() / 44100 + 1) * 1000);
    EXPECT_EQ(Left(start, expected.size()), expected);
    EXPECT_EQ(instance->GetCallBack(), &music) << "it stays told of the next end";
    EXPECT_NE(instance->GetNextSound(), nullptr);
    instance->GetSound()->StopInstance(instance);
    Run(kStepMs);
  }
}

}  // namespace
