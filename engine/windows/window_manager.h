#pragma once
// TWindowManager: the engine's single window manager.
//
// It owns the root window and the modal stack, takes every platform event
// from the main loop and decides which window receives it, keeps the
// mouse-tracking list and the focus window, queues and delivers messages,
// hands unhandled messages and button commands to the window script, paces
// and performs redraws, and destroys windows late, at the next event.
//
// A destroyed window is forgotten everywhere at once: focus, tracking list,
// modal stack, destruction queue and the window script's build stack here;
// modal focus children and covering sets (TModalWindow::ForgetWindow) and
// the target of every live message (TMessage::ForgetTarget) beside.
//
// Main thread only. Handlers may push and pop modal windows, destroy windows
// and post messages; the manager re-checks the top modal window after every
// delivered mouse event, resynchronises its walk over the tracking list, and
// stops a drawing pass when a modal window was popped during it.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "engine/foundation/event.h"
#include "engine/foundation/tstring.h"
#include "engine/windows/window.h"

class TPlatform;

class TLuaFunction;
class TMessage;
class TModalWindow;
class TWindowScript;

class TWindowManager {
 public:
  TWindowManager() = default;
  // Empties the tracking list, pops every modal window, deletes the windows
  // queued for destruction and the queued messages, then the window script
  // (taken out of the platform's task list first).
  virtual ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  // [Window script]
  TWindowScript* GetScript() const { return script_; }
  // Takes the script over: registers the engine's window types from above
  // (SetEngineWindowTypesRegistrar), makes the top modal window its current
  // window, binds "SetTopModalOnly" and adds it to the platform's task list
  // so that its coroutines run.
  void SetScript(TWindowScript* script);
  // Defines the script constructor function of the type (a later
  // registration of a name replaces the earlier one).
  void RegisterWindowType(const TString& name, TWindowFactory factory);
  // Run a file or a text with the window as the script's current window.
  bool RunScriptFile(TWindow* window, const TString& file);
  bool RunScriptString(TWindow* window, const TString& text);
  // Calls the global script function with one string argument, the window
  // as the current window; the text reaches the script as a value and is
  // never parsed as code. While the script waits in its coroutine the call
  // is handed to it. False when the global is no function or the call
  // failed (reported as every script error).
  bool RunScriptFunction(TWindow* window, const TString& function, const TString& argument);
  // The switch that makes text windows look their labels up in the string
  // table; answers the previous value.
  bool SetTranslateLabels(bool on);
  // Hands an unhandled message (owned) and an optional command (not owned)
  // to the window script; without one the message is deleted.
  bool PostToScript(TMessage* message, const TLuaFunction* command);

  // [Drawing switches]
  void SetTopModalOnly(bool on) { top_modal_only_ = on; }
  void Invalidate() { redraw_requested_ = true; }
  bool IsRedrawRequested() const { return redraw_requested_; }
  // Set by the movie host while a movie plays: no frame is drawn.
  void SetDrawingSuspended(bool on) { drawing_suspended_ = on; }
  bool IsDrawingSuspended() const { return drawing_suspended_; }
  // True while the application is inactive; read by the event pump.
  void SetInactive(bool on) { inactive_ = on; }
  bool IsInactive() const { return inactive_; }
  // A window held jointly with another owner, outside the modal stack; the
  // root screen draws it after clearing the frame. Released first when the
  // manager is deleted.
  void SetSharedWindow(std::shared_ptr<TWindow> window) { shared_window_ = std::move(window); }
  TWindow* GetSharedWindow() const { return shared_window_.get(); }

  // [Mouse capture and focus]
  // Puts the window at the front of the tracking list unless it is in it.
  void SetCapture(TWindow* window);
  void ReleaseCapture(TWindow* window);
  bool IsTracking(const TWindow* window) const;
  TWindow* GetFocus() const { return focus_; }
  // The window (or none) becomes the focus window and, when not null, gets
  // OnFocus with the previous one.
  void SetFocus(TWindow* window);

  // [Messages]
  // Appends to the queue, which owns the message.
  void PostMessage(TMessage* message);
  // Delivers queued messages, also those posted meanwhile, until none is
  // left.
  void ProcessMessages();
  void DispatchMessage(TMessage* message);
  int QueuedMessageCount() const { return static_cast<int>(messages_.size()); }

