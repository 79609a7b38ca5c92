// TWindowManager.
//
// [SECTION] Construction and the window script
// [SECTION] Capture and focus
// [SECTION] Messages
// [SECTION] Destruction
// [SECTION] Modal stack
// [SECTION] Events
// [SECTION] Frames
#include "engine/windows/window_manager.h"

#include <malloc.h>
#include <algorithm>

#include "engine/foundation/config.h"
#include "engine/foundation/clock.h"
#include "engine/foundation/platform.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/foundation/trace_log.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/script_binding.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_spider.h"

namespace {

constexpr uint32_t kForegroundFrameMs = 12;
constexpr uint32_t kBackgroundFrameMs = 200;

TEngineWindowTypesRegistrar g_engine_window_types = nullptr;

bool IsDeviceValid() {
  TDxDisplayHandler* display = TDxDisplayHandler::Instance();
  return display && display->IsDeviceValid();
}

}  // namespace

TWindowManager* GetWindowManager() {
  TPlatform* platform = TPlatform::Instance();
  return platform ? platform->GetWindowManager() : nullptr;
}

void SetEngineWindowTypesRegistrar(TEngineWindowTypesRegistrar registrar) { g_engine_window_types = registrar; }

// ---------------------------------------------------------------------------
// [SECTION] Construction and the window script
// ---------------------------------------------------------------------------

TWindowManager::~TWindowManager() {
  shared_window_.reset();
  tracking_.clear();
  while (!modal_stack_.empty()) PopModal();
  DestroyPendingWindows();
  while (!messages_.empty()) {
    TMessage* message = messages_.front();
    messages_.pop_front();
    delete message;
  }
  if (script_) {
    // The platform's task list owns what it holds: the script must leave it
    // before it is deleted here.
    if (TPlatform* platform = TPlatform::Instance()) platform->RemoveTask(script_);
    delete script_;
    script_ = nullptr;
  }
}

void TWindowManager::SetScript(TWindowScript* script) {
  if (script == script_) return;
  TPlatform* platform = TPlatform::Instance();
  if (script_) {
    if (platform) platform->RemoveTask(script_);
    delete script_;
  }
  script_ = script;
  if (!script_) return;
  if (g_engine_window_types) g_engine_window_types(this);
  if (TModalWindow* top = GetTopModal()) script_->PushWindow(top);
  BindScriptFunction(script_->GetState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
  if (platform) platform->AddTask(script_);
}

void TWindowManager::RegisterWindowType(const TString& name, TWindowFactory factory) {
  if (script_) script_->RegisterWindowType(name, factory);
}

bool TWindowManager::RunScriptFile(TWindow* window, const TString& file) {
  if (!script_) return false;
  script_->PushWindow(window);
  const bool ran = script_->RunFile(file);
  script_->PopWindow();
  return ran;
}

bool TWindowManager::RunScriptString(TWindow* window, const TString& text) {
  if (!script_) return false;
  script_->PushWindow(window);
  const bool ran = script_->DoLuaString(text.CStr());
  script_->PopWindow();
  return ran;
}

bool TWindowManager::RunScriptFunction(TWindow* window, const TString& function, const TString& argument) {
  if (!script_) return false;
  lua_State* L = script_->GetState();
  if (!L) return false;
  TLuaStackGuard guard(L);
  LuaPushString(L, function);
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_isfunction(L, -1)) {
    TraceLog("ERROR: script function '%s' not found", function.CStr());
    return false;
  }
  LuaPushString(L, argument);
  // Without a window nothing is pushed, so nothing may be popped.
  if (window) script_->PushWindow(window);
  const int status = script_->RunFunction(1, 0);
  if (window) script_->PopWindow();
  return status == 0;
}

bool TWindowManager::SetTranslateLabels(bool on) { return script_ ? script_->SetTranslateLabels(on) : false; }

bool TWindowManager::PostToScript(TMessage* message, const TLuaFunction* command) {
  if (!script_) {
    delete message;
    return false;
  }
  return script_->QueueMessage(message, command);
}

void TWindowManager::ResumeScript() {
  if (script_ && script_->IsSuspended()) script_->ResumeScript(0);
}

