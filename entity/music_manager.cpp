/*
 * Steps through a looping playlist as sounds end, keeping the current and the following track and
 * queueing the latter on the playing instance. The end of an instance marked as stopping clears
 * that mark and leaves the playlist where it is.
 */
#include "entity/music_manager.h"

#include "engine/sound/sound.h"
#include "engine/sound/sound_instance.h"

namespace AUDIO {

namespace {
MusicManager* g_music_manager = nullptr;
}  // namespace

MusicManager* MusicManager::Create(int effect_group, int music_group) {
  if (!g_music_manager) g_music_manager = new MusicManager(effect_group, music_group);
  return g_music_manager;
}

MusicManager* MusicManager::Instance() { return g_music_manager; }

void MusicManager::OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance,
                                   const std::shared_ptr<TSound>& /*next*/) {
  // Without the null test a null instance would match an empty stopping_ and the playlist would
  // not advance.
  if (instance && instance == stopping_) {
    stopping_flag_ = false;
    stopping_.reset();
    return;
  }
  const int size = static_cast<int>(playlist_.size());
  // Wrapped by comparison: an empty list has no modulo.
  if (++current_index_ >= size) current_index_ = 0;
  if (size == 0) return;
  current_ = playlist_[current_index_];
  // With three tracks, index 1 is followed by entry 2 and index 2 by entry 0; a single track
  // follows itself.
  next_ = playlist_[current_index_ + 1 < size ? current_index_ + 1 : 0];
  if (playing_) playing_->QueueNext(next_, this);
}

}  // namespace AUDIO
