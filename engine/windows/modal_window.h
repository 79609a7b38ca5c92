#pragma once
// TModalWindow: a window of the modal stack (the root screen, menus,
// dialogs, the game screen).
//
// It ends the bubbling of events and messages, keeps its own task list and
// clock (so its window animations pause while another modal window covers
// it), remembers which child gets the focus, tracks the opaque full-size
// descendants that hide everything below it, turns Enter and Escape into its
// default and cancel buttons, and maps hot-key names to buttons.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/foundation/clock.h"
#include "engine/foundation/task_list.h"
#include "engine/windows/window.h"

class TTask;

class TModalWindow : public TWindow {
 public:
  TModalWindow();
  ~TModalWindow() override;

  // The class identity; the class cannot be made by name, so it makes no
  // window.
  static TWindow* ClassId() { return nullptr; }
  const char* GetClassName() const override { return "TModalWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == &ClassId || TWindow::IsKindOf(class_id);
  }

  // Starts (resumes) the clock.
  bool Activate() override;
  // Fits to the children first, always.
  void PostInit(TWindowStyle* style) override;
  // Handles kCloseWindow: pops the modal stack down to the window its name
  // names (an empty name pops nothing).
  bool OnMessage(TMessage* message) override;
  // Enter and Escape: the default or cancel button, then kDefaultAction.
  bool OnChar(char character) override;
  // Hot keys.
  bool OnKeyDown(int8_t key, int modifiers) override;
  // Passes the focus on to the focus child.
  void OnFocus(TWindow* previous_focus) override;
  // Stores the button under the normalised key name; an empty button name
  // removes the key.
  virtual void SetHotKey(const TString& key_name, const TString& button_name);

  // [Tasks and clock]
  void AddTask(TTask* task) { tasks_.Add(task); }
  void ClearTasks() { tasks_.Clear(); }
  void RunTasks(int pass) { tasks_.Run(pass); }
  uint32_t MsUntilTasksReady(uint32_t longest) const { return tasks_.MsUntilReady(longest); }
  TClock* GetClock() { return &clock_; }
  // The window shows animated sprites whose playback stands, as its clock
  // does, while another modal window covers it (the game screen).
  void SetPlaysSprites(bool plays) { plays_sprites_ = plays; }
  bool PlaysSprites() const { return plays_sprites_; }

  // [Focus child]
  TWindow* GetFocusChild() const { return focus_child_; }
  // When this window has the focus now, the child (or none) takes it at once.
  void SetFocusChild(TWindow* window);

  // [Covering set]
  // Adds the window to the set of opaque full-size descendants, or removes
  // it; the window carries kWindowOpaque exactly while the set is not empty.
  void SetCoveringChild(TWindow* window, bool covers);
  // Removes the window and all its descendants from the set.
  void RemoveCoveringSubtree(const TWindow* subtree);
  bool IsCovered() const { return !covering_.empty(); }
  bool IsCoveringChild(const TWindow* window) const {
    return std::find(covering_.begin(), covering_.end(), window) != covering_.end();
  }
  // The opaque flag says what the covering set says (UpdateOpaque would
  // keep it).
  bool IsOpaqueSettled() const { return ((flags_ & kWindowOpaque) != 0) == !covering_.empty(); }

  // [Hot keys]
  // Presses the named button below this window, or traces an error.
  void PressHotKeyButton(const TString& button_name);
  // The button name stored under the key name (already normalised), or
  // empty.
  TString FindHotKey(const TString& key_name) const;

  // Every modal window forgets a destroyed window: as its focus child and in
  // its covering set (also a modal window that is not stacked).
  static void ForgetWindow(const TWindow* window);

  // A hot key fired on the last key press, so the character event of that
  // key reaches no window. The next key press clears it too: a key without
  // a character event (an alt combination) must not eat the next letter.
  static void SetHotKeyFired(bool fired);
  // Answers the flag and clears it.
  static bool TakeHotKeyFired();

 private:
  // kWindowOpaque from the covering set; the modal window below learns of it.
  void UpdateOpaque();

  TClock clock_;
  bool plays_sprites_ = false;
  TWindow* focus_child_ = nullptr;
  std::vector<TWindow*> covering_;
  std::map<TString, TString> hot_keys_;
  // Last, so that it goes first: its window animations run on clock_.
  TTaskList tasks_;
};
