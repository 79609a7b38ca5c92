// TWindowScript: construction, window types, the build stack, window
// creation and the message hand-over. The script functions are in
// window_script_functions.cpp.
//
// [SECTION] Construction
// [SECTION] Window types and the build stack
// [SECTION] Messages and waiting
#include "engine/windows/window_script.h"

#include <algorithm>
#include <cstddef>

#include "engine/foundation/rect.h"
#include "engine/foundation/trace_log.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua_function.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/script_alert.h"
#include "engine/script/script_message.h"
#include "engine/windows/button.h"
#include "engine/windows/flash_host.h"
#include "engine/windows/image.h"
#include "engine/windows/lua_message_wrapper.h"
#include "engine/windows/message.h"
#include "engine/windows/slider.h"
#include "engine/windows/text.h"
#include "engine/windows/text_edit.h"
#include "engine/windows/window_style.h"

// The built-in window library, compiled from screen_init.lua at build time.
extern const unsigned char kScreenInitChunk[];
extern const std::size_t kScreenInitChunk_size;

namespace {

void DeleteMessage(TMessage* message) { delete message; }

// __index of message userdata: "type" and "name"; anything else is nil.
int MessageIndex(lua_State* L) {
  TMessage* message = ToScriptMessage(L, 1);
  const TString key = LuaToTString(L, 2);
  if (message && key == TString("type")) {
    lua_pushnumber(L, message->type);
  } else if (message && key == TString("name")) {
    LuaPushString(L, message->name);
  } else {
    lua_pushnil(L);
  }
  return 1;
}

void CreateMessageMetatable(lua_State* L) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, kMessageMetatableName);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, &ScriptMessageGc<&DeleteMessage>);
  lua_rawset(L, -3);
  lua_pushstring(L, "__index");
  lua_pushcfunction(L, &MessageIndex);
  lua_rawset(L, -3);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

bool IsIdentifier(const TString& name) {
  const char* text = name.CStr();
  if (!*text) return false;
  for (const char* p = text; *p; ++p) {
    const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_';
    const bool digit = *p >= '0' && *p <= '9';
    if (!letter && !(digit && p != text)) return false;
  }
  return true;
}

// Asks the dialect's own parser, so that its keywords ("continue" among
// them) never need a list of their own here.
bool IsKeyword(lua_State* L, const TString& name) {
  if (!L) return false;
  TLuaStackGuard guard(L);
  const TString text = TString("local ") + name;
  return luaL_loadbuffer(L, text.CStr(), static_cast<size_t>(text.Length()), "type name") != 0;
}

// Globals the library and the window system set only while they run, so
// they are not there yet when a type is registered.
const char* const kTransientScriptNames[] = {"typename",      "divisor",         "d",
                                             "gLastMessage",  "inMovie",         "gYieldResult",
                                             "gMessageToQueue", "gMessageCommand", "gDialogWidth",
                                             "gDialogHeight", "GetButtonName",   "GetClosure"};