// ---------------------------------------------------------------------------
// [SECTION] Capture and focus
// ---------------------------------------------------------------------------

void TWindowManager::SetCapture(TWindow* window) {
  if (window && !IsTracking(window)) tracking_.push_front(window);
}

void TWindowManager::ReleaseCapture(TWindow* window) {
  auto it = std::find(tracking_.begin(), tracking_.end(), window);
  if (it == tracking_.end()) return;
  tracking_.erase(it);
  tracking_changed_ = true;
}

bool TWindowManager::IsTracking(const TWindow* window) const {
  return std::find(tracking_.begin(), tracking_.end(), window) != tracking_.end();
}

void TWindowManager::SetFocus(TWindow* window) {
  TWindow* previous = focus_;
  focus_ = window;
  if (window) window->OnFocus(previous);
}

// ---------------------------------------------------------------------------
// [SECTION] Messages
// ---------------------------------------------------------------------------

void TWindowManager::PostMessage(TMessage* message) {
  if (message) messages_.push_back(message);
}

void TWindowManager::ProcessMessages() {
  while (!messages_.empty()) {
    TMessage* message = messages_.front();
    messages_.pop_front();
    DispatchMessage(message);
  }
}

void TWindowManager::DispatchMessage(TMessage* message) {
  if (message->type == kQuitNow) {
    delete message;
    if (TPlatform* platform = TPlatform::Instance()) platform->PostQuitMessage(0);
    return;
  }
  TWindow* target = message->target;
  if (!target) target = focus_ ? focus_ : GetTopModal();
  if (!target) {
    delete message;
    return;
  }
  target->SendMessage(message);
}

// ---------------------------------------------------------------------------
// [SECTION] Destruction
// ---------------------------------------------------------------------------

bool TWindowManager::IsQueuedForDestruction(const TWindow* window) const {
  return std::find(windows_to_destroy_.begin(), windows_to_destroy_.end(), window) != windows_to_destroy_.end();
}

void TWindowManager::DestroyWindow(TWindow* window) {
  if (!window || IsQueuedForDestruction(window)) return;
  // A stacked modal window, or a window holding one, leaves the stack as a
  // pop would take it, and a popped one is queued there.
  PopModalsHeldBy(window);
  if (IsQueuedForDestruction(window)) return;
  // Still attached, its parent would delete it a second time.
  if (TWindow* parent = window->GetParent()) parent->RemoveChild(window);
  windows_to_destroy_.push_back(window);
  for (TMessage* message : messages_) {
    if (message->target == window || window->IsAncestorOf(message->target)) message->target = nullptr;
  }
  ReleaseCapture(window);
}

namespace {
constexpr size_t kFreedMemoryToReturn = size_t{32} << 20;
}  // namespace

void TWindowManager::DestroyPendingWindows() {
  if (windows_to_destroy_.empty()) return;
  // A window deleted with an earlier one leaves the queue through
  // OnWindowDestroyed, so nothing is deleted twice.
  bool screen_left = false;
  while (!windows_to_destroy_.empty()) {
    TWindow* window = windows_to_destroy_.front();
    windows_to_destroy_.pop_front();
    screen_left = screen_left || window->IsKindOf(TModalWindow::ClassId);
    delete window;
  }
  Invalidate();
  // A screen that goes may leave much freed memory behind (a game's
  // pictures, sounds and scripts: hundreds of megabytes): it goes back to
  // the system instead of staying with the process. A small dialog's is
  // not worth the walk over the heap.
  if (screen_left && mallinfo2().fordblks > kFreedMemoryToReturn) malloc_trim(0);
}

void TWindowManager::OnWindowDestroyed(TWindow* window) {
  // Called from ~TWindow: a modal window is only a TWindow by now, so it is
  // compared as one. A modal window deleted while still stacked without
  // going through DestroyWindow (its owner deleted it, or a window that held
  // it) leaves the stack. Modal focus children forget it through
  // TModalWindow::ForgetWindow.
  modal_stack_.remove_if([window](const TWindow* modal) { return modal == window; });
  if (root_ == window) root_ = nullptr;
  if (focus_ == window) focus_ = nullptr;
  ReleaseCapture(window);
  auto queued = std::find(windows_to_destroy_.begin(), windows_to_destroy_.end(), window);
  if (queued != windows_to_destroy_.end()) windows_to_destroy_.erase(queued);
  if (script_) script_->ForgetWindow(window);
}

