/*
 * Turns native window events, host frames, timers and posted quits into one TEvent per GetEvent
 * call. GetEvent first delivers state changes kept as pending flags, then takes one message
 * through TakeMessage, gives it to Translate, which may queue a character, and to Dispatch, which
 * updates the display and the flags, and last has ToEvent build the result. With nothing to take,
 * Idle runs sound and tasks and waits. Flags raised while a message is handled therefore surface
 * on a later call. Hooks can be null, in which case shared default objects answer for some of
 * them.
 */
#include "engine/startup/event_pump.h"

#include <algorithm>

#include "engine/platform/virtual_keys.h"
#include "engine/startup/translate_virtual_key.h"

namespace {

// Shared by pumps whose hooks are null, so callers of Display, Engine, GameState and Clock need no
// null test. The host, window and raise hooks have no such default and are tested where used.
TPumpDisplay g_no_display;
TPumpEngine g_no_engine;
TPumpGameState g_no_game_state;
TPumpClock g_system_clock;

void Fill(TEvent& event, int32_t type, int32_t param = 0, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0) {
  event.type = type;
  event.param = param;
  event.x = x;
  event.y = y;
  event.modifiers = modifiers;
}

// Positions travel as 16-bit values, as they always have.
void FillAt(TEvent& event, int32_t type, int32_t param, TMousePosition at, int32_t modifiers) {
  // A position outside 16 bits wraps: 70000 becomes 4464.
  Fill(event, type, param, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), modifiers);
}

// Unsigned subtraction stays right when the clock wraps: since 0xFFFFFFF0 and now 0x10 give 32.
bool Elapsed(uint32_t now, uint32_t since, uint32_t span) { return now - since >= span; }

// Window positions can be anything a window system reports; the distance is
// taken in 64 bits so that it cannot overflow.
bool WithinSlop(int32_t a, int32_t b) {
  const int64_t d = static_cast<int64_t>(a) - b;
  return d >= -TEventPump::kHoverSlop && d <= TEventPump::kHoverSlop;
}

int32_t MouseModifiers(uint8_t native) {
  return ((native & kNativeShift) ? kModifierShift : 0) | ((native & kNativeCtrl) ? kModifierCtrl : 0);
}

int32_t KeyModifiers(const TNativeEvent& native) {
  return MouseModifiers(native.modifiers) | (native.extended ? kModifierExtended : 0);
}

bool IsRightButton(const TNativeEvent& native) {
  return (native.kind == TNativeEventKind::kMouseButtonDown || native.kind == TNativeEventKind::kMouseButtonUp) &&
         native.button == TNativeButton::kRight;
}

}  // namespace

uint32_t SynthesizedCharacter(uint16_t virtual_key, uint8_t native_modifiers) {
  if (native_modifiers & kNativeAlt) return 0;
  if (native_modifiers & kNativeCtrl) {
    // Ctrl+A to Ctrl+Z give 1 to 26: for C, 2 + 1 = 3.
    return virtual_key >= kVkA && virtual_key <= kVkZ ? virtual_key - kVkA + 1 : 0;
  }
  switch (virtual_key) {
    case kVkBack: return 8;
    case kVkTab: return 9;
    case kVkReturn: return 13;
    case kVkEscape: return 27;
    default: return 0;
  }
}

TEventPump::TEventPump(TNativeEventSource& source, const TEventPumpOptions& options)
    : source_(source), options_(options) {}

TPumpDisplay& TEventPump::Display() { return hooks_.display ? *hooks_.display : g_no_display; }
TPumpEngine& TEventPump::Engine() { return hooks_.engine ? *hooks_.engine : g_no_engine; }
TPumpGameState& TEventPump::GameState() { return hooks_.game_state ? *hooks_.game_state : g_no_game_state; }
TPumpClock& TEventPump::Clock() { return hooks_.clock ? *hooks_.clock : g_system_clock; }

// Only leaves a mark. The quit is delivered by TakeMessage once nothing else is waiting, or by
// GetEvent ahead of the queue when the display device is not valid.
void TEventPump::PostQuitMessage(int /*code*/) { quit_posted_ = true; }

