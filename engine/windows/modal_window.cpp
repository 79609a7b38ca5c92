/*
 * Implements the modal window's input, focus and opacity rules. Characters and keys are resolved
 * to a button by searching the window's descendants, and the button is then pressed or its command
 * run. Focus arriving here moves on to the stored focus child. The covering set decides the opaque
 * flag, so changes to the set are followed by UpdateOpaque. A file-wide list of live modal windows
 * lets ForgetWindow clear pointers to a window from each of them.
 */
#include "engine/windows/modal_window.h"

#include <algorithm>

#include "engine/foundation/trace_log.h"
#include "engine/windows/button.h"
#include "engine/windows/hot_key_labels.h"
#include "engine/windows/message.h"
#include "engine/windows/window_spider.h"
#include "engine/windows/window_manager.h"

namespace {

bool g_hot_key_fired = false;

// The shown default and cancel buttons below a modal window, depth first,
// children front to back; a later one replaces an earlier one, and the walk
// ends once both are found.
class FindDefault : public TWindowSpider {
 public:
  bool Visit(TWindow* window) override {
    TButton* button = TButton::Cast(window);
    // A shown button is not searched for buttons inside it; a hidden one falls through and its
    // children are still walked.
    if (button && button->IsShownUpToModal()) {
      if (button->GetButtonFlags() & kButtonDefault) default_button = button;
      if (button->GetButtonFlags() & kButtonCancel) cancel_button = button;
      return !(default_button && cancel_button);
    }
    window->VisitChildren(*this, false);
    return !(default_button && cancel_button);
  }

  TButton* default_button = nullptr;
  TButton* cancel_button = nullptr;
};

// Every live modal window, in the order they were made.
std::vector<TModalWindow*>& LiveModals() {
  // Built on first use, so a modal window constructed during static initialisation still finds a
  // working list.
  static std::vector<TModalWindow*> modals;
  return modals;
}

}  // namespace

TModalWindow::TModalWindow() {
  flags_ |= kWindowModal | kWindowTakesFocus;
  LiveModals().push_back(this);
}

TModalWindow::~TModalWindow() {
  // Leaves the list first, so that ForgetWindow no longer visits a window under destruction.
  std::erase(LiveModals(), this);
  if (TWindowManager* manager = GetWindowManager()) manager->PostMessage(new TMessage(kModalClosed, GetIdString()));
}

bool TModalWindow::Activate() {
  clock_.Start();
  return true;
}

void TModalWindow::PostInit(TWindowStyle* style) {
  FitToChildren();
  TWindow::PostInit(style);
}

bool TModalWindow::OnMessage(TMessage* message) {
  if (message->type != kCloseWindow) return false;
  if (!message->name.IsEmpty()) {
    if (TWindowManager* manager = GetWindowManager()) manager->DoPopModal(message->name);
  }
  // A close message counts as handled even if its name is empty and nothing was popped, so it goes
  // no further.
  return true;
}

bool TModalWindow::OnChar(char character) {
  if (character != kKeyEnter && character != kKeyEscape) return false;
  FindDefault finder;
  VisitChildren(finder, false);
  TButton* button = character == kKeyEnter ? finder.default_button : finder.cancel_button;
  // A command that took its button out of the tree closed the dialog: no
  // default action follows.
  if (button && button->DoCommand()) return true;
  // Reached when there is no matching button or DoCommand answered false. The focus window gets
  // the default action, or this window when nothing has the focus.
  TWindowManager* manager = GetWindowManager();
  TWindow* receiver = manager && manager->GetFocus() ? manager->GetFocus() : this;
  receiver->SendMessage(new TMessage(kDefaultAction, TString()));
  return true;
}

bool TModalWindow::OnKeyDown(int8_t key, int modifiers) {
  TString name;
  // Prefixes are added in a fixed order before normalising: shift and ctrl with S give
  // "shift-ctrl-S".
  if (modifiers & kModifierShift) name += "shift-";
  if (modifiers & kModifierCtrl) name += "ctrl-";
  if (modifiers & kModifierAlt) name += "alt-";
  name += static_cast<char>(key);
  TString button = FindHotKey(NormalizeHotKeyName(name));
  // The "@" form leaves out the modifiers: alt with S first looks for the "alt-S" binding, then
  // for "@S".
  if (button.IsEmpty()) button = FindHotKey(TString("@") + static_cast<char>(key));
  if (button.IsEmpty()) return false;
  PressHotKeyButton(button);
  // The key is consumed even if the bound button was not found and only an error was traced.
  SetHotKeyFired(true);
  return true;
}

