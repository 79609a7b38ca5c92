/*
 * Turns SDL's events into TNativeEvents through a queue, because one SDL event can mean none, one
 * or several of them. Poll hands out what is queued and asks SDL for more only when the queue is
 * empty; Translate does the conversion and appends. Wait also looks at the queue first, so it does
 * not sleep while translated events are still to be fetched.
 */
#include "engine/platform/sdl_native_event_source.h"

#include <SDL.h>

#include <vector>

#include "engine/platform/sdl_key_table.h"
#include "engine/platform/text_input.h"
#include "engine/platform/virtual_keys.h"

namespace {

// The KMOD masks cover the left and the right key, so either one sets the single bit.
uint8_t ModifiersFrom(Uint16 mod) {
  uint8_t modifiers = 0;
  if (mod & KMOD_SHIFT) modifiers |= kNativeShift;
  if (mod & KMOD_CTRL) modifiers |= kNativeCtrl;
  if (mod & KMOD_ALT) modifiers |= kNativeAlt;
  return modifiers;
}

// Writes *button only when it returns true; a button beyond the five known ones gives false and
// the caller drops the event.
bool ButtonFrom(Uint8 sdl_button, TNativeButton* button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: *button = TNativeButton::kLeft; return true;
    case SDL_BUTTON_RIGHT: *button = TNativeButton::kRight; return true;
    case SDL_BUTTON_MIDDLE: *button = TNativeButton::kMiddle; return true;
    case SDL_BUTTON_X1: *button = TNativeButton::kExtra1; return true;
    case SDL_BUTTON_X2: *button = TNativeButton::kExtra2; return true;
    default: return false;
  }
}

TNativeEvent Make(TNativeEventKind kind) {
  TNativeEvent event;
  event.kind = kind;
  return event;
}

}  // namespace

// An SDL event that translates to nothing does not end the loop, so false means that SDL had no
// more events, not that one was dropped. On false, event is left as it was.
bool TSdlNativeEventSource::Poll(TNativeEvent& event) {
  SDL_Event sdl_event;
  while (pending_.empty() && SDL_PollEvent(&sdl_event)) Translate(sdl_event);
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

// The result is true after a timeout as well, so it does not say that an event came; only Poll
// tells. Even an arrival may translate to nothing. Zero milliseconds returns at once.
bool TSdlNativeEventSource::Wait(uint32_t milliseconds) {
  // With no event to fill, SDL only waits for one to arrive and leaves it.
  if (pending_.empty() && milliseconds > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
  return true;
}

void TSdlNativeEventSource::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      pending_.push_back(Make(TNativeEventKind::kClose));
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          TNativeEvent event = Make(TNativeEventKind::kActivateApp);
          event.active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          // With null pointers the call yields just the mask of buttons now down, anywhere on the
          // desktop. On focus loss it is not made and button_held is false.
          event.button_held = event.active && SDL_GetGlobalMouseState(nullptr, nullptr) != 0;
          pending_.push_back(event);
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: pending_.push_back(Make(TNativeEventKind::kMinimized)); break;
        case SDL_WINDOWEVENT_RESTORED: pending_.push_back(Make(TNativeEventKind::kRestored)); break;
        case SDL_WINDOWEVENT_EXPOSED: pending_.push_back(Make(TNativeEventKind::kExpose)); break;
        case SDL_WINDOWEVENT_CLOSE: pending_.push_back(Make(TNativeEventKind::kClose)); break;
        case SDL_WINDOWEVENT_LEAVE: pending_.push_back(Make(TNativeEventKind::kMouseLeave)); break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION: {
      TNativeEvent event = Make(TNativeEventKind::kMouseMove);
      event.x = e.motion.x;
      event.y = e.motion.y;
      // SDL's motion events carry no modifiers, so these are the ones in force at translation; key
      // events bring their own in keysym.mod.
      event.modifiers = ModifiersFrom(static_cast<Uint16>(SDL_GetModState()));
      pending_.push_back(event);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TNativeEvent event = Make(e.type == SDL_MOUSEBUTTONDOWN ? TNativeEventKind::kMouseButtonDown
                                                              : TNativeEventKind::kMouseButtonUp);
      // This break leaves the switch before the push, so an unknown button adds nothing to the
      // queue.
      if (!ButtonFrom(e.button.button, &event.button)) break;
      event.x = e.button.x;
      event.y = e.button.y;
      event.modifiers = ModifiersFrom(static_cast<Uint16>(SDL_GetModState()));
      pending_.push_back(event);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Only the vertical wheel is reported; a sideways turn means nothing
      // to the game.
      int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      // A purely sideways turn has y of 0. For a flipped wheel the sign was reversed above: y = 1
      // becomes a delta of -1.
      if (e.wheel.y == 0) break;
      TNativeEvent event = Make(TNativeEventKind::kMouseWheel);
      event.wheel_delta = delta;
      event.modifiers = ModifiersFrom(static_cast<Uint16>(SDL_GetModState()));
      pending_.push_back(event);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      TNativeEvent event = Make(e.type == SDL_KEYDOWN ? TNativeEventKind::kKeyDown : TNativeEventKind::kKeyUp);
      if (!LookUpSdlKey(e.key.keysym.sym, &event.virtual_key, &event.extended)) break;
      event.modifiers = ModifiersFrom(e.key.keysym.mod);
      // The Alt key itself is an Alt-key stroke both ways, as the engine
      // has always seen it, even though the modifier state already dropped
      // it on the release.
      if (event.virtual_key == kVkMenu) event.modifiers |= kNativeAlt;
      pending_.push_back(event);
      break;
    }
    case SDL_TEXTINPUT: {
      std::vector<uint32_t> code_points;
      DecodeTextInput(e.text.text, sizeof e.text.text, code_points);
      // Read once, so that all code points of one text event carry the same modifiers.
      uint8_t modifiers = ModifiersFrom(static_cast<Uint16>(SDL_GetModState()));
      for (uint32_t code_point : code_points) {
        TNativeEvent event = Make(TNativeEventKind::kText);
        event.code_point = code_point;
        event.modifiers = modifiers;
        pending_.push_back(event);
      }
      break;
    }
    default:
      break;
  }
}