void TEventPump::NoteMouseActivate() {
  click_activated_ = true;
  click_activation_time_ = Clock().Now();
}

void TEventPump::GetEvent(TEvent& event) {
  Fill(event, kEventNone);
  RefreshCursorIfDue();
  FlushHostCommands();

  // A host that is gone ends the game in the modes that live by it.
  if (options_.quit_on_host_loss && hooks_.host && hooks_.host->IsLost()) {
    Fill(event, kEventQuit);
    return;
  }

  // The first call tells a host that the game has loaded.
  if (!first_call_done_) {
    first_call_done_ = true;
    GameState().SetStateInt("loadbroadcast", 0);
    Clock().Sleep(kFirstCallSleepMs);
    GameState().SetStateInt("sessionready", 0);
  }

  // A handler that holds the game paused keeps the pump here, still serving
  // the window, until it lets go or the game is told to quit. A host may
  // never let go: a quit signal goes back to the main loop, which takes it
  // and posts the quit this loop ends on.
  while (GameState().QueryPause()) {
    if (Engine().QuitSignalWaiting()) return;
    Clock().Sleep(1);
    RefreshCursorIfDue();
    // The command that paused the game may still be on its way; the host
    // cannot resume a game whose command it has not read.
    FlushHostCommands();
    Message message;
    if (!TakeMessage(message)) continue;
    if (message.kind == Message::kQuit) {
      Fill(event, kEventQuit);
      return;
    }
    // ToEvent is not called here, so input that arrives during the pause never becomes an event;
    // only the effects of Translate and Dispatch remain, such as a paint request.
    Translate(message);
    Dispatch(message);
  }

  // Each pending flag is cleared and returned alone, so several changes take as many calls, in the
  // order tested here.
  if (activation_pending_) {
    activation_pending_ = false;
    if (!window_active_) Display().WindowDeactivated();
    Fill(event, kEventActivate, window_active_ ? 1 : 0);
    return;
  }
  const bool device_valid = Display().IsDeviceValid();
  // Without a valid device the quit overtakes queued messages; otherwise the restore below could
  // keep returning on each call and the quit would not be reached.
  if (!device_valid && quit_posted_) {
    quit_posted_ = false;
    Fill(event, kEventQuit);
    return;
  }
  if (!minimized_ && window_active_ && !device_valid) {
    Display().Restore();
    return;
  }
  if (display_changed_) {
    display_changed_ = false;
    Fill(event, kEventDisplayChanged);
    return;
  }
  if (paint_pending_) {
    paint_pending_ = false;
    Fill(event, kEventPaint);
    // The check above has dealt with the active window; this one restores the device of an
    // inactive, unminimized window when it has to paint.
    if (!Display().IsDeviceValid() && !minimized_) Display().Restore();
    return;
  }
  if (app_activation_pending_) {
    app_activation_pending_ = false;
    Fill(event, kEventActivate, app_active_ ? 1 : 0);
    return;
  }
  if (close_requested_) {
    close_requested_ = false;
    Engine().AbortMovie();
    Fill(event, kEventClose);
    return;
  }
  if (leave_pending_) {
    leave_pending_ = false;
    FillAt(event, kEventMouseLeave, 0, Display().GetMousePosition(), 0);
    return;
  }

  Message message;
  if (TakeMessage(message)) {
    // Embedded, right-button messages never reach the window procedure, so
    // the host shows no menu of its own.
    if (!(options_.embedded && message.kind == Message::kNative && IsRightButton(message.native))) {
      Translate(message);
      Dispatch(message);
    }
    ToEvent(message, event);
    return;
  }
  Idle(event);
}

void TEventPump::FlushHostCommands() {
  if (hooks_.host) hooks_.host->FlushPostedFrames();
}

