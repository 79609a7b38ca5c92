#include "engine/render/anim_script_functions.h"

#include <cstddef>
#include <cstdint>

#include "engine/foundation/platform.h"
#include "engine/foundation/task.h"
#include "engine/render/anim_playback.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/script/chunk_cache.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/script.h"
#include "engine/script/script_binding.h"

// The library's text (anim_script.lua).
extern const unsigned char kAnimScriptLibrary[];
extern const std::size_t kAnimScriptLibrary_size;

namespace {

// Lets go of a sprite at the next task pass.
class TSpriteReleaseTask : public TTask {
 public:
  explicit TSpriteReleaseTask(TSpritePtr sprite) : sprite_(std::move(sprite)) {}
  bool DoTask() override {
    sprite_.reset();
    return false;
  }

 private:
  TSpritePtr sprite_;
};

// Holds the sprite while a bound function runs. When the call dropped every
// other owner, the sprite would die here, inside its own coroutine, and take
// the script state under the running code with it: it is released at the
// next task pass instead, when the coroutine has yielded or ended.
class TScriptCallHold {
 public:
  explicit TScriptCallHold(TAnimatedSprite* sprite) : sprite_(sprite->weak_from_this().lock()) {}
  TScriptCallHold(const TScriptCallHold&) = delete;
  TScriptCallHold& operator=(const TScriptCallHold&) = delete;
  ~TScriptCallHold() {
    if (sprite_.use_count() != 1) return;
    // Without a platform the task list that ran the scripts is gone too.
    if (TPlatform* platform = TPlatform::Instance()) platform->AddTask(new TSpriteReleaseTask(std::move(sprite_)));
  }

 private:
  TSpritePtr sprite_;
};

int ScriptInt(lua_State* L, int index) { return LuaNumberToInt(lua_tonumber(L, index)); }

}  // namespace

void TAnimScriptFunctions::Install(lua_State* L) {
  // Every sprite's state runs the library: it is compiled once.
  lua_doloaded(L, LoadBufferCached(L, reinterpret_cast<const char*>(kAnimScriptLibrary), kAnimScriptLibrary_size,
                                   "ganimationscript"));
  lua_settop(L, 0);
  using F = TAnimScriptFunctions;
  BindRawScriptFunction(L, "SetCurrentFrame", this, &F::SetCurrentFrame);
  BindRawScriptFunction(L, "WaitLuaNextFrame", this, &F::WaitLuaNextFrame);
  BindRawScriptFunction(L, "Die", this, &F::Die);
  BindRawScriptFunction(L, "Pause", this, &F::Pause);
  BindRawScriptFunction(L, "IsPlaying", this, &F::IsPlaying);
  BindRawScriptFunction(L, "Load", this, &F::Load);
  BindRawScriptFunction(L, "GetScript", this, &F::GetScript);
  BindRawScriptFunction(L, "SetAlpha", this, &F::SetAlpha);
  BindRawScriptFunction(L, "SetLayer", this, &F::SetLayer);
  BindRawScriptFunction(L, "RemoveSprite", this, &F::RemoveSprite);
  BindRawScriptFunction(L, "Random", this, &F::Random);
}

int TAnimScriptFunctions::SetCurrentFrame(lua_State* L) {
  sprite_->SetCurrentFrame(ScriptInt(L, 1));
  return 0;
}

int TAnimScriptFunctions::WaitLuaNextFrame(lua_State* L) {
  if (TScript* task = sprite_->playback_->animation_task) {
    if (lua_gettop(L) == 1) {
      task->Start(ScriptInt(L, 1), true, true, false);
    } else {
      // Waits for "Pause" to resume it.
      task->Stop();
    }
  }
  // Called through a C function (a protected call, a metamethod): it cannot
  // wait there, so it goes on at once.
  if (!lua_isyieldable(L)) return 0;
  return lua_yield(L, 0);
}

int TAnimScriptFunctions::Die(lua_State*) {
  TScriptCallHold hold(sprite_);
  sprite_->Die();
  return 0;
}

int TAnimScriptFunctions::Pause(lua_State* L) {
  TScriptCallHold hold(sprite_);
  sprite_->Pause(lua_toboolean(L, 1) != 0, ScriptInt(L, 2));
  return 0;
}

int TAnimScriptFunctions::IsPlaying(lua_State* L) {
  lua_pushboolean(L, sprite_->IsPlaying(ScriptInt(L, 1)));
  return 1;
}

int TAnimScriptFunctions::Load(lua_State* L) {
  TScriptCallHold hold(sprite_);
  std::shared_ptr<TAnimatedTexture> texture =
      TAnimatedTexture::Get(LuaToTString(L, 1), LuaToTString(L, 2), LuaToTString(L, 3));
  if (texture) {
    sprite_->SetTexture(texture);
  } else {
    sprite_->anim_texture_.reset();
  }
  lua_pushboolean(L, texture != nullptr);
  return 1;
}

int TAnimScriptFunctions::GetScript(lua_State* L) {
  LuaPushString(L, sprite_->GetScript());
  return 1;
}

int TAnimScriptFunctions::SetAlpha(lua_State* L) {
  sprite_->GetDrawParams().alpha = static_cast<float>(lua_tonumber(L, 1));
  return 0;
}

int TAnimScriptFunctions::SetLayer(lua_State* L) {
  sprite_->SetLayer(ScriptInt(L, 1));
  return 0;
}

int TAnimScriptFunctions::RemoveSprite(lua_State*) {
  TScriptCallHold hold(sprite_);
  if (TSprite* parent = sprite_->GetParent()) parent->RemoveChild(sprite_);
  return 0;
}

int TAnimScriptFunctions::Random(lua_State* L) {
  const uint32_t a = static_cast<uint32_t>(ScriptInt(L, 1));
  const uint32_t b = static_cast<uint32_t>(ScriptInt(L, 2));
  // b - a wraps for b below a; with b = a there is nothing to choose from.
  const uint32_t range = b - a;
  TPlatform* platform = TPlatform::Instance();
  const uint32_t value = range == 0 || !platform ? a : a + platform->Random() % range;
  lua_pushnumber(L, static_cast<int32_t>(value));
  return 1;
}