  // [Destruction]
  // Detaches the window when still attached and queues it for deletion at
  // the next event (once); queued messages aiming at it or below it lose
  // their target and it leaves the tracking list. A stacked modal window,
  // or a window that holds one, is popped first with everything above it,
  // and the new top modal window's clock resumes, as DoPopModal leaves it.
  void DestroyWindow(TWindow* window);
  void DestroyPendingWindows();
  // Called by every window's destructor.
  void OnWindowDestroyed(TWindow* window);

  // [Modal stack]
  TModalWindow* GetTopModal() const { return modal_stack_.empty() ? nullptr : modal_stack_.front(); }
  TModalWindow* GetRootWindow() const { return root_; }
  int GetModalDepth() const { return static_cast<int>(modal_stack_.size()); }
  // Both settle the sprites' playback clock (TModalWindow::SetPlaysSprites).
  void PushModal(TModalWindow* modal);
  void PopModal();
  // Makes the window the root and first modal window, sized to the
  // renderer's viewport; answers its activation.
  bool SetRootWindow(TModalWindow* modal);
  // Pops modal windows down to and including the one whose name or id
  // string is the name, when the top modal window or one of its ancestors
  // has it; then resumes the top modal window's clock in every case.
  void DoPopModal(const TString& name);

  // [Events and frames]
  void HandleEvent(const TEvent& event);
  // One frame, paced at 12 ms in the foreground (or embedded, or under
  // "-pq="), else 200 ms, and only when a redraw was requested.
  void Draw();
  // How long until Draw would draw, at most longest: longest when no redraw
  // is requested, 1 while drawing is suspended or the display not ready.
  uint32_t MsUntilNextFrame(uint32_t longest) const;
  // How long the idle passes may wait before the top modal window's tasks
  // want to run, at most longest (0 when one wants every pass).
  uint32_t MsUntilTasksReady(uint32_t longest) const;
  void DrawModalStack();
  // Draws the modal stack once into the back buffer, shown to nobody: what
  // a screen's first drawing makes (its pictures' upload, the renderer's
  // programs for each way it draws, and for each kind of picture alive,
  // which the screen may show only later) is made now, under a loading
  // screen, not in a frame the player sees. The next frame paints over it.
  // Nothing while a frame is being drawn or the display is not ready.
  void DrawUnseen();

 private:
  // The frame pace now: 12 ms in the foreground (or embedded, or under
  // "-pq="), else 200 ms.
  static uint32_t FrameInterval(TPlatform* platform);
  bool IsQueuedForDestruction(const TWindow* window) const;
  // Pops modal windows until none of the stack is the window or inside it;
  // then resumes the top one's clock. Nothing when none is.
  void PopModalsHeldBy(const TWindow* window);
  // The sprites' playback clock stands while a stacked window that plays
  // sprites is covered, and runs otherwise.
  void SettlePlaybackClock();
  void DispatchMouse(const TEvent& event);
  void DispatchToTracking(const TEvent& event);
  // Lets tracked windows hidden since they took the mouse go.
  void ReleaseHiddenTracking();
  // Resumes the window script's coroutine once with no values, when it
  // waits.
  void ResumeScript();

  TModalWindow* root_ = nullptr;
  // The root and the window revision that the last refresh pass left: a
  // pass over an unchanged tree would change nothing.
  const TModalWindow* refreshed_root_ = nullptr;
  uint64_t refreshed_revision_ = 0;
  bool stack_changed_while_drawing_ = false;
  uint32_t last_draw_time_ = 0;
  std::list<TModalWindow*> modal_stack_;  // the front is the top
  std::deque<TWindow*> windows_to_destroy_;
  bool drawing_suspended_ = false;
  bool inactive_ = false;
  bool top_modal_only_ = false;
  bool redraw_requested_ = true;
  bool tracking_changed_ = false;
  std::list<TWindow*> tracking_;
  TWindow* focus_ = nullptr;
  TWindowScript* script_ = nullptr;
  std::deque<TMessage*> messages_;
  std::shared_ptr<TWindow> shared_window_;
};

// The platform's window manager; null without one.
TWindowManager* GetWindowManager();

// Registers the window types that the engine's libraries above the window
// system make (the cross-promotion window), each time a window manager gets
// a script; installed once by the program before the engine starts. None
// by default.
using TEngineWindowTypesRegistrar = void (*)(TWindowManager* manager);
void SetEngineWindowTypesRegistrar(TEngineWindowTypesRegistrar registrar);