void TEventPump::Idle(TEvent& event) {
  if (Display().IsFullscreen() && window_active_ && !activation_pending_) {
    // This needs an active window with minimized_ still set, as after kRestored arrives while the
    // application is inactive.
    if (minimized_) {
      Clock().Sleep(50);
    } else if (hooks_.window) {
      hooks_.window->BringToFront();
    }
  }
  const uint32_t now = Clock().Now();
  if (hooks_.raise_requests && static_cast<int32_t>(now - raise_due_) >= 0) {
    raise_due_ = now + kRaiseCheckMs;
    if (hooks_.raise_requests->TakeRaiseRequest() && hooks_.window) hooks_.window->Raise();
  }
  Engine().UpdateSound();
  Engine().RunPlatformTasks(0);
  Fill(event, kEventIdle);
  WaitIdle(now);
}

void TEventPump::WaitIdle(uint32_t now) {
  // A host's frames come through its channel, not the window's events.
  if (hooks_.host) {
    Clock().Sleep(kIdleWaitMs);
    return;
  }
  // Until the next frame, a task, the cursor's redraw, a hover or the raise
  // check is due, or input comes; a source that cannot wait sleeps the old
  // millisecond.
  uint32_t longest = kLongestIdleWaitMs;
  auto until = [&](uint32_t due) {
    // A due time 5 ms past gives -5 and counts as 0, no wait; one 20 ms ahead limits the wait to
    // at most 20.
    const auto left = static_cast<int32_t>(due - now);
    longest = std::min(longest, static_cast<uint32_t>(std::max(left, 0)));
  };
  if (cursor_due_set_) until(cursor_due_);
  if (hover_armed_) until(hover_since_ + kHoverMs);
  if (hooks_.raise_requests) until(raise_due_);
  if (!source_.Wait(Engine().IdleWaitMs(longest))) Clock().Sleep(kIdleWaitMs);
}

// Gives the next message, or false when there is none. Sources are tried in a fixed order: queued
// messages, native events, host frames, a due hover, and the posted quit last, so that a quit does
// not cut off input that is already waiting.
bool TEventPump::TakeMessage(Message& message) {
  for (;;) {
    if (!posted_.empty()) {
      // Queued messages come first so that a character follows its own key press before the next
      // native event.
      message = posted_.front();
      posted_.pop_front();
      return true;
    }
    TNativeEvent native;
    if (!source_.Poll(native)) break;
    switch (native.kind) {
      case TNativeEventKind::kActivateApp:
      case TNativeEventKind::kMinimized:
      case TNativeEventKind::kRestored:
      case TNativeEventKind::kClose:
        // These set flags and yield no message; the loop goes on to the next native event, and
        // GetEvent reports the change on a later call.
        HandleWindowEvent(native);
        continue;
      default:
        message = Message();
        message.native = native;
        return true;
    }
  }
  if (hooks_.host) {
    THostFrame frame;
    // Read before the loss check, so frames still in the channel are delivered first.
    if (hooks_.host->ReadFrame(frame)) {
      message = Message();
      message.kind = Message::kHostFrame;
      message.frame = frame;
      return true;
    }
    // A host that has gone takes the game's window with it.
    if (!host_loss_noted_ && hooks_.host->IsLost()) {
      // Noted once, so a lost host posts a single quit.
      host_loss_noted_ = true;
      quit_posted_ = true;
    }
  }
  if (hover_armed_ && Elapsed(Clock().Now(), hover_since_, kHoverMs)) {
    // Fires once; the next mouse move arms it again.
    hover_armed_ = false;
    message = Message();
    message.kind = Message::kHover;
    return true;
  }
  if (quit_posted_) {
    quit_posted_ = false;
    message = Message();
    message.kind = Message::kQuit;
    return true;
  }
  return false;
}

void TEventPump::HandleWindowEvent(const TNativeEvent& native) {
  switch (native.kind) {
    case TNativeEventKind::kActivateApp:
      // A button held at activation means the click itself brought the window forward; its press
      // and release are then swallowed for a while by SwallowedByClickActivation. Embedded, the
      // click goes through.
      if (native.active && native.button_held && !options_.embedded) NoteMouseActivate();
      SetApplicationActive(native.active);
      // The window system takes the capture with the focus.
      if (!native.active && captured_) {
        captured_ = false;
        if (hooks_.window) hooks_.window->CaptureMouse(false);
        Message changed;
        changed.kind = Message::kCaptureChanged;
        // Through ToEvent this becomes a kEventMouseLeave for the game.
        posted_.push_back(changed);
      }
      break;
    case TNativeEventKind::kMinimized:
      SetWindowActive(false);
      break;
    case TNativeEventKind::kRestored:
      SetWindowActive(true);
      break;
    case TNativeEventKind::kClose:
      close_requested_ = true;
      break;
    default:
      break;
  }
}

