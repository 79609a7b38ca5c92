#pragma once
// TSound: a sound asset, one file in one volume group, found again through
// the asset manager under "<file>;<in memory 0|1>;<group>". Playing it makes
// a TSoundInstance backed by a stream of the sound manager; an instance can
// be given a follow-up that continues on the same stream without a gap, and
// a callback told on the main thread when its sound ends.
//
// Names may carry a volume group as a query: "x.ogg?group=1001". The game
// uses 1000 for effects and 1001 for music.
#include <memory>
#include <vector>

#include "engine/foundation/asset.h"
#include "engine/foundation/tstring.h"
#include "engine/sound/sound_data_source.h"
#include "engine/sound/stream_notify.h"

class TSound;
class TSoundCallBack;
class TSoundInstance;

// What a sound plays and who plays it; shared with its streams (weakly), so
// it can hear of their ends after its sound has gone.
class TSoundData : public TStreamNotify {
 public:
  // Main thread: the stream is done with this sound. Tells the instance's
  // callback (one time: it is cleared) unless the manager is shutting down,
  // and lets the instance go unless a follow-up was queued.
  void OnStreamEnd(TSoundStream* stream) override;
  // The stream went on into this sound: its instance is live here now.
  void OnStreamSwitch(TSoundStream* stream) override;

  void AddLive(const std::shared_ptr<TSoundInstance>& instance);
  void RemoveLive(const TSoundInstance* instance);

  // In creation order: the order StopAll stops them and callbacks hear it.
  std::vector<std::shared_ptr<TSoundInstance>> live;
  std::shared_ptr<TSoundDataSource> source;
  int group = 0;
  // The file name without its query.
  TString name;
  TSound* owner = nullptr;
};

class TSound : public TAsset {
 public:
  TSound();
  // Every live instance loses its callback, then every one is stopped.
  ~TSound() override;

  static const void* ClassId();
  const char* GetClassName() const override { return "TSound"; }
  bool IsKindOf(const void* class_id) const override;

  // The cached sound of the name or a new one with its data source
  // (decoded whole or kept compressed in memory unless streaming from the
  // file); empty, traced, when no source can be made.
  static std::shared_ptr<TSound> Get(const TString& name, bool in_memory, int default_group);
  // The live sound under the cache key, or empty.
  static std::shared_ptr<TSound> Find(const TString& key);
  // A new sound with empty data, registered under the key.
  static std::shared_ptr<TSound> Create(const TString& key);

  // A new playing instance: one-shot when the sound is shorter than the
  // stream's buffer, else a stream that ends with the data; looping with
  // loop. Empty, traced, without data or without a sound manager.
  std::shared_ptr<TSoundInstance> Play(bool loop);
  // True when the instance was given; its stream stops at once when it
  // still plays this sound.
  bool StopInstance(const std::shared_ptr<TSoundInstance>& instance);
  // True when an instance was stopped.
  bool StopAll();
  // With next: queues it on the instance's stream (when the stream takes
  // it) with the callback. With only a callback: the callback is told when
  // the instance's sound ends, at the next main-thread update when it has
  // ended already. With neither: cancels what was queued.
  void PlayAfter(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next,
                 TSoundCallBack* callback);

  const std::shared_ptr<TSoundData>& GetData() const { return data_; }

 private:
  std::shared_ptr<TSound> Self();
  // A stream and instance of this sound, started (or not) by the caller.
  std::shared_ptr<TSoundInstance> MakeInstance(bool loop, std::shared_ptr<TSoundStream>* stream);

  std::shared_ptr<TSoundData> data_;
};
