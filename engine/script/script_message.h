#pragma once
// Engine messages as script values.
//
// A message handed to a script becomes a message userdata: a full userdata
// whose payload holds the TMessage pointer and whose metatable is the
// registry's "qmMessageMetatable" (made by the window script, with __index
// answering "type" and "name" and __gc deleting the message). From then on
// the script's collector owns the message.
//
// Only a value with exactly that metatable is taken for a message, so a
// script cannot pass some other userdata off as one; and the first release
// empties the payload, so a second __gc (a script can call
// getmetatable(m).__gc(m) itself) deletes nothing, and the emptied message
// reads as no message at all.
#include "engine/script/lua/lua.h"

class TMessage;

inline constexpr const char* kMessageMetatableName = "qmMessageMetatable";

// Pushes a new message userdata for the message; null pushes nil.
void PushScriptMessage(lua_State* L, TMessage* message);

// The message a value refers to; null for nil, for any value that is not a
// message userdata, and for a message that was already released.
TMessage* ToScriptMessage(lua_State* L, int index);

// For the metatable's __gc: the message the userdata still holds, now
// emptied so that no one else gets it again; the caller deletes it.
TMessage* ReleaseScriptMessage(lua_State* L, int index);

// A ready-made __gc for the message metatable: releases the message and
// hands it to Deleter exactly once.
template <void (*Deleter)(TMessage*)>
int ScriptMessageGc(lua_State* L) {
  if (TMessage* message = ReleaseScriptMessage(L, 1)) Deleter(message);
  return 0;
}