// ---------------------------------------------------------------------------
// [SECTION] Modal stack
// ---------------------------------------------------------------------------

void TWindowManager::PushModal(TModalWindow* modal) {
  if (!modal) return;
  std::list<TWindow*> left;
  left.swap(tracking_);
  for (TWindow* window : left) window->OnMouseLeave();

  TModalWindow* previous = GetTopModal();
  modal_stack_.push_front(modal);
  if (previous) {
    previous->AddChild(modal, false);
    previous->GetClock()->Pause();
  }
  SetFocus(modal);
  if (script_) script_->SetRootWindow(modal);
  modal->Activate();
  if (modal->GetWidth() == 0 && modal->GetParent()) {
    modal->SetSize(modal->GetParent()->GetWidth(), modal->GetParent()->GetHeight());
  }
  SettlePlaybackClock();
  Invalidate();
}

void TWindowManager::SettlePlaybackClock() {
  const bool covered = std::any_of(std::next(modal_stack_.begin(), modal_stack_.empty() ? 0 : 1), modal_stack_.end(),
                                   [](const TModalWindow* modal) { return modal->PlaysSprites(); });
  TClock* clock = TAnimatedSprite::PlaybackClock();
  if (covered) {
    clock->Pause();
  } else {
    clock->Start();
  }
}

void TWindowManager::PopModal() {
  TModalWindow* top = GetTopModal();
  if (!top) return;
  // Off the stack first: DestroyWindow pops what is still stacked.
  modal_stack_.pop_front();
  if (TWindow* parent = top->GetParent()) parent->RemoveChild(top);
  DestroyWindow(top);
  top->ClearTasks();
  if (top == root_) root_ = nullptr;

  if (TModalWindow* next = GetTopModal()) {
    if (script_) script_->SetRootWindow(next);
    SetFocus(next);
  } else if (script_) {
    script_->SetRootWindow(nullptr);
  }
  TModalPoppedSpider spider;
  top->VisitChildren(spider, false);
  SettlePlaybackClock();
  Invalidate();
  stack_changed_while_drawing_ = true;
}

bool TWindowManager::SetRootWindow(TModalWindow* modal) {
  if (!modal) return false;
  root_ = modal;
  refreshed_root_ = nullptr;  // a new root may sit where a destroyed one was
  PushModal(modal);
  const TRect viewport = TRenderer::Instance()->GetViewport();
  modal->SetSize(RectWidth(viewport), RectHeight(viewport));
  return modal->Activate();
}

void TWindowManager::PopModalsHeldBy(const TWindow* window) {
  auto held = [window](const TModalWindow* modal) { return modal == window || window->IsAncestorOf(modal); };
  if (std::none_of(modal_stack_.begin(), modal_stack_.end(), held)) return;
  // The stack is a chain: everything above a held window goes with it.
  while (std::any_of(modal_stack_.begin(), modal_stack_.end(), held)) PopModal();
  if (TModalWindow* top = GetTopModal()) top->GetClock()->Start();
}

void TWindowManager::DoPopModal(const TString& name) {
  auto names = [&name](const TWindow* w) { return w->GetName() == name || w->GetIdString() == name; };
  bool found = false;
  for (const TWindow* w = GetTopModal(); w && !found; w = w->GetParent()) found = names(w);
  while (found && !modal_stack_.empty()) {
    TModalWindow* popped = GetTopModal();
    const bool last = names(popped);
    PopModal();
    if (last) break;
  }
  if (TModalWindow* top = GetTopModal()) top->GetClock()->Start();
}

// ---------------------------------------------------------------------------
// [SECTION] Events
// ---------------------------------------------------------------------------

