#pragma once
// AUDIO::MusicManager: the background-music playlist. Each time the track on
// its instance ends it moves to the next entry and queues the one after it
// on the same instance, so the music runs on without a gap. An instance the
// manager stops itself (the stopping instance) does not advance it.
//
// One process-wide instance made at start-up and never destroyed, so
// nothing of it runs after the sound manager is gone at exit.
#include <memory>
#include <vector>

#include "engine/sound/sound_callback.h"

class TSound;
class TSoundInstance;

namespace AUDIO {

class MusicManager : public TSoundCallBack {
 public:
  // Makes the singleton unless it exists; answers it.
  static MusicManager* Create(int effect_group, int music_group);
  // Null before Create.
  static MusicManager* Instance();

  MusicManager(int effect_group, int music_group) : effect_group_(effect_group), music_group_(music_group) {}
  ~MusicManager() override = default;

  void OnSoundDone(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next) override {
    OnSoundFinished(instance, next);
  }
  void OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next);

  void AddTrack(const std::shared_ptr<TSound>& track) { playlist_.push_back(track); }
  void SetPlayingInstance(const std::shared_ptr<TSoundInstance>& instance) { playing_ = instance; }
  // The instance whose end must not advance the playlist (once).
  void SetStoppingInstance(const std::shared_ptr<TSoundInstance>& instance) {
    stopping_ = instance;
    stopping_flag_ = static_cast<bool>(instance);
  }

  const std::vector<std::shared_ptr<TSound>>& GetPlaylist() const { return playlist_; }
  int GetCurrentIndex() const { return current_index_; }
  const std::shared_ptr<TSound>& GetCurrentTrack() const { return current_; }
  const std::shared_ptr<TSound>& GetNextTrack() const { return next_; }
  bool IsStopping() const { return stopping_flag_; }
  int GetEffectGroup() const { return effect_group_; }
  int GetMusicGroup() const { return music_group_; }

 private:
  std::vector<std::shared_ptr<TSound>> playlist_;
  std::shared_ptr<TSoundInstance> playing_;
  std::shared_ptr<TSound> current_;
  int current_index_ = 0;
  std::shared_ptr<TSound> next_;
  std::shared_ptr<TSoundInstance> stopping_;
  bool stopping_flag_ = false;
  int effect_group_;
  int music_group_;
};

}  // namespace AUDIO
