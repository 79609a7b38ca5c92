#pragma once
// TWindowScript: the window manager's script. Through it scripts build
// windows from tables, wait for messages and post them, and run modal
// dialogs as coroutines.
//
// It owns the window system's 39 script functions, the table of window
// types (a factory and a script constructor function per type name), the
// build stack (whose last entry, the current window, receives the windows
// scripts create) and the hand-over of messages: a message no window handled
// and every button command reach the script through QueueMessage, either
// queued in the script tables gMessageQueue and gCommandQueue or handed
// straight to a coroutine waiting in HandleGetMessage. Its state starts with
// the built-in window library "gScreenInit" (screen_init.lua, compiled into
// the program). The library runs each command in a coroutine of its own, so
// that a failing command is reported and the dialog goes on waiting; a wait
// inside a command is handed up to the script's own coroutine (HandWaitUp).
//
// Scripts see engine messages as message userdata whose metatable
// "qmMessageMetatable" answers "type" and "name"; the collector deletes them.
//
// Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/script/script.h"
#include "engine/windows/window.h"

class TFlashHost;
class TLuaFunction;
class TMessage;
class TWindow;
class TWindowStyle;

class TWindowScript : public TScript {
 public:
  TWindowScript();
  ~TWindowScript() override;

  // What the script is doing about messages.
  enum TWaitState {
    kWaitFailed = 0,     // resuming a waiting coroutine with a message failed
    kNotWaiting = 1,
    kWaitingForMessage = 3,  // suspended inside HandleGetMessage
  };
  TWaitState GetWaitState() const { return wait_state_; }

  // [Window types]
  // Defines the script function of the type name and keeps the factory; a
  // later registration of a type replaces both. The name is pasted into
  // script text, so only identifiers that are not keywords are taken, and
  // it must not replace a script name of anything else (the window system's
  // functions, the library's, the standard libraries'): false, with a trace
  // line, otherwise.
  bool RegisterWindowType(const TString& name, TWindowFactory factory);
  TWindowFactory FindWindowType(const TString& name) const;

  // [Build stack]
  // Empties the build stack and pushes the window (none: stays empty).
  void SetRootWindow(TWindow* window);
  void PushWindow(TWindow* window);
  // Removes the last entry unless it is the only one.
  void PopWindow();
  TWindow* GetCurrentWindow() const { return build_stack_.empty() ? nullptr : build_stack_.back(); }
  int GetBuildDepth() const { return static_cast<int>(build_stack_.size()); }
  // A destroyed window leaves the build stack.
  void ForgetWindow(const TWindow* window);

  // Attaches a new window to the current window (activating it) and, when
  // that succeeds, initialises it with the style, makes it the current
  // window and sets gDialogWidth and gDialogHeight. A refused window is
  // deleted. Answers whether it was attached.
  bool InitAndAttach(TWindow* window, TWindowStyle& style);

  // [Messages]
  // Hands an unhandled message (owned; may be null) and an optional command
  // (not owned) to the script: queued while no coroutine waits; given at
  // once to a coroutine waiting in HandleGetMessage; while the script is
  // suspended elsewhere the command runs at once and the message is deleted
  // (answer false).
  bool QueueMessage(TMessage* message, const TLuaFunction* command);
  // Resumes the coroutine with the top n values; every resume ends a wait
  // in HandleGetMessage.
  int ResumeScript(int n);
  // Hands a function to a coroutine waiting in HandleGetMessage, as a bare
  // command; declines when the script waits anywhere else.
  bool ResumeWithFunction() override;
  // The task's work: a time-out resumes the waiting coroutine.
  bool Animate() override;
  // Stops and deletes the movie host, when there is one. The event pump
  // calls it before it reports a close request.
  void AbortMovie();

  // [Label translation]
  bool SetTranslateLabels(bool on);
  bool GetTranslateLabels() const { return translate_labels_; }

 private:
  // The script functions (window_script_functions.cpp).
  void RegisterFunctions();
  void PostCreate(TLuaTable* table, const TString& unused);
  TString GetLabel(const TString& name);
  void RegisterHotkey(const TString& hotkey, const TString& button_name);
  void SetLabel(const TString& name, const TString& text);
  TString TagHotKeyFunction(const TString& hotkey, const TString& label, const TString& ignored);
  void SetBitmap(const TString& name, const TString& file, float scale);
  void SetPosition(const TString& name, double x, double y);
  int SetCommand(lua_State* L);
  int StripKeyFromLabelFunction(lua_State* L);
  void SetWindowName(const TString& name);
  void FillRect(TLuaTable* rect, TLuaTable* colour);
  void DoSelectLayer(int layer);
  bool EnableWindow(const TString& name, bool on);
  bool GetButtonToggleState(const TString& name);
  void SetButtonToggleState(const TString& name, bool on);
  void PopWindowFunction();
  void RealSetFocus(const TString& name);
  void UpdateWindow();
  TString PushModal(const TString& name);
  void ClearModalChildren();
  int GetWindowDepth();
  void DoPopModal(const TString& name);
  int HandleGetMessage(lua_State* L);
  // HandleGetMessage on another coroutine than the script's own: a command
  // the library runs in a coroutine of its own. Yields the running function,
  // the argument count and the time-out, for the library to wait in its
  // place where the engine sees the wait.
  int HandWaitUp(lua_State* L, bool timed);
  int GenericCreate(lua_State* L);
  TMessage* CreateCloseMessage();
  int PostMessage(lua_State* L);
  int PostMessageToParent(lua_State* L);
  bool StartMovie(const TString& file, bool translate, bool allow_input);
  bool IsMoviePlaying();
  void StopMovie();
  bool ImageLoaded(const TString& name);
  void DestroyWindowFunction(const TString& name);
  void DoFitToChildren();

  // Posts a copy of the script message at index 1 with the target; posts
  // nothing for a value that is not a message.
  void PostScriptMessage(lua_State* L, bool to_parent);
  // Pushes a message as the script value it is for the script; a wrapper is
  // deleted after its script message was pushed.
  void PushMessage(TMessage* message);
  // Calls table.insert(queue, value on top of the stack), popping the value.
  void AppendToQueue(const char* queue);
  // The named window below the top modal window, or null.
  TWindow* FindUnderTopModal(const TString& name) const;
  // The first window of that name under the top modal or, failing that,
  // under each of its ancestors in turn.
  TWindow* FindFromTopModalUp(const TString& name) const;

  std::vector<TWindow*> build_stack_;
  std::map<TString, TWindowFactory> window_types_;
  std::unique_ptr<TFlashHost> movie_;
  TWaitState wait_state_ = kNotWaiting;
  bool translate_labels_ = false;
};
