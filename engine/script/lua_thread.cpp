/*
 * Creates a coroutine, then pins and pops the thread value lua_newthread left on L.
 */
#include "engine/script/lua_thread.h"

#include "engine/script/lua_object_wrapper.h"

TLuaThread::TLuaThread(lua_State* L) : anchor_(nullptr), thread_(lua_newthread(L)) {
  anchor_ = new TLuaObjectWrapper(L);
}

TLuaThread::~TLuaThread() { delete anchor_; }
