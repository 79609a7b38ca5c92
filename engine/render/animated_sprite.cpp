#include "engine/render/animated_sprite.h"

#include <algorithm>

#include "engine/foundation/clock.h"
#include "engine/foundation/engine_timer.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/anim_playback.h"
#include "engine/render/anim_script_functions.h"
#include "engine/render/animated_texture.h"
#include "engine/script/script.h"

const void* TAnimatedSprite::ClassId() {
  static const char id = 0;
  return &id;
}

namespace {

// Closing a state frees every object in it, a millisecond or more: sprites
// whose animations end together (the board's pieces as play starts) would
// otherwise close all theirs in one frame.
constexpr uint32_t kStateCloseSpacingMs = 15;

bool MayCloseAStateNow() {
  static bool closed_one = false;
  static uint32_t last_close = 0;
  const uint32_t now = GetEngineTime();
  if (closed_one && now - last_close < kStateCloseSpacingMs) return false;
  closed_one = true;
  last_close = now;
  return true;
}

}  // namespace

// Drops a sprite's script state once its animation has ended, from a pass
// of its own, where none of the sprite's scripts runs; waits while the
// sprite plays again. Two steps: the scripts leave the task list in one
// pass and are deleted in a later one, as the list lets go of a task it
// was running only at the end of the pass (a task made meanwhile at a freed
// task's address would be taken for the freed one). One state is closed
// at a time, kStateCloseSpacingMs apart.
class TSpriteScriptDropTask : public TTask {
 public:
  explicit TSpriteScriptDropTask(std::weak_ptr<TSprite> sprite) : sprite_(std::move(sprite)) {}
  uint32_t MsUntilReady(uint32_t longest) const override {
    return TAnimatedSprite::PlaybackClock()->IsPaused() ? longest : std::min(longest, kPollMs);
  }
  bool DoTask() override {
    const std::shared_ptr<TAnimatedSprite> sprite = CastToAnimatedSprite(sprite_.lock());
    if (!sprite) return false;
    TAnimPlayback& playback = *sprite->playback_;
    if (!sprite->drops_script_ || (parked_ && !playback.main_script)) {
      if (parked_ && !MayCloseAStateNow()) return true;
      if (parked_) playback.DeleteParked();
      sprite->drop_pending_ = false;
      return false;
    }
    parked_ = false;
    if (sprite->IsPlaying(0)) return true;
    playback.StopAll();
    parked_ = true;
    return true;
  }

 private:
  std::weak_ptr<TSprite> sprite_;
  bool parked_ = false;
};

TClock* TAnimatedSprite::PlaybackClock() {
  // Never destroyed: tasks of sprites that outlive the statics still read it.
  static TClock* clock = [] {
    auto* made = new TClock();
    made->Start();
    return made;
  }();
  return clock;
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int32_t layer) {
  return std::make_shared<TAnimatedSprite>(layer);
}

std::shared_ptr<TAnimatedSprite> CastToAnimatedSprite(const TSpritePtr& sprite) {
  if (!sprite || !sprite->IsKindOf(TAnimatedSprite::ClassId())) return nullptr;
  return std::static_pointer_cast<TAnimatedSprite>(sprite);
}

TAnimatedSprite::TAnimatedSprite(int32_t layer) : TSprite(layer), playback_(std::make_unique<TAnimPlayback>()) {}

// The playback goes first: it stops and deletes the script tasks.
TAnimatedSprite::~TAnimatedSprite() { playback_.reset(); }

// ---------------------------------------------------------------------------
// [SECTION] Drawing and bounds
// ---------------------------------------------------------------------------

