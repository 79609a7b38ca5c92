#include "engine/script/script_message.h"

#include "engine/script/lua_stack_guard.h"

namespace {

struct MessageSlot {
  TMessage* message;
};

// The payload of a message userdata at index, or null when the value is not
// one: a full userdata whose metatable is the registry's message metatable.
MessageSlot* SlotAt(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
  TLuaStackGuard guard(L);
  // The index may be relative; the checks below push above it.
  void* payload = lua_touserdata(L, index);
  if (!lua_getmetatable(L, index)) return nullptr;
  lua_pushstring(L, kMessageMetatableName);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1) || !lua_rawequal(L, -1, -2)) return nullptr;
  return static_cast<MessageSlot*>(payload);
}

}  // namespace

void PushScriptMessage(lua_State* L, TMessage* message) {
  if (!message) {
    lua_pushnil(L);
    return;
  }
  auto* slot = static_cast<MessageSlot*>(lua_newuserdata(L, sizeof(MessageSlot)));
  slot->message = message;
  lua_pushstring(L, kMessageMetatableName);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_setmetatable(L, -2);
  } else {
    lua_pop(L, 1);
  }
}

TMessage* ToScriptMessage(lua_State* L, int index) {
  MessageSlot* slot = SlotAt(L, index);
  return slot ? slot->message : nullptr;
}

TMessage* ReleaseScriptMessage(lua_State* L, int index) {
  MessageSlot* slot = SlotAt(L, index);
  if (!slot) return nullptr;
  TMessage* message = slot->message;
  slot->message = nullptr;
  return message;
}
