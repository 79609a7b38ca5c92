// TScript.
//
// [SECTION] Construction and ownership
// [SECTION] Running files and texts
// [SECTION] Running functions and coroutines
// [SECTION] Globals and the stack
// [SECTION] Adopted handles
// [SECTION] Compiled files and the search path
#include "engine/script/script.h"

#include <cstring>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua_function.h"
#include "engine/script/lua_object_wrapper.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/lua_table.h"
#include "engine/script/lua_thread.h"
#include "engine/script/script_alert.h"
#include "engine/script/script_code.h"
#include "engine/script/script_file_ops.h"
#include "engine/script/script_state_start.h"

namespace {

// Its address is the registry key of the script that opened a state. A
// global would do, but scripts can overwrite globals, and the engine would
// then hand handles to whatever pointer a script put there.
const char kScriptKey = 0;

constexpr const char kGetClosureScript[] =
    "function GetClosure( f, ... ) return function() return f( arg[1], arg[2], arg[3], "
    "arg[4], arg[5], arg[6] ); end; end";

TString& SearchPath() {
  static TString path("assets/?;?;../?;../../?");
  return path;
}

TScript* ScriptOfState(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kScriptKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* script = static_cast<TScript*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return script;
}

// name -> the global, metamethods of the globals included.
int ReadGlobalField(lua_State* L) {
  lua_gettable(L, LUA_GLOBALSINDEX);
  return 1;
}

// name, value -> nothing; the global set, metamethods included.
int WriteGlobalField(lua_State* L) {
  lua_settable(L, LUA_GLOBALSINDEX);
  return 0;
}

// Pushes the named global. The globals may carry an __index metamethod, and
// an error it raises must not reach the engine: it is reported, and the
// global reads as nil.
void PushGlobal(lua_State* L, const char* name) {
  lua_pushcfunction(L, ReadGlobalField);
  lua_pushstring(L, name);
  if (ProtectedScriptCall(L, 1, 1) != 0) {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}

// Sets the named global to the value on top of the stack (popped); an error
// raised by a __newindex metamethod is reported, and nothing is set.
void SetGlobal(lua_State* L, const char* name) {
  lua_pushcfunction(L, WriteGlobalField);
  lua_insert(L, -2);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  if (ProtectedScriptCall(L, 2, 0) != 0) lua_pop(L, 1);
}

int AppendChunk(lua_State*, const void* bytes, size_t size, void* buffer) {
  static_cast<std::string*>(buffer)->append(static_cast<const char*>(bytes), size);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction and ownership
// ---------------------------------------------------------------------------

TScript::TScript(lua_State* L) : TAnimTask(nullptr), L_(L) {
  Stop();
  UseEngineFilesForScripts();
  if (!L_) {
    L_ = lua_open();
    if (!L_) {
      TraceLog("TScript: cannot open a script state (out of memory)");
      return;
    }
    RegisterMainScriptState(L_);
    lua_pushlightuserdata(L_, const_cast<char*>(&kScriptKey));
    lua_pushlightuserdata(L_, this);
    lua_rawset(L_, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L_, this);
    SetGlobal(L_, "_SCRIPT");
  } else if (MainScriptState(L_) == L_) {
    RegisterMainScriptState(L_);
  }
  StartScriptState(L_);
}

TScript::~TScript() {
  DeleteAdopted();
  if (thread_) {
    delete thread_;
  } else if (L_) {
    lua_close(L_);
  }
}

TScript::TScript(StartedThread started)
    : TAnimTask(nullptr), L_(started.thread->GetThread()), thread_(started.thread) {
  Stop();
  UseEngineFilesForScripts();
}

TScript* TScript::CreateCoroutine() {
  if (!L_) return nullptr;
  return new TScript(StartedThread{new TLuaThread(L_)});
}

// ---------------------------------------------------------------------------
// [SECTION] Running files and texts
// ---------------------------------------------------------------------------

bool TScript::RunFile(const TString& name) {
  if (!L_) return false;
  TLuaStackGuard guard(L_);
  if (name.IsEmpty() || !FileExists(name)) return false;
  TString error;
  std::shared_ptr<TScriptCode> code = CompileFile(name, &error);
  int status = LUA_ERRFILE;
  if (code) {
    TString bytes = code->GetCode();
    status = luaL_loadbuffer(L_, bytes.CStr(), static_cast<size_t>(code->GetLength()), name.CStr());
  }
  if (status != 0) {
    ReportScriptError(L_, code ? LuaToTString(L_, -1) : error);
    return false;
  }
  status = RunFunction(0, 1);
  if (status != 0) {
    TraceLog("Failed to run script %s: %d", name.CStr(), status);
    return false;
  }
  return true;
}

bool TScript::DoLuaString(const char* text, int length, int nresults) {
  if (!L_ || !text) return false;
  size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  // Set directly rather than by running "LUA_PATH='...'": a folder name with
  // a quote in it would otherwise break, or inject, the assignment.
  LuaPushString(L_, SearchPath());
  SetGlobal(L_, "LUA_PATH");

  TString chunk_name(text, static_cast<int>(size));
  const char* phase = "parsing";
  int status = luaL_loadbuffer(L_, text, size, chunk_name.CStr());
  if (status == 0) {
    status = RunFunction(0, nresults == 0 ? 1 : nresults);
    if (status == 0) {
      if (nresults == 0) lua_pop(L_, 1);
      return true;
    }
    phase = "running";
  }
  if (lua_isstring(L_, -1) && lua_tostring(L_, -1)) {
    TString message = TString::Format("Lua Error: %s\n\twhen %s", lua_tostring(L_, -1), phase);
    TraceLog("DoLuaString %s %s", message.CStr(), chunk_name.CStr());
    TLuaStackGuard guard(L_);
    PushGlobal(L_, "LuaErrorMessage");
    if (lua_isfunction(L_, -1)) {
      LuaPushString(L_, message);
      ProtectedScriptCall(L_, 1, 0);
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Running functions and coroutines
// ---------------------------------------------------------------------------

int TScript::RunFunction(int nargs, int nresults) {
  if (!L_) return LUA_ERRRUN;
  DeleteAdopted();
  if (IsSuspended() && nresults <= 1) {
    bool taken = false;
    int status = HandOverToCoroutine(nargs, &taken);
    if (status != 0) return status;
    if (taken) {
      // The coroutine ran the call; the caller still finds the results it
      // asked for, as nils, and pops them from where it expects them.
      for (int i = 0; i < nresults; ++i) lua_pushnil(L_);
      return 0;
    }
    nargs = 0;
  }
  int status = ProtectedScriptCall(L_, nargs, nresults);
  if (status != 0) {
    if (nresults > 1) {
      TraceLog("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults,
               status);
    }
    return status;
  }
  if (!IsSuspended() && nresults == 1 && lua_isfunction(L_, -1)) StartCoroutine();
  return 0;
}

int TScript::HandOverToCoroutine(int nargs, bool* taken) {
  // The call must not run on the stack of the waiting coroutine: it is
  // wrapped in a closure of no arguments (over the first six arguments)
  // that the coroutine can run itself.
  {
    TLuaStackGuard guard(L_);
    PushGlobal(L_, "GetClosure");
    bool missing = lua_isnil(L_, -1);
    lua_pop(L_, 1);
    if (missing && luaL_loadbuffer(L_, kGetClosureScript, std::strlen(kGetClosureScript), "GetClosure") == 0) {
      ProtectedScriptCall(L_, 0, 0);
    }
  }
  PushGlobal(L_, "GetClosure");
  lua_insert(L_, -(nargs + 2));
  int status = ProtectedScriptCall(L_, nargs + 1, 1);
  if (status != 0) return status;
  TLuaFunction closure(L_);
  closure.PushOnto(L_);
  if (ResumeWithFunction()) {
    *taken = true;
    return 0;
  }
  closure.PushOnto(L_);
  return 0;
}

int TScript::StartFunction(TString* error) {
  lua_Debug frame;
  if (lua_getstack(L_, 0, &frame) != 0) {
    // Run from inside a call that is still running on this state (a bound
    // function running a file): the state cannot become a coroutine now,
    // and lua_resume would cut the running call's stack. The function
    // stays on the stack.
    *error = "cannot resume non-suspended coroutine";
    return LUA_ERRRUN;
  }
  if (IsStopped()) Start(0, true, true, false);
  coroutine_base_ = lua_gettop(L_) - 1;
  int status = ResumeState(0);
  if (status != 0) {
    *error = LuaToTString(L_, -1);
    lua_pop(L_, 1);
  }
  if (!IsSuspended()) {
    // Ended (or failed) at once: nothing is left to resume.
    Stop();
    lua_settop(L_, coroutine_base_);
    if (on_ended_) on_ended_(this);
  }
  return status;
}

void TScript::StartCoroutine() {
  TString error;
  const int base = lua_gettop(L_) - 1;
  if (StartFunction(&error) == 0) {
    if (!IsSuspended()) lua_pushnil(L_);
    return;
  }
  TraceLog("lua_resume error: %s", error.CStr());
  // The caller asked for one result: one nil stands where the function was
  // when it ran (a refused start leaves the function).
  if (lua_gettop(L_) == base) lua_pushnil(L_);
}

int TScript::ResumeState(int nargs) {
  suspended_ = false;
  int status = lua_resume(L_, nargs);
  // After a resume returns, a call still open on the thread can only be one
  // that yielded.
  lua_Debug frame;
  suspended_ = status == 0 && lua_getstack(L_, 0, &frame) != 0;
  return status;
}

int TScript::Resume(int n) {
  if (!L_) return LUA_ERRRUN;
  DeleteAdopted();
  if (!IsSuspended()) {
    // lua_resume would answer the same, but it would also cut the stack of
    // the engine code that is running on this state back to nothing.
    lua_pop(L_, n);
    TraceLog("lua_resume ERROR: %s", "cannot resume non-suspended coroutine");
    return LUA_ERRRUN;
  }
  int status = ResumeState(n);
  if (status != 0) {
    TraceLog("lua_resume ERROR: %s", LuaToTString(L_, -1).CStr());
    lua_pop(L_, 1);
  }
  if (!IsSuspended()) {
    // Ended or failed: the task that resumes it on every pass goes with it,
    // whoever resumed it last.
    lua_settop(L_, coroutine_base_);
    Stop();
    if (on_ended_) on_ended_(this);
  }
  return status;
}

bool TScript::Animate() {
  int status = Resume(0);
  if (status != 0 || !IsSuspended()) Stop();
  return true;
}

bool TScript::ResumeWithFunction() {
  lua_pop(L_, 1);
  return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Globals and the stack
// ---------------------------------------------------------------------------

TString TScript::PopString() {
  TString text = LuaToTString(L_, -1);
  lua_pop(L_, 1);
  return text;
}

double TScript::PopNumber() {
  double number = lua_tonumber(L_, -1);
  lua_pop(L_, 1);
  return number;
}

TString TScript::GetGlobalString(const TString& name) {
  if (!L_) return TString();
  TLuaStackGuard guard(L_);
  PushGlobal(L_, name.CStr());
  return LuaToTString(L_, -1);
}

void TScript::SetGlobalString(const TString& name, const TString& value) {
  if (!L_) return;
  TLuaStackGuard guard(L_);
  LuaPushString(L_, value);
  SetGlobal(L_, name.CStr());
}

TLuaTable* TScript::GetGlobalTable(const TString& name) {
  if (!L_) return nullptr;
  TLuaStackGuard guard(L_);
  PushGlobal(L_, name.CStr());
  if (!lua_istable(L_, -1)) return nullptr;
  return new TLuaTable(L_);
}

// ---------------------------------------------------------------------------
// [SECTION] Adopted handles
// ---------------------------------------------------------------------------

bool TScript::Adopt(TLuaObjectWrapper* wrapper) {
  if (!wrapper) return false;
  TScript* script = ScriptOfState(wrapper->GetState());
  if (!script) return false;
  script->adopted_.push_back(wrapper);
  return true;
}

void TScript::DeleteAdopted() {
  std::vector<TLuaObjectWrapper*> adopted;
  adopted.swap(adopted_);
  for (TLuaObjectWrapper* wrapper : adopted) delete wrapper;
}

// ---------------------------------------------------------------------------
// [SECTION] Compiled files and the search path
// ---------------------------------------------------------------------------

std::shared_ptr<TScriptCode> TScript::CompileFile(const TString& name, TString* error) {
  if (name.IsEmpty()) return nullptr;
  // Chunks are cached in the asset manager under the file name; before
  // start-up there is none, and every compile is a fresh one.
  TAssetManager* assets = TAssetManager::Instance();
  if (assets) {
    std::shared_ptr<TAsset> cached = assets->Find(name);
    if (cached && cached->IsKindOf(TScriptCode::ClassId()))
      return std::static_pointer_cast<TScriptCode>(cached);
  }

  UseEngineFilesForScripts();
  lua_State* scratch = lua_open();
  if (!scratch) {
    if (error) *error = "not enough memory";
    return nullptr;
  }
  if (luaL_loadfile(scratch, name.CStr()) != 0) {
    if (error) *error = LuaToTString(scratch, -1);
    lua_close(scratch);
    return nullptr;
  }
  std::string bytes;
  bool dumped = lua_dump(scratch, AppendChunk, &bytes) != 0;
  lua_close(scratch);
  if (!dumped || bytes.empty()) {
    if (error) *error = TString::Format("cannot compile %s", name.CStr());
    return nullptr;
  }
  auto code = std::make_shared<TScriptCode>(bytes.data(), static_cast<int>(bytes.size()));
  if (assets) assets->Add(name, code);
  return code;
}

TString TScript::GetSearchPath() { return SearchPath(); }

void TScript::SetSearchPath(const TString& path) { SearchPath() = path; }
