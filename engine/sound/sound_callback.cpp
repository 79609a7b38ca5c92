/*
 * Keeps the weak list of instances a callback is queued on, all under the sound lock. Destroying
 * the callback cancels what is queued on each instance still alive.
 */
#include "engine/sound/sound_callback.h"

#include <algorithm>

#include "engine/sound/sound_instance.h"
#include "engine/sound/sound_lock.h"

TSoundCallBack::~TSoundCallBack() {
  TSoundLock lock;
  std::vector<std::weak_ptr<TSoundInstance>> watched;
  // Emptied before the walk, because cancelling can come back through SetCallBack into Unwatch,
  // which would erase from the list being walked.
  watched.swap(watched_);
  for (const auto& weak : watched)
    if (auto instance = weak.lock()) instance->QueueNext(nullptr, nullptr);
}

void TSoundCallBack::Watch(const std::shared_ptr<TSoundInstance>& instance) {
  TSoundLock lock;
  // Instances that died are forgotten on the way.
  std::erase_if(watched_, [](const std::weak_ptr<TSoundInstance>& w) { return w.expired(); });
  if (!IsWatching(instance.get())) watched_.push_back(instance);
}

void TSoundCallBack::Unwatch(const TSoundInstance* instance) {
  TSoundLock lock;
  std::erase_if(watched_, [instance](const std::weak_ptr<TSoundInstance>& w) {
    auto live = w.lock();
    // Dead entries go along with the one asked for.
    return !live || live.get() == instance;
  });
}

bool TSoundCallBack::IsWatching(const TSoundInstance* instance) const {
  TSoundLock lock;
  return std::any_of(watched_.begin(), watched_.end(),
                     [instance](const std::weak_ptr<TSoundInstance>& w) { return w.lock().get() == instance; });
}