void TEventPump::SetWindowActive(bool active) {
  if (active == window_active_) return;
  Engine().PauseSound(active);
  window_active_ = active;
  // Two changes before the pump looks cancel out.
  activation_pending_ = !activation_pending_;
}

void TEventPump::SetApplicationActive(bool active) {
  if (active == app_active_) return;
  // Window and application keep separate flags, so one switch of application can give two
  // kEventActivate events.
  SetWindowActive(active);
  app_active_ = active;
  app_activation_pending_ = true;
  // Repeated because SetWindowActive returns early, without touching the sound, when the window
  // was already in that state, as after kMinimized.
  Engine().PauseSound(active);
  if (active) {
    minimized_ = false;
  } else if (Display().IsFullscreen()) {
    // Set for a full-screen game only. It holds back Display().Restore until the application is
    // active again.
    minimized_ = true;
  }
}

void TEventPump::Translate(const Message& message) {
  if (message.kind != Message::kNative || message.native.kind != TNativeEventKind::kKeyDown) return;
  const uint32_t character = SynthesizedCharacter(message.native.virtual_key, message.native.modifiers);
  if (character == 0) return;
  Message typed;
  typed.kind = Message::kCharacter;
  typed.character = character;
  typed.modifiers = message.native.modifiers;
  typed.extended = message.native.extended;
  // Return thus gives a key-down event now and character 13 on a later call.
  posted_.push_back(typed);
}

void TEventPump::Dispatch(const Message& message) {
  if (message.kind == Message::kHostFrame) {
    // The first word goes to the game-state board, and ToEvent then returns an empty event, so the
    // game reads the command there.
    GameState().SetStateInt("windowmessage", static_cast<int32_t>(message.frame.word0));
    return;
  }
  if (message.kind != Message::kNative) return;
  const TNativeEvent& native = message.native;
  switch (native.kind) {
    case TNativeEventKind::kExpose:
      Engine().Invalidate();
      // ToEvent already answers this message with a paint event; the flag adds one on a later
      // call, and that is the only one when the message came during a pause.
      paint_pending_ = true;
      break;
    case TNativeEventKind::kMouseMove:
      Display().MouseMoved(native.x, native.y);
      break;
    case TNativeEventKind::kMouseLeave:
      // Only a pointer the window has seen move can leave it.
      if (!leave_armed_) break;
      Display().MouseLeft();
      hover_armed_ = false;
      leave_armed_ = false;
      leave_pending_ = true;
      break;
    default:
      break;
  }
}

void TEventPump::ToEvent(const Message& message, TEvent& event) {
  switch (message.kind) {
    case Message::kQuit:
      Fill(event, kEventQuit);
      return;
    case Message::kHover:
      FillAt(event, kEventMouseHover, 0, Display().GetMousePosition(), 0);
      return;
    case Message::kCaptureChanged:
      Fill(event, kEventMouseLeave);
      return;
    case Message::kCharacter:
      CharacterEvent(message.character, message.modifiers, message.extended, event);
      return;
    case Message::kHostFrame:
      Fill(event, kEventNone);
      return;
    case Message::kNative:
      break;
  }
  const TNativeEvent& native = message.native;
  switch (native.kind) {
    case TNativeEventKind::kExpose:
      hover_armed_ = false;
      Fill(event, kEventPaint);
      return;
    case TNativeEventKind::kKeyDown:
      KeyDownEvent(native, event);
      return;
    case TNativeEventKind::kKeyUp:
      // A release with Alt down is a system key the game never sees.
      if (native.modifiers & kNativeAlt) {
        Fill(event, kEventNone);
      } else {
        Fill(event, kEventKeyUp, TranslateVirtualKey(native.virtual_key), 0, 0, KeyModifiers(native));
      }
      return;
    case TNativeEventKind::kText:
      CharacterEvent(native.code_point, native.modifiers, false, event);
      return;
    case TNativeEventKind::kMouseButtonDown:
    case TNativeEventKind::kMouseWheel:
      ButtonDownEvent(native, event);
      return;
    case TNativeEventKind::kMouseButtonUp:
      ButtonUpEvent(native, event);
      return;
    case TNativeEventKind::kMouseMove: {
      const uint32_t now = Clock().Now();
      // The hover time restarts only when the pointer strays more than kHoverSlop from where it
      // was armed, so a trembling hand still hovers. The distance is measured from that anchor,
      // not from the last move, so slow drift also restarts it.
      if (!hover_armed_ || !WithinSlop(native.x, hover_x_) || !WithinSlop(native.y, hover_y_)) {
        hover_armed_ = true;
        hover_x_ = native.x;
        hover_y_ = native.y;
        hover_since_ = now;
      }
      leave_armed_ = true;
      FillAt(event, kEventMouseMove, 0, Display().GetMousePosition(), 0);
      return;
    }
    default:
      Fill(event, kEventNone);
      return;
  }
}

