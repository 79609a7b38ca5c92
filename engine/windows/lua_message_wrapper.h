#pragma once
// TLuaMessageWrapper: the engine's copy of a message a script posted.
//
// It carries the type, name and target of the script's message userdata and
// pins that userdata (TLuaMessage), so that the script's own message reaches
// the modal window's focus child and comes back to the script when no window
// takes it. Deleting the wrapper unpins the userdata; the script's message
// itself belongs to the script's collector. A wrapper must go before its
// script state closes.
#include "engine/script/lua_object_wrapper.h"
#include "engine/windows/message.h"

class TLuaMessage : public TLuaObjectWrapper {
 public:
  // Pins the message userdata on top of L's stack and pops it.
  explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};

class TLuaMessageWrapper : public TMessage {
 public:
  // Copies the message of the userdata on top of L's stack (which must be a
  // message) and pins the userdata, popping it.
  TLuaMessageWrapper(lua_State* L, const TMessage& script_message);
  ~TLuaMessageWrapper() override;

  static TMessageClassId ClassId();
  const char* GetClassName() const override { return "TLuaMessageWrapper"; }
  bool IsKindOf(TMessageClassId id) const override { return id == ClassId() || TMessage::IsKindOf(id); }

  // The script's message; null when the script already released it.
  TMessage* GetScriptMessage() const;
  // Pushes the script's message userdata.
  void PushScriptMessage() const { pin_->Push(); }

 private:
  TLuaMessage* pin_;
};
