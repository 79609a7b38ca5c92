/*
 * Ties an engine message to a script's message userdata for the wrapper's lifetime. Reading the
 * script's message back pushes the pinned userdata, converts it and pops it, leaving the stack
 * level.
 */
#include "engine/windows/lua_message_wrapper.h"

#include "engine/script/script_message.h"

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L, const TMessage& script_message)
    : TMessage(script_message.type, script_message.name, script_message.target), pin_(new TLuaMessage(L)) {}

TLuaMessageWrapper::~TLuaMessageWrapper() { delete pin_; }

TMessageClassId TLuaMessageWrapper::ClassId() {
  static const char tag = 0;
  return &tag;
}

TMessage* TLuaMessageWrapper::GetScriptMessage() const {
  lua_State* L = pin_->GetState();
  pin_->Push();
  TMessage* message = ToScriptMessage(L, -1);
  lua_pop(L, 1);
  return message;
}
