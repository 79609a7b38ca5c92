#pragma once
// TSoundCallBack: told on the main thread when the sound of an instance it
// watches ends, with the follow-up that was queued (or none). A callback
// watches the instances it was queued on; when it is destroyed, whatever it
// queued on them is cancelled.
#include <memory>
#include <vector>

class TSound;
class TSoundInstance;

class TSoundCallBack {
 public:
  TSoundCallBack() = default;
  virtual ~TSoundCallBack();
  TSoundCallBack(const TSoundCallBack&) = delete;
  TSoundCallBack& operator=(const TSoundCallBack&) = delete;

  virtual void OnSoundDone(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next) = 0;

  void Watch(const std::shared_ptr<TSoundInstance>& instance);
  void Unwatch(const TSoundInstance* instance);
  bool IsWatching(const TSoundInstance* instance) const;

 private:
  // In the order watched.
  std::vector<std::weak_ptr<TSoundInstance>> watched_;
};