void TWindowManager::HandleEvent(const TEvent& event) {
  if (event.type == kEventNone) return;
  if (event.type == kEventClose) ResumeScript();
  DestroyPendingWindows();
  TModalWindow* top = GetTopModal();
  if (!top) {
    // A script popped the root screen: no window is left to receive the
    // event, but queued messages still count (the quit script's kQuitNow
    // above all, or the window's close button would end nothing).
    ProcessMessages();
    return;
  }

  switch (event.type) {
    case kEventIdle:
      top->RunTasks(0);
      ProcessMessages();
      Draw();
      ProcessMessages();
      break;
    case kEventPaint:
      Invalidate();
      ProcessMessages();
      Draw();
      ProcessMessages();
      break;
    case kEventLeftButtonDown:
    case kEventOtherButton:
    case kEventLeftButtonUp:
    case kEventMouseMove:
    case kEventMouseHover:
      DispatchMouse(event);
      ProcessMessages();
      break;
    case kEventMouseLeave: {
      const std::list<TWindow*> tracked = tracking_;
      for (TWindow* window : tracked) {
        if (!IsTracking(window)) continue;
        window->OnMouseLeave();
        if (GetTopModal() != top) break;
      }
      ProcessMessages();
      break;
    }
    case kEventKeyDown:
    case kEventKeyUp:
    case kEventChar:
    case kEventUnicodeChar:
      // A hot key fired on an earlier key press that had no character event
      // must not swallow the character of this one.
      if (event.type == kEventKeyDown) TModalWindow::SetHotKeyFired(false);
      (focus_ ? focus_ : top)->HandleEvent(event, false);
      ProcessMessages();
      break;
    case kEventActivate:
      break;
    default:
      ProcessMessages();
      if (TModalWindow* now_top = GetTopModal()) now_top->HandleEvent(event, false);
      break;
  }
}

void TWindowManager::DispatchMouse(const TEvent& event) {
  ReleaseHiddenTracking();
  if (!tracking_.empty()) {
    DispatchToTracking(event);
    return;
  }
  TModalWindow* top = GetTopModal();
  TPoint point{event.x, event.y};
  top->ScreenToClient(point);
  TWindow* target = top->FindWindowAt(point, -1);
  TPoint local{event.x, event.y};
  target->ScreenToClient(local);
  TEvent copy = event;
  copy.x = local.x;
  copy.y = local.y;
  if (!target->HandleEvent(copy, false) && event.type == kEventLeftButtonUp && GetSettingBool("overlaymouse")) {
    PostMessage(new TMessage(kPressAnyKey, "mouse:up"));
  }
}

// A button hidden by its own press (a cancel that ends the choice) keeps the
// mouse while the pointer stays on it: the next click there would press it
// again, unseen, instead of what is shown there now.
void TWindowManager::ReleaseHiddenTracking() {
  // Asked before every mouse event: the list is copied only when a window
  // goes (leaving may change the list).
  const auto hidden = [](const TWindow* window) { return !window->IsShownUpToModal(); };
  if (std::none_of(tracking_.begin(), tracking_.end(), hidden)) return;
  const std::list<TWindow*> tracked = tracking_;
  for (TWindow* window : tracked) {
    if (!IsTracking(window) || window->IsShownUpToModal()) continue;
    window->OnMouseLeave();
    ReleaseCapture(window);
  }
}