void TModalWindow::OnFocus(TWindow* previous_focus) {
  (void)previous_focus;
  // Handed on once: a focus child that is a modal window leading back here
  // (or this window itself) would otherwise pass the focus round forever.
  static bool handing_over = false;
  TWindowManager* manager = GetWindowManager();
  if (!focus_child_ || !manager || handing_over) return;
  handing_over = true;
  manager->SetFocus(focus_child_);
  handing_over = false;
}

void TModalWindow::SetHotKey(const TString& key_name, const TString& button_name) {
  // Stored in the same normalised form that OnKeyDown looks up, so differently written names for
  // one key share an entry.
  const TString key = NormalizeHotKeyName(key_name);
  if (button_name.IsEmpty()) {
    hot_keys_.erase(key);
  } else {
    hot_keys_[key] = button_name;
  }
}

TString TModalWindow::FindHotKey(const TString& key_name) const {
  auto it = hot_keys_.find(key_name);
  return it == hot_keys_.end() ? TString() : it->second;
}

void TModalWindow::PressHotKeyButton(const TString& button_name) {
  if (TButton* button = TButton::Cast(FindChild(button_name, -1))) {
    button->Press();
    return;
  }
  TraceLog("ERROR: Hot key button not found. Button:'%s'", button_name.CStr());
}

void TModalWindow::SetFocusChild(TWindow* window) {
  // Stored even when the focus is elsewhere; OnFocus hands it over when this window next gets the
  // focus.
  focus_child_ = window;
  TWindowManager* manager = GetWindowManager();
  if (manager && manager->GetFocus() == this) manager->SetFocus(window);
}

void TModalWindow::SetCoveringChild(TWindow* window, bool covers) {
  auto it = std::find(covering_.begin(), covering_.end(), window);
  // Adding a member twice or removing a stranger leaves the set alone and notes no refresh change.
  if (covers && it == covering_.end()) {
    covering_.push_back(window);
    NoteRefreshChange();
  } else if (!covers && it != covering_.end()) {
    covering_.erase(it);
    NoteRefreshChange();
  }
  UpdateOpaque();
}

void TModalWindow::RemoveCoveringSubtree(const TWindow* subtree) {
  const size_t before = covering_.size();
  // The root of the subtree is compared separately from its descendants.
  std::erase_if(covering_, [subtree](const TWindow* w) { return w == subtree || subtree->IsAncestorOf(w); });
  if (covering_.size() != before) {
    NoteRefreshChange();
    UpdateOpaque();
  }
}

void TModalWindow::UpdateOpaque() {
  // Touches only the opaque bit; the other flags pass through unchanged.
  SetFlags(covering_.empty() ? flags_ & ~uint32_t{kWindowOpaque} : flags_ | kWindowOpaque);
}

void TModalWindow::ForgetWindow(const TWindow* window) {
  std::vector<TModalWindow*>& modals = LiveModals();
  // An index, unlike an iterator, stays usable if the focus change in SetFocusChild leads to
  // another modal window joining the list.
  for (size_t i = 0; i < modals.size(); ++i) {
    TModalWindow* modal = modals[i];
    if (modal->focus_child_ == window) modal->SetFocusChild(nullptr);
    auto it = std::find(modal->covering_.begin(), modal->covering_.end(), window);
    if (it != modal->covering_.end()) {
      modal->covering_.erase(it);
      NoteRefreshChange();
      modal->UpdateOpaque();
    }
  }
}

void TModalWindow::SetHotKeyFired(bool fired) { g_hot_key_fired = fired; }

bool TModalWindow::TakeHotKeyFired() {
  const bool fired = g_hot_key_fired;
  g_hot_key_fired = false;
  return fired;
}
