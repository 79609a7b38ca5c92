#include "engine/sound/sound.h"

#include <algorithm>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/trace_log.h"
#include "engine/sound/sound_callback.h"
#include "engine/sound/sound_instance.h"
#include "engine/sound/sound_lock.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_stream.h"

// [SECTION] TSoundData

void TSoundData::OnStreamEnd(TSoundStream* stream) {
  TSoundLock lock;
  std::shared_ptr<TSoundInstance> instance = stream->GetInstance();
  if (!instance) return;
  std::shared_ptr<TSound> next = instance->next_sound_.lock();
  instance->next_sound_.reset();
  if (TSoundCallBack* callback = instance->callback_) {
    // Told once: a callback that wants the next end queues itself again.
    // Left set, it would dangle once its owner let it go.
    instance->SetCallBack(nullptr);
    if (!stream->GetManager()->IsShuttingDown()) callback->OnSoundDone(instance, next);
  }
  // Kept only while a live stream still plays this sound on the instance
  // (a follow-up of the same sound).
  TSoundStream* now = instance->stream_;
  if (!now || now->GetCurrentNotify().get() != this) RemoveLive(instance.get());
}

void TSoundData::OnStreamSwitch(TSoundStream* stream) {
  if (std::shared_ptr<TSoundInstance> instance = stream->GetInstance()) AddLive(instance);
}

void TSoundData::AddLive(const std::shared_ptr<TSoundInstance>& instance) {
  TSoundLock lock;
  if (std::find(live.begin(), live.end(), instance) == live.end()) live.push_back(instance);
}

void TSoundData::RemoveLive(const TSoundInstance* instance) {
  TSoundLock lock;
  // The instance may die with its entry: it is erased from a consistent list.
  std::shared_ptr<TSoundInstance> keep;
  auto it = std::find_if(live.begin(), live.end(), [instance](const auto& i) { return i.get() == instance; });
  if (it == live.end()) return;
  keep = *it;
  live.erase(it);
}

// [SECTION] TSound

TSound::TSound() : data_(std::make_shared<TSoundData>()) { data_->owner = this; }

TSound::~TSound() {
  TSoundLock lock;
  const std::vector<std::shared_ptr<TSoundInstance>> live = data_->live;
  for (const auto& instance : live) instance->SetCallBack(nullptr);
  data_->owner = nullptr;
  StopAll();
  data_.reset();
}

const void* TSound::ClassId() {
  static const char kId = 0;
  return &kId;
}

bool TSound::IsKindOf(const void* class_id) const { return class_id == ClassId() || TAsset::IsKindOf(class_id); }

std::shared_ptr<TSound> TSound::Self() { return std::static_pointer_cast<TSound>(shared_from_this()); }

std::shared_ptr<TSound> TSound::Find(const TString& key) {
  TAssetManager* manager = TAssetManager::Instance();
  if (!manager) return nullptr;
  std::shared_ptr<TAsset> asset = manager->Find(key);
  if (!asset || !asset->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TSound>(asset);
}

std::shared_ptr<TSound> TSound::Create(const TString& key) {
  auto sound = std::make_shared<TSound>();
  if (TAssetManager* manager = TAssetManager::Instance()) manager->Add(key, sound);
  return sound;
}

std::shared_ptr<TSound> TSound::Get(const TString& name, bool in_memory, int default_group) {
  if (name.IsEmpty()) return nullptr;
  TString file = name;
  int group = default_group;
  const int query = name.FindChar('?');
  if (query >= 0) {
    const TString kGroup = "group=";
    if (name.Find(kGroup, 0, query + 1) == query + 1) group = name.Substr(query + 1 + kGroup.Length()).ToInt();
    file = name.Substr(0, query);
  }
  const TString key = TString::Format("%s;%d;%d", file.CStr(), in_memory ? 1 : 0, group);
  if (std::shared_ptr<TSound> found = Find(key)) return found;
  std::shared_ptr<TSound> sound = Create(key);
  sound->data_->name = file;
  sound->data_->group = group;
  sound->data_->source = CreateSoundDataSource(file, !in_memory);
  if (!sound->data_->source) {
    // Dropped at once, so that a later Get tries the file again.
    TraceLog("TSound::Get: No valid sound file found: %s", file.CStr());
    return nullptr;
  }
  return sound;
}

std::shared_ptr<TSoundInstance> TSound::MakeInstance(bool loop, std::shared_ptr<TSoundStream>* stream) {
  *stream = TSoundStream::Create(TSoundManager::Instance(), std::make_unique<TStreamSpooler>(data_->source), loop,
                                 data_->group, data_);
  auto instance = std::make_shared<TSoundInstance>(stream->get(), Self());
  data_->AddLive(instance);
  (*stream)->SetInstance(instance);
  return instance;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
  if (!data_ || !data_->source) {
    TraceLog("Play of uninitialized sound");
    return nullptr;
  }
  if (!TSoundManager::Instance()) {
    TraceLog("No Sound Manager");
    return nullptr;
  }
  // Held until the stream plays: a refill pass must not meet it half made.
  TSoundLock lock;
  std::shared_ptr<TSoundStream> stream;
  std::shared_ptr<TSoundInstance> instance = MakeInstance(loop, &stream);
  const TSoundDataSource& source = *data_->source;
  stream->CreateBuffer(source.GetRate(), source.GetChannels(), 16, kStreamBufferSeconds);
  stream->Play(!loop && source.GetDuration() < stream->GetBufferSeconds());
  return instance;
}

bool TSound::StopInstance(const std::shared_ptr<TSoundInstance>& instance) {
  TSoundLock lock;
  if (!instance || !data_) return false;
  data_->RemoveLive(instance.get());
  TSoundStream* stream = instance->stream_;
  if (stream && stream->GetCurrentNotify().get() == data_.get()) stream->Stop(false);
  return true;
}

bool TSound::StopAll() {
  TSoundLock lock;
  if (!data_) return false;
  const std::vector<std::shared_ptr<TSoundInstance>> live = data_->live;
  bool stopped = false;
  for (const auto& instance : live) stopped = StopInstance(instance) || stopped;
  return stopped;
}

void TSound::PlayAfter(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next,
                       TSoundCallBack* callback) {
  TSoundLock lock;
  if (!instance) return;
  if (next) {
    if (!next->data_ || !next->data_->source) return;
    auto spooler = std::make_unique<TStreamSpooler>(next->data_->source);
    TSoundStream* stream = instance->stream_;
    if (stream && stream->SetNextSource(next->data_, std::move(spooler))) {
      instance->next_sound_ = next;
      if (callback) callback->Watch(instance);
      instance->SetCallBack(callback);
      // Behind data that has run out (a short sound's, above all) the
      // follow-up may start at once, on the byte after it.
      stream->StartNextAtDataEnd();
    }
    return;
  }
  if (!callback) {
    instance->CancelNext();
    return;
  }
  std::shared_ptr<TSoundInstance> target = instance;
  if (instance->stream_) {
    instance->stream_->CancelNext();
  } else {
    // The sound has ended already: a stream that ends at once tells the
    // callback at the next main-thread update.
    if (!TSoundManager::Instance()) return;
    std::shared_ptr<TSoundStream> stream;
    target = MakeInstance(false, &stream);
    stream->Stop(true);
  }
  callback->Watch(target);
  target->sound_ = Self();
  target->next_sound_.reset();
  target->SetCallBack(callback);
}