void TEventPump::KeyDownEvent(const TNativeEvent& native, TEvent& event) {
  const int32_t modifiers = KeyModifiers(native);
  if (!(native.modifiers & kNativeAlt)) {
    // Only Shift+Insert reaches the game.
    if (native.virtual_key == kVkInsert && (modifiers & ~kModifierExtended) != kModifierShift) {
      Fill(event, kEventNone);
    } else {
      Fill(event, kEventKeyDown, TranslateVirtualKey(native.virtual_key), 0, 0, modifiers);
    }
    return;
  }
  if (native.virtual_key == kVkReturn) {
    if (options_.embedded && !options_.host_page) {
      Fill(event, kEventNone);
      return;
    }
    if (options_.host_page) {
      Engine().SetPlatformFullScreen(!Engine().IsPlatformFullScreen());
    } else {
      Display().SetFullscreen(!Display().IsFullscreen());
    }
    Fill(event, kEventFullScreen, Display().IsFullscreen() ? 1 : 0);
    return;
  }
  if (native.virtual_key == kVkF1) {
    Engine().ToggleRendererStatistics();
    Fill(event, kEventNone);
    return;
  }
  // Alt combinations keep the raw virtual key, unlike the translated code sent without Alt, and
  // carry kModifierAlt.
  Fill(event, kEventKeyDown, native.virtual_key, 0, 0, modifiers | kModifierAlt);
}

void TEventPump::CharacterEvent(uint32_t character, uint8_t native_modifiers, bool extended, TEvent& event) {
  if (!options_.utf8_mode) {
    // Outside UTF-8 mode a character above 0xFF has no code and is dropped.
    if (character > 0xFF) {
      Fill(event, kEventNone);
    } else {
      Fill(event, kEventChar, static_cast<int32_t>(character), 0, 0,
           MouseModifiers(native_modifiers) | (extended ? kModifierExtended : 0));
    }
    return;
  }
  // Surrogates arrive one unit at a time from windows that speak UTF-16:
  // a high one waits for its low partner.
  if (character >= 0xD800 && character <= 0xDBFF) {
    // Nothing is sent yet; a second high unit simply replaces the first.
    high_surrogate_ = character;
    Fill(event, kEventNone);
    return;
  }
  if (character >= 0xDC00 && character <= 0xDFFF) {
    if (high_surrogate_ == 0) {
      Fill(event, kEventNone);
      return;
    }
    // 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    character = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (character - 0xDC00);
    high_surrogate_ = 0;
  }
  if (character > 0x10FFFF) {
    Fill(event, kEventNone);
    return;
  }
  Fill(event, kEventUnicodeChar, static_cast<int32_t>(character));
}

// Tells whether a button event belongs to the click that activated the window and so should not
// reach the game. The press leaves the flag up, so that its release is tested too; the release
// clears it. While a movie plays nothing is swallowed and the flag stays.
bool TEventPump::SwallowedByClickActivation(bool release) {
  if (!click_activated_ || Engine().IsMoviePlaying()) return false;
  const bool recent = !Elapsed(Clock().Now(), click_activation_time_, kClickActivationMs);
  if (release) click_activated_ = false;
  return recent;
}