void TWindowManager::DispatchToTracking(const TEvent& event) {
  TModalWindow* const top = GetTopModal();
  const TPoint screen_point{event.x, event.y};
  auto it = tracking_.begin();
  while (it != tracking_.end()) {
    TWindow* window = *it;
    auto next = std::next(it);
    TWindow* next_window = next == tracking_.end() ? nullptr : *next;
    tracking_changed_ = false;
    bool deliver = true;
    if (!RectContains(window->GetScreenRect(), screen_point)) {
      window->OnMouseLeave();
      if (!IsTracking(window)) {
        if (GetTopModal() != top) return;
        deliver = false;
      }
    }
    if (deliver) {
      TPoint local = screen_point;
      window->ScreenToClient(local);
      TEvent copy = event;
      copy.x = local.x;
      copy.y = local.y;
      window->HandleEvent(copy, false);
      if (GetTopModal() != top) return;
    }
    if (tracking_changed_) {
      // The list changed under the call: go on only from a window that is
      // still tracked.
      if (!next_window) return;
      it = std::find(tracking_.begin(), tracking_.end(), next_window);
    } else {
      it = next;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Frames
// ---------------------------------------------------------------------------

uint32_t TWindowManager::FrameInterval(TPlatform* platform) {
  const bool fast = platform->IsForegroundWindow() || IsPqMode() || platform->IsEmbedded();
  return fast ? kForegroundFrameMs : kBackgroundFrameMs;
}

void TWindowManager::Draw() {
  stack_changed_while_drawing_ = false;
  TPlatform* platform = TPlatform::Instance();
  if (drawing_suspended_ || !redraw_requested_ || !platform || !platform->IsDisplayReady()) return;

  const uint32_t interval = FrameInterval(platform);
  const uint32_t now = TPlatform::GetTimer();
  // Measured as a difference, so the pacing survives the timer's wrap.
  if (now - last_draw_time_ < interval) return;
  last_draw_time_ = now;

  if (root_ && (root_ != refreshed_root_ || TWindow::GetRefreshRevision() != refreshed_revision_)) {
    TWindowClearFlags refresh(~uint32_t{kWindowRefreshed}, true);
    refresh.Visit(root_);
    refreshed_root_ = root_;
    refreshed_revision_ = TWindow::GetRefreshRevision();
  }
  TModalWindow* top = GetTopModal();
  if (!top) return;
  if (platform->IsDisplayReady()) {
    platform->GetTaskList()->Run(1);
    if (TModalWindow* now_top = GetTopModal()) now_top->RunTasks(1);
  }
  TRenderer* renderer = TRenderer::Instance();
  if (!renderer->BeginDraw(false)) return;
  redraw_requested_ = false;
  DrawModalStack();
  renderer->EndDraw(true);
}

void TWindowManager::DrawUnseen() {
  TPlatform* platform = TPlatform::Instance();
  TRenderer* renderer = TRenderer::Existing();
  if (drawing_suspended_ || !platform || !platform->IsDisplayReady() || !renderer || renderer->IsDrawing()) return;
  if (!GetTopModal() || !renderer->BeginDraw(false)) return;
  // Beneath the frame: what a picture alive now but not yet shown needs.
  TTexture::DrawOneOfEachKind();
  DrawModalStack();
  renderer->EndDraw(false);
  renderer->FinishDrawing();
}

uint32_t TWindowManager::MsUntilNextFrame(uint32_t longest) const {
  TPlatform* platform = TPlatform::Instance();
  if (drawing_suspended_ || !platform || !platform->IsDisplayReady()) return std::min<uint32_t>(longest, 1);
  if (!redraw_requested_) return longest;
  const uint32_t since = TPlatform::GetTimer() - last_draw_time_;
  const uint32_t interval = FrameInterval(platform);
  return since >= interval ? 0 : std::min(longest, interval - since);
}

uint32_t TWindowManager::MsUntilTasksReady(uint32_t longest) const {
  const TModalWindow* top = GetTopModal();
  return top ? top->MsUntilTasksReady(longest) : longest;
}

void TWindowManager::DrawModalStack() {
  if (stack_changed_while_drawing_ || modal_stack_.empty() || !IsDeviceValid()) return;
  if (top_modal_only_) {
    GetTopModal()->DrawWindow();
    return;
  }
  // From the highest opaque full-screen modal window up; the windows below
  // it are hidden.
  std::vector<TModalWindow*> to_draw;
  for (TModalWindow* modal : modal_stack_) {
    to_draw.push_back(modal);
    if ((modal->GetFlags() & kWindowOpaque) && root_ && modal->GetWidth() == root_->GetWidth() &&
        modal->GetHeight() == root_->GetHeight()) {
      break;
    }
  }
  for (auto it = to_draw.rbegin(); it != to_draw.rend(); ++it) {
    if (!IsDeviceValid()) return;
    (*it)->DrawWindow();
    if (stack_changed_while_drawing_) return;
  }
}
