// Bytes decoded into a script of native events, host frames, typed text,
// clock steps and changes of what the pump's hooks answer, fed to the pump.
// Checks every event against the event table and that the pump always comes
// to rest once its input ends.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/platform/text_input.h"
#include "engine/startup/event_pump.h"
#include "engine/startup/fake_pump_hooks.h"

namespace {

// Hands out the fuzz input front to back. Reading past the end is allowed and gives zeros, so a
// script cut off in the middle of an operation still decodes, and the same input gives the same
// run.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Builds the value lowest byte first: bytes 01 02 00 00 give 513, and FF FF FF FF give -1. Bytes
  // missing at the end count as zero.
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  const uint8_t* Take(size_t* count) {
    size_t n = std::min<size_t>(Byte() % 40, size_ - at_);
    const uint8_t* start = data_ + at_;
    at_ += n;
    *count = n;
    return start;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Uses abort, not assert, so a failed check still stops the run in builds that define NDEBUG.
void Check(bool condition) {
  if (!condition) abort();
}

void CheckEvent(const TEvent& e) {
  // 16 lies inside the range of types but must not come out of the pump, so it is ruled out by
  // itself.
  Check(e.type >= kEventIdle && e.type <= kEventFullScreen && e.type != 16);
  Check(e.modifiers >= 0 && e.modifiers <= 15);
  // The script feeds in full 32-bit coordinates, so this holds only if the pump brings them into
  // the signed 16-bit range.
  Check(e.x >= -32768 && e.x <= 32767 && e.y >= -32768 && e.y <= 32767);
  switch (e.type) {
    case kEventOtherButton: Check(e.param >= kRightButtonUp && e.param <= kWheelBack); break;
    case kEventActivate:
    case kEventFullScreen: Check(e.param == 0 || e.param == 1); break;
    case kEventUnicodeChar:
      // Surrogate halves are not characters: a pair has to arrive joined as one code point, and a
      // lone half must not be reported.
      Check(e.param >= 0 && e.param <= 0x10FFFF && !(e.param >= 0xD800 && e.param <= 0xDFFF));
      Check(e.modifiers == 0);
      break;
    case kEventChar: Check(e.param >= 0 && e.param <= 0xFF); break;
    case kEventKeyDown:
    case kEventKeyUp: Check(e.param >= -128 && e.param <= 0xFFFF); break;
    case kEventIdle:
    case kEventNone:
    case kEventClose:
    case kEventQuit:
    case kEventPaint:
    case kEventDisplayChanged:
      Check(e.param == 0 && e.x == 0 && e.y == 0 && e.modifiers == 0);
      break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  // The pump keeps a reference to the source and pointers into the world. Both are declared before
  // it, so they are destroyed after it.
  TFakeNativeEventSource source;
  TFakePumpWorld world;
  TFakeHostChannel& host = world.host;
  TFakePumpDisplay& display = world.display;
  TFakePumpEngine& engine = world.engine;
  TFakePumpGameState& game_state = world.game_state;
  TFakePumpClock& clock = world.clock;
  TEventPumpOptions options;
  // The first byte picks the modes, one bit each: 19 (1 + 2 + 16) gives UTF-8 characters, an
  // embedded window and an installed host.
  uint8_t flags = in.Byte();
  options.utf8_mode = flags & 1;
  options.embedded = flags & 2;
  options.host_page = flags & 4;
  options.quit_on_host_loss = flags & 8;
  TEventPump pump(source, options);
  world.Install(pump, /*with_host=*/flags & 16, /*with_raise_requests=*/true);

  TEvent event;
  int calls = 0;
  // Each pass reads at least one byte, so the loop ends with the input; the cap on calls bounds
  // the time a long input can take.
  while (in.More() && calls < 4000) {
    const uint8_t op = in.Byte();
    // Eight operation values fall to each native event kind; the values above them are shared out
    // by the switch below.
    if (op < kNativeEventKindCount * 8) {
      TNativeEvent native;
      native.kind = static_cast<TNativeEventKind>(op % kNativeEventKindCount);
      // One byte fills four fields: 13 sets active and extended, leaves button_held off and picks
      // button 1.
      const uint8_t bits = in.Byte();
      native.active = bits & 1;
      native.button_held = bits & 2;
      native.extended = bits & 4;
      native.button = static_cast<TNativeButton>((bits >> 3) % 5);
      native.modifiers = static_cast<uint8_t>(in.Byte() & 7);
      native.virtual_key = static_cast<uint16_t>(in.Byte());
      native.x = in.Int();
      native.y = in.Int();
      native.wheel_delta = in.Int();
      // Unlike the decoded text of case 4, this may be a surrogate half or lie beyond 0x10FFFF.
      native.code_point = static_cast<uint32_t>(in.Int());
      source.Push(native);
      continue;
    }
    switch (op % 12) {
      case 0:
      case 1:
      case 2:
        pump.GetEvent(event);
        CheckEvent(event);
        ++calls;
        break;
      // Braces evaluate their items left to right, so the order in which the two numbers are read
      // is fixed.
      case 3: host.incoming.push_back(THostFrame{static_cast<uint32_t>(in.Int()), static_cast<uint32_t>(in.Int())}); break;
      case 4: {
        size_t count = 0;
        const uint8_t* bytes = in.Take(&count);
        std::vector<uint32_t> code_points;
        DecodeTextInput(reinterpret_cast<const char*>(bytes), count, code_points);
        for (uint32_t c : code_points) {
          Check(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
          TNativeEvent text;
          text.kind = TNativeEventKind::kText;
          text.code_point = c;
          source.Push(text);
        }
        break;
      }
      // Steps reach 2040 ms, enough to pass the 400 ms hover and click-activation times in one go.
      case 5: clock.now += in.Byte() * 8u; break;
      case 6: display.device_valid = !display.device_valid; break;
      case 7: display.fullscreen = !display.fullscreen; display.active = !display.active; break;
      case 8: engine.movie_playing = !engine.movie_playing; engine.mouse_blocked = in.Byte() & 1; break;
      case 9: game_state.pause_answers = in.Byte() % 8; break;
      case 10: pump.PostQuitMessage(0); host.lost = in.Byte() & 1; break;
      case 11: pump.NoteDisplayChanged(); world.raise_requests.pending = 1; display.position = {in.Int(), in.Int()}; break;
    }
  }
  // Once its input ends the pump comes to rest: two idle events in a row
  // (a lost host quits each call in the modes that live by it, and a device
  // that cannot come back keeps asking for a restore).
  display.device_valid = true;
  game_state.pause_answers = 0;
  host.lost = false;
  int idle_in_a_row = 0;
  for (int i = 0; i < 100000 && idle_in_a_row < 2; ++i) {
    pump.GetEvent(event);
    CheckEvent(event);
    // Any other event starts the count again. The loop stops at two, so the count ends at exactly
    // 2 unless the cap on calls runs out first.
    idle_in_a_row = event.type == kEventIdle ? idle_in_a_row + 1 : 0;
  }
  Check(idle_in_a_row == 2);
  return 0;
}
