#pragma once
// TScript: one script state of the engine's script language (or one
// coroutine of another script's state), and the task that keeps its waiting
// code running.
//
// Files, texts and functions run in it protected: errors go to the trace
// log through _ALERT (script_alert.h) and never reach engine code. A run
// whose main function returns a function starts that function as the
// script's coroutine; the task then resumes it on every due task pass until
// it ends or fails, so a script can wait (yield) across frames. Files are
// compiled once into TScriptCode chunks and reused while someone holds them.
//
// Every state starts with the base (with coroutines), string and table
// libraries and the globals _ALERT, DebugOut, toparams and DumpTable
// (script_state_start.h). The script that opened a state is found again
// through a private registry entry that scripts cannot reach; the global
// _SCRIPT names it too, for scripts, but the engine never trusts it.
//
// The owner adds the script to a task list and must remove it before
// deleting it. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/foundation/anim_task.h"
#include "engine/foundation/tstring.h"
#include "engine/script/lua/lua.h"

class TLuaObjectWrapper;
class TLuaTable;
class TLuaThread;
class TScriptCode;

class TScript : public TAnimTask {
 public:
  // With null, opens and owns a new state; with a state, takes it over (and
  // closes it when destroyed). Starts stopped, on the engine time.
  explicit TScript(lua_State* L = nullptr);
  ~TScript() override;
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  // A new script on a new coroutine of this script's state; it shares the
  // globals and releases the coroutine when destroyed. The caller owns it.
  // The coroutine finds the library in the shared globals, where this
  // state's start put it: the start is not run again (every animation
  // played makes a coroutine, and the start was most of that cost).
  TScript* CreateCoroutine();

  // Compiles (or reuses) and runs a script file by virtual name. False,
  // without a message, when the file does not exist; false with a trace
  // line or an _ALERT report when it does not compile or run.
  bool RunFile(const TString& name);
  // Runs a text (length -1: up to its NUL) with the search path in LUA_PATH.
  // With nresults 0 a returned function still starts as the coroutine. On
  // failure the error is traced as "Lua Error: ...\n\twhen parsing" (or
  // "running"), handed to the global LuaErrorMessage when that is a
  // function, and left on the stack. Answers whether it succeeded.
  bool DoLuaString(const char* text, int length = -1, int nresults = 0);
  // Calls the function below the nargs arguments on top of the stack;
  // answers 0 or the error status, with the results or the error value left
  // on the stack. While the script waits in a coroutine, the call is handed
  // to the coroutine as a closure when it accepts one (ResumeWithFunction).
  int RunFunction(int nargs, int nresults);
  // Resumes the waiting coroutine with the top n values; answers 0 or the
  // error status (traced as "lua_resume ERROR: %s"). A script that is not
  // waiting is not resumed: the values are dropped and an error answered.
  // A coroutine that ends or fails here stops the task.
  int Resume(int n);
  // Makes the function on top of the stack the script's coroutine and runs
  // it up to its first yield or its end, as a function returned by a run
  // does. Answers 0 or the error status, with the message in *error (not
  // traced). Refused while a call is still running on this state.
  int StartFunction(TString* error);
  // The task's timed work: resumes the coroutine; stops the task once it
  // ends or fails. Always true (the task stays in its list).
  bool Animate() override;
  // True while the script's coroutine waits inside a yield.
  bool IsSuspended() const { return suspended_; }
  // Called each time the coroutine ends or fails, after the task has
  // stopped: its owner may take it off its list then.
  void SetOnEnded(std::function<void(TScript*)> on_ended) { on_ended_ = std::move(on_ended); }
  // Offers the function on top of the stack to a coroutine that waits for
  // one. The base pops it and declines.
  virtual bool ResumeWithFunction();

  // The top value's text (empty without text) or number, popped.
  TString PopString();
  double PopNumber();
  // Globals; each leaves the stack as it found it.
  TString GetGlobalString(const TString& name);
  void SetGlobalString(const TString& name, const TString& value);
  // A new handle on the global table (the caller owns it), or null.
  TLuaTable* GetGlobalTable(const TString& name);

  // Gives a handle to the script that opened the handle's state; it is
  // deleted at that script's next RunFunction or Resume, or with the script.
  // False (the handle untouched) when no script owns the state.
  static bool Adopt(TLuaObjectWrapper* wrapper);
  int AdoptedCount() const { return static_cast<int>(adopted_.size()); }

  // The compiled chunk of a script file: the live one when there is one,
  // else compiled now and registered for reuse. Empty on failure, with the
  // error text in *error when error is given.
  static std::shared_ptr<TScriptCode> CompileFile(const TString& name, TString* error);

  // The search path copied into LUA_PATH before every text is run;
  // initially "assets/?;?;../?;../../?".
  static TString GetSearchPath();
  static void SetSearchPath(const TString& path);

  lua_State* GetState() const { return L_; }

 private:
  // A script on a coroutine of a started state: takes the thread over
  // without starting the library again.
  struct StartedThread {
    TLuaThread* thread;
  };
  explicit TScript(StartedThread started);
  void DeleteAdopted();
  // lua_resume with the suspension tracked.
  int ResumeState(int nargs);
  // Makes the function on top of the stack the script's coroutine and runs
  // it up to its first yield.
  void StartCoroutine();
  // Step 2 of RunFunction; answers whether the waiting coroutine took the
  // call, and leaves the closure to call directly otherwise.
  int HandOverToCoroutine(int nargs, bool* taken);

  lua_State* L_;
  TLuaThread* thread_ = nullptr;
  std::vector<TLuaObjectWrapper*> adopted_;
  bool suspended_ = false;
  std::function<void(TScript*)> on_ended_;
  // The stack height under the coroutine's function; the stack goes back to
  // it when the coroutine ends, which would otherwise leave its results.
  int coroutine_base_ = 0;
};