void TAnimatedSprite::Draw(const TDrawParams& parent, int32_t depth) {
  if (anim_texture_) anim_texture_->SelectFrame(current_frame_);
  TSprite::Draw(parent, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawParams& parent, int32_t depth) {
  const std::shared_ptr<TAnimatedTexture>& texture = anim_texture_;
  TDrawParams& own = GetDrawParams();
  const bool borrowed_pivot = !(own.flags & kDrawPivotValid) && texture;
  if (texture) texture->SelectFrame(current_frame_);
  if (borrowed_pivot) {
    int32_t regx = 0;
    int32_t regy = 0;
    texture->GetFrameRegPoint(current_frame_, &regx, &regy);
    // The flips of the absolute parameters, as the texture draws them.
    const int32_t flips = own.flags ^ parent.flags;
    if (flips & kDrawFlipHorizontal) regx = texture->GetWidth() - regx;
    if (flips & kDrawFlipVertical) regy = texture->GetHeight() - regy;
    own.pivot = TVec2(static_cast<float>(regx), static_cast<float>(regy));
    own.flags |= kDrawPivotValid;
  }
  TRect rect = TSprite::GetRect(parent, depth);
  if (borrowed_pivot) GetDrawParams().flags &= ~kDrawPivotValid;
  return rect;
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawParams& parent, int32_t threshold, int32_t depth) {
  if (anim_texture_) anim_texture_->SelectFrame(current_frame_);
  return TSprite::HitTest(point, parent, threshold, depth);
}

void TAnimatedSprite::SetTexture(std::shared_ptr<TTexture> texture) {
  TSprite::SetTexture(texture);
  anim_texture_ = AssetAs<TAnimatedTexture>(texture);
}

// ---------------------------------------------------------------------------
// [SECTION] Frames
// ---------------------------------------------------------------------------

void TAnimatedSprite::SetCurrentFrame(int32_t index) {
  if (index < -1) return;
  current_frame_ = index;
  const std::shared_ptr<TAnimatedTexture>& texture = anim_texture_;
  if (texture && index < texture->GetFrameCount()) texture->SelectFrame(index);
}

int32_t TAnimatedSprite::GetCurrentFrame() const { return current_frame_; }

std::shared_ptr<TAnimatedTexture> TAnimatedSprite::GetAnimatedTexture() const { return anim_texture_; }

TString TAnimatedSprite::GetScript() const {
  return anim_texture_ ? anim_texture_->GetScript() : TString();
}

TScript* TAnimatedSprite::GetMainScript() const { return playback_->main_script; }

TScript* TAnimatedSprite::GetAnimationTask() const { return playback_->animation_task; }

// ---------------------------------------------------------------------------
// [SECTION] Playing
// ---------------------------------------------------------------------------

void TAnimatedSprite::InitScript() {
  TAnimPlayback& playback = *playback_;
  playback.StopAll();
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  auto* script = new TScript();
  script->SetClock(PlaybackClock());
  platform->AddTask(script);
  playback.main_script = script;
  playback.main_listed = true;
  script->SetOnEnded([&playback](TScript* ended) { playback.Unlist(ended); });
  if (!playback.functions) playback.functions = std::make_unique<TAnimScriptFunctions>(this);
  playback.functions->Install(script->GetState());
  if (anim_texture_) {
    // The search path is shared by every script: the animation's folder is
    // searched while its text runs, and the path is put back afterwards.
    const TString folder = anim_texture_->GetFolder();
    const TString shared_path = TScript::GetSearchPath();
    TScript::SetSearchPath(
        TString::Format("?;?.lua;scripts/?;scripts/?.lua;%s?;%s?.lua", folder.CStr(), folder.CStr()));
    const TString text = anim_texture_->GetScript();
    script->DoLuaString(text.CStr(), text.Length());
    TScript::SetSearchPath(shared_path);
  }
  // Most scripts only define what the animations call: nothing waits.
  if (!script->IsSuspended()) playback.Unlist(script);
}

void TAnimatedSprite::StartThread() {
  TAnimPlayback& playback = *playback_;
  playback.StopAnimation();
  TPlatform* platform = TPlatform::Instance();
  if (!platform || !playback.main_script) return;
  TScript* task = playback.main_script->CreateCoroutine();
  if (!task) return;
  task->SetClock(PlaybackClock());
  platform->AddTask(task);
  playback.animation_task = task;
  playback.animation_listed = true;
  task->SetOnEnded([this](TScript* ended) {
    playback_->Unlist(ended);
    if (ended == playback_->animation_task) OnAnimationEnded();
  });
}

void TAnimatedSprite::Play(const TString& function) {
  TAnimPlayback& playback = *playback_;
  if (!playback.main_script) {
    if (!anim_texture_) return;
    InitScript();
    if (!playback.main_script) return;
  }
  StartThread();
  TScript* task = playback.animation_task;
  if (function.IsEmpty() || !task) return;
  // The coroutine may drop the sprite ("RemoveSprite"); it goes when the
  // run has yielded or ended.
  TSpritePtr hold = weak_from_this().lock();
  lua_State* L = task->GetState();
  lua_pushstring(L, function.CStr());
  lua_gettable(L, LUA_GLOBALSINDEX);
  TString error;
  if (task->StartFunction(&error) != 0) TraceLog("TAnimatedSprite::Play: lua_resume error: %s", error.CStr());
}

void TAnimatedSprite::OnAnimationEnded() {
  if (!drops_script_ || drop_pending_) return;
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return;
  drop_pending_ = true;
  platform->AddTask(new TSpriteScriptDropTask(weak_from_this()));
}

void TAnimatedSprite::Stop() { playback_->StopAnimation(); }

void TAnimatedSprite::Die() { playback_->StopAll(); }

void TAnimatedSprite::Pause(bool pause, int32_t depth) {
  TAnimPlayback& playback = *playback_;
  if (!playback.animation_task) return;
  if (playback.main_script) {
    if (pause) {
      playback.animation_task->Stop();
    } else {
      playback.animation_task->Start(1, true, true, false);
    }
  }
  if (depth == 0) return;
  // A copy: a child may leave the list while it is paused.
  const std::vector<TSpritePtr> children = GetChildren();
  for (const TSpritePtr& child : children)
    if (auto animated = CastToAnimatedSprite(child)) animated->Pause(pause, depth - 1);
}

bool TAnimatedSprite::IsPlaying(int32_t depth) const {
  if (playback_->animation_task && playback_->animation_task->IsSuspended()) return true;
  if (depth == 0) return false;
  for (const TSpritePtr& child : GetChildren())
    if (auto animated = CastToAnimatedSprite(child); animated && animated->IsPlaying(depth - 1)) return true;
  return false;
}