// A global of that name exists (the window system's functions, the
// library's functions and constants, the standard libraries, a game's
// bindings) or the library sets one while it runs.
bool IsTakenName(lua_State* L, const TString& name) {
  for (const char* transient : kTransientScriptNames) {
    if (name == TString(transient)) return true;
  }
  if (!L) return false;
  TLuaStackGuard guard(L);
  LuaPushString(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
  return !lua_isnil(L, -1);
}

void SetGlobalNumber(lua_State* L, const char* name, double value) {
  lua_pushstring(L, name);
  lua_pushnumber(L, value);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

TWindowScript::TWindowScript() : TScript(nullptr) {
  lua_State* L = GetState();
  if (!L) return;
  RegisterFunctions();
  InstallButtonLinkRunner();
  RegisterWindowType("Slider", TSlider::GetFactory());
  RegisterWindowType("Bitmap", TImage::GetFactory());
  RegisterWindowType("Button", TButton::GetFactory());
  RegisterWindowType("Text", TText::GetFactory());
  RegisterWindowType("TextEdit", TTextEdit::GetFactory());
  RegisterWindowType("Window", TWindow::GetFactory());
  CreateMessageMetatable(L);
  TLuaStackGuard guard(L);
  lua_dobuffer(L, reinterpret_cast<const char*>(kScreenInitChunk), kScreenInitChunk_size, "gScreenInit");
}

TWindowScript::~TWindowScript() {
  movie_.reset();
  // Every message userdata's __gc runs now, while the window system can
  // still delete what they hold.
  if (lua_State* L = GetState()) lua_setgcthreshold(L, 0);
  window_types_.clear();
  build_stack_.clear();
}

// ---------------------------------------------------------------------------
// [SECTION] Window types and the build stack
// ---------------------------------------------------------------------------

bool TWindowScript::RegisterWindowType(const TString& name, TWindowFactory factory) {
  if (!IsIdentifier(name) || IsKeyword(GetState(), name)) {
    TraceLog("ERROR: window type name '%s' is not an identifier", name.CStr());
    return false;
  }
  if (!window_types_.count(name) && IsTakenName(GetState(), name)) {
    TraceLog("ERROR: window type name '%s' is already a script name; not registered", name.CStr());
    return false;
  }
  const TString text = TString::Format(
      "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n\treturn function() DoWindow( "
      "table ) end end;",
      name.CStr(), name.CStr(), name.CStr());
  DoLuaString(text.CStr());
  window_types_[name] = factory;
  return true;
}

TWindowFactory TWindowScript::FindWindowType(const TString& name) const {
  auto it = window_types_.find(name);
  return it == window_types_.end() ? nullptr : it->second;
}

void TWindowScript::SetRootWindow(TWindow* window) {
  build_stack_.clear();
  if (window) build_stack_.push_back(window);
}

void TWindowScript::PushWindow(TWindow* window) {
  if (window) build_stack_.push_back(window);
}

void TWindowScript::PopWindow() {
  if (build_stack_.size() > 1) build_stack_.pop_back();
}

void TWindowScript::ForgetWindow(const TWindow* window) { std::erase(build_stack_, window); }

bool TWindowScript::InitAndAttach(TWindow* window, TWindowStyle& style) {
  TWindow* current = GetCurrentWindow();
  if (!current || !current->AddChild(window, true)) {
    // Nothing holds a refused window.
    delete window;
    return false;
  }
  window->Init(&style);
  PushWindow(window);
  if (lua_State* L = GetState()) {
    SetGlobalNumber(L, "gDialogWidth", window->GetWidth());
    SetGlobalNumber(L, "gDialogHeight", window->GetHeight());
  }
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Messages and waiting
// ---------------------------------------------------------------------------

void TWindowScript::PushMessage(TMessage* message) {
  lua_State* L = GetState();
  if (message->IsKindOf(TLuaMessageWrapper::ClassId())) {
    auto* wrapper = static_cast<TLuaMessageWrapper*>(message);
    wrapper->PushScriptMessage();
    delete wrapper;
  } else {
    PushScriptMessage(L, message);
  }
}

void TWindowScript::AppendToQueue(const char* queue) {
  lua_State* L = GetState();
  const int base = lua_gettop(L) - 1;
  lua_pushstring(L, "table");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "insert");
    lua_rawget(L, -2);
    lua_remove(L, -2);
  }
  lua_pushstring(L, queue);
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, -3);
  // table.insert(queue, value); a broken queue is reported, never raised.
  ProtectedScriptCall(L, 2, 0);
  lua_settop(L, base);
}

bool TWindowScript::QueueMessage(TMessage* message, const TLuaFunction* command) {
  lua_State* L = GetState();
  if (!L) {
    delete message;
    return false;
  }
  if (!IsSuspended()) {
    TLuaStackGuard guard(L);
    if (message) {
      PushMessage(message);
      AppendToQueue("gMessageQueue");
    }
    if (command) {
      command->Push();
      AppendToQueue("gCommandQueue");
    }
    return true;
  }
  if (wait_state_ == kWaitingForMessage) {
    PushMessage(message ? message : new TMessage(kCommandOnly, TString()));
    int values = 1;
    if (command) {
      command->Push();
      values = 2;
    }
    if (ResumeScript(values) != 0) wait_state_ = kWaitFailed;
    return true;
  }
  // Suspended somewhere else (a Yield): the coroutine cannot take it.
  if (command) command->Call();
  delete message;
  return false;
}

int TWindowScript::ResumeScript(int n) {
  if (wait_state_ == kWaitingForMessage) wait_state_ = kNotWaiting;
  return Resume(n);
}

bool TWindowScript::ResumeWithFunction() {
  lua_State* L = GetState();
  if (wait_state_ != kWaitingForMessage) return TScript::ResumeWithFunction();
  lua_pushnil(L);
  lua_insert(L, -2);
  return ResumeScript(2) == 0;
}

bool TWindowScript::Animate() {
  if (wait_state_ == kWaitingForMessage) wait_state_ = kNotWaiting;
  return TScript::Animate();
}

int TWindowScript::HandleGetMessage(lua_State* L) {
  const bool timed = lua_gettop(L) >= 1;
  if (L != GetState()) return HandWaitUp(L, timed);
  const double timeout = timed ? lua_tonumber(L, 1) : 0.0;
  lua_pushstring(L, "gYieldResult");
  lua_rawget(L, LUA_GLOBALSINDEX);
  // Raises the script error when the caller cannot yield; nothing below has
  // happened then.
  const int yielded = lua_yield(L, 1);
  if (L == GetState()) {
    if (timed) {
      // NaN and negative time-outs mean "at the next task pass".
      Start(timeout > 0 ? ClampToInt32(timeout) : 0, true, true, false);
    } else {
      Stop();
    }
    wait_state_ = kWaitingForMessage;
  }
  return yielded;
}

int TWindowScript::HandWaitUp(lua_State* L, bool timed) {
  lua_settop(L, timed ? 1 : 0);
  lua_Debug self;
  if (!lua_getstack(L, 0, &self) || !lua_getinfo(L, "f", &self)) lua_pushnil(L);
  lua_pushnumber(L, timed ? 1 : 0);
  if (timed) lua_pushvalue(L, 1);
  return lua_yield(L, timed ? 3 : 2);
}

bool TWindowScript::SetTranslateLabels(bool on) {
  const bool previous = translate_labels_;
  translate_labels_ = on;
  return previous;
}