void TEventPump::ButtonDownEvent(const TNativeEvent& native, TEvent& event) {
  if (SwallowedByClickActivation(false) || Engine().IsMouseBlocked()) {
    Fill(event, kEventNone);
    return;
  }
  const TMousePosition at = Display().GetMousePosition();
  const int32_t modifiers = MouseModifiers(native.modifiers);
  // The wheel has no release, so it leaves before the capture is taken; a delta of 0 counts as
  // back.
  if (native.kind == TNativeEventKind::kMouseWheel) {
    FillAt(event, kEventOtherButton, native.wheel_delta > 0 ? kWheelForward : kWheelBack, at, modifiers);
    return;
  }
  if (hooks_.window) {
    if (options_.embedded) hooks_.window->TakeFocus();
    hooks_.window->CaptureMouse(true);
  }
  captured_ = true;
  switch (native.button) {
    case TNativeButton::kLeft: FillAt(event, kEventLeftButtonDown, 0, at, modifiers); return;
    case TNativeButton::kRight: FillAt(event, kEventOtherButton, kRightButtonDown, at, modifiers); return;
    case TNativeButton::kMiddle: FillAt(event, kEventOtherButton, kMiddleButtonDown, at, modifiers); return;
    case TNativeButton::kExtra1: FillAt(event, kEventOtherButton, kExtraButton1Down, at, 0); return;
    case TNativeButton::kExtra2: FillAt(event, kEventOtherButton, kExtraButton2Down, at, 0); return;
  }
  Fill(event, kEventNone);
}

void TEventPump::ReleaseMouseCapture() {
  if (hooks_.window) hooks_.window->CaptureMouse(false);
  captured_ = false;
}

void TEventPump::ButtonUpEvent(const TNativeEvent& native, TEvent& event) {
  const bool extra = native.button == TNativeButton::kExtra1 || native.button == TNativeButton::kExtra2;
  if (extra) {
    // Extra buttons report no release, but the capture their press took
    // must not outlive them.
    if (captured_ && hooks_.window) hooks_.window->CaptureMouse(false);
    captured_ = false;
    Fill(event, kEventNone);
    return;
  }
  if (SwallowedByClickActivation(true) || Engine().IsMouseBlocked()) {
    Fill(event, kEventNone);
    return;
  }
  if (hooks_.window) hooks_.window->CaptureMouse(false);
  captured_ = false;
  const TMousePosition at = Display().GetMousePosition();
  switch (native.button) {
    case TNativeButton::kLeft: FillAt(event, kEventLeftButtonUp, 0, at, 0); return;
    case TNativeButton::kRight: FillAt(event, kEventOtherButton, kRightButtonUp, at, 0); return;
    case TNativeButton::kMiddle: FillAt(event, kEventOtherButton, kMiddleButtonUp, at, 0); return;
    default: break;
  }
  Fill(event, kEventNone);
}

// Updates the mouse from inside the pump, also during a pause, at an interval that follows the
// pointer: kCursorFastMs after a movement, kCursorSlowMs when it rests or cannot be found.
void TEventPump::RefreshCursorIfDue() {
  const uint32_t now = Clock().Now();
  // Before the first call no due time exists, so the cursor is due at once.
  if (cursor_due_set_ && static_cast<int32_t>(now - cursor_due_) < 0) return;
  bool moving = false;
  if (Display().IsActive() && Engine().HasWindowManager() && !Engine().IsMoviePlaying()) {
    const bool found = Display().UpdateMouse(-1, -1) != -1;
    const TMousePosition at = Display().GetMousePosition();
    moving = found && (!cursor_seen_ || at.x != cursor_seen_at_.x || at.y != cursor_seen_at_.y);
    cursor_seen_ = found;
    cursor_seen_at_ = at;
  }
  // Reckoned from now, not from the missed due time, so a long stall causes no burst of catching
  // up.
  cursor_due_ = now + (moving ? kCursorFastMs : kCursorSlowMs);
  cursor_due_set_ = true;
}
