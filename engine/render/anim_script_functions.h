#pragma once
// The eleven functions an animated sprite binds into its script state, and
// the built-in library "ganimationscript" built on them. Each call holds
// the sprite: a sprite that a call drops ("RemoveSprite") is released after
// its coroutine has left the call, never under it.
#include "engine/script/lua/lua.h"

class TAnimatedSprite;

class TAnimScriptFunctions {
 public:
  explicit TAnimScriptFunctions(TAnimatedSprite* sprite) : sprite_(sprite) {}

  // Runs the library, then binds the functions, in the state.
  void Install(lua_State* L);

 private:
  int SetCurrentFrame(lua_State* L);
  int WaitLuaNextFrame(lua_State* L);
  int Die(lua_State* L);
  int Pause(lua_State* L);
  int IsPlaying(lua_State* L);
  int Load(lua_State* L);
  int GetScript(lua_State* L);
  int SetAlpha(lua_State* L);
  int SetLayer(lua_State* L);
  int RemoveSprite(lua_State* L);
  int Random(lua_State* L);

  TAnimatedSprite* sprite_;
};
