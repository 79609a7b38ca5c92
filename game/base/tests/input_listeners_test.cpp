// The game screen's input listeners: the order each event takes, the press
// that the first listener to answer true consumes, and listeners changing
// the list while an event is delivered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/base/input_listeners.h"

namespace {

// Records what InputListeners delivers as text lines in one log shared by a test's listeners, so
// that the order across listeners can be compared as well as the content. Each callback goes
// through Note, which appends its line and then runs on_event, the hook by which a test changes
// the list in the middle of a delivery. Take empties the log, so an expectation covers just the
// events since the previous one.
class RecordingListener : public InputListener {
 public:
  RecordingListener(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  bool OnMouseMove(TPoint p) override { return Note("move", p); }
  bool OnMouseUp(TPoint p) override { return Note("up", p); }
  // Note returns false, so the answer is consumes_press alone; it is called first so that a
  // consumed press is logged too.
  bool OnMouseDown(TPoint p) override { return Note("down", p) || consumes_press; }
  void OnOtherMouseButton(TPoint p, int code) override { Note("button" + std::to_string(code), p); }
  bool OnKeyDown(int8_t key, int modifiers) override {
    return Note("key" + std::to_string(key) + "/" + std::to_string(modifiers), {});
  }
  void OnKeyUp(int8_t key) override { Note("keyup" + std::to_string(key), {}); }
  bool OnCustomMessage(const TString& message) override {
    Note(std::string("msg:") + message.CStr(), {});
    return takes_messages;
  }

  bool consumes_press = false;
  bool takes_messages = false;
  std::function<void()> on_event;

 private:
  // The line is logged before the hook runs, so a listener that changes the list still leaves its
  // own entry. A point equal to TPoint{} is left out of the text, which is why key and message
  // lines carry no position.
  bool Note(const std::string& what, TPoint p) {
    log_->push_back(name_ + " " + what + (p == TPoint{} ? "" : "@" + std::to_string(p.x) + "," + std::to_string(p.y)));
    if (on_event) on_event();
    return false;
  }
  std::string name_;
  std::vector<std::string>* log_;
};

class InputListenersTest : public ::testing::Test {
 protected:
  RecordingListener* Make(const std::string& name) {
    // The fixture owns the listeners and the list holds plain pointers; through the unique_ptr a
    // returned address stays valid when owned_ grows.
    owned_.push_back(std::make_unique<RecordingListener>(name, &log_));
    return owned_.back().get();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    // Swapping hands over the lines and resets log_ in place, since the listeners keep its
    // address.
    taken.swap(log_);
    return taken;
  }

  InputListeners listeners_;
  std::vector<std::unique_ptr<RecordingListener>> owned_;
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(InputListenersTest, EveryEventReachesTheListenersInOrder) {
  RecordingListener* a = Make("a");
  RecordingListener* b = Make("b");
  listeners_.Add(a);
  listeners_.Add(b);
  listeners_.Add(a);  // listed twice: told twice
  listeners_.MouseMove({1, 2});
  listeners_.MouseUp({3, 4});
  listeners_.OtherMouseButton({5, 6}, 7);
  listeners_.KeyDown(-127, 2);
  listeners_.KeyUp(81);
  EXPECT_EQ(Take(), (Log{"a move@1,2", "b move@1,2", "a move@1,2", "a up@3,4", "b up@3,4", "a up@3,4",
                         "a button7@5,6", "b button7@5,6", "a button7@5,6", "a key-127/2", "b key-127/2",
                         "a key-127/2", "a keyup81", "b keyup81", "a keyup81"}));
  listeners_.Remove(a);
  EXPECT_EQ(listeners_.Get(), (std::vector<InputListener*>{b})) << "every occurrence goes";
}

TEST_F(InputListenersTest, APressIsConsumedByTheFirstListenerThatTakesIt) {
  RecordingListener* a = Make("a");
  RecordingListener* b = Make("b");
  RecordingListener* c = Make("c");
  for (auto* l : {a, b, c}) listeners_.Add(l);
  EXPECT_FALSE(listeners_.MouseDown({9, 9}));
  EXPECT_EQ(Take(), (Log{"a down@9,9", "b down@9,9", "c down@9,9"}));
  // With b consuming, the delivery stops there: c logs nothing.
  b->consumes_press = true;
  EXPECT_TRUE(listeners_.MouseDown({9, 9}));
  EXPECT_EQ(Take(), (Log{"a down@9,9", "b down@9,9"}));
}

TEST_F(InputListenersTest, CustomMessagesReachEveryListener) {
  RecordingListener* a = Make("a");
  RecordingListener* b = Make("b");
  listeners_.Add(a);
  listeners_.Add(b);
  EXPECT_FALSE(listeners_.CustomMessage("OnSomething"));
  // The first listener now answers true and b still hears the message, so here the answer changes
  // the result and not the delivery.
  a->takes_messages = true;
  EXPECT_TRUE(listeners_.CustomMessage("OnSomething"));
  EXPECT_EQ(Take(), (Log{"a msg:OnSomething", "b msg:OnSomething", "a msg:OnSomething", "b msg:OnSomething"}));
}

// A listener that removes and deletes a later one (the screen deleting a
// view while it handles a key): the deleted listener is not called, and the
// rest still are; one appended meanwhile hears the same event.
TEST_F(InputListenersTest, ListenersChangedWhileAnEventIsDelivered) {
  RecordingListener* a = Make("a");
  auto doomed = std::make_unique<RecordingListener>("x", &log_);
  RecordingListener* c = Make("c");
  RecordingListener* d = Make("d");
  bool done = false;
  a->on_event = [&] {
    // Makes the change a one-time one; the mouse move further down would otherwise add d again.
    if (done) return;
    done = true;
    // Taken off the list before the delete, because reset leaves the list's plain pointer
    // dangling.
    listeners_.Remove(doomed.get());
    doomed.reset();
    listeners_.Add(d);
  };
  for (InputListener* l : {static_cast<InputListener*>(a), static_cast<InputListener*>(doomed.get()),
                           static_cast<InputListener*>(c)}) {
    listeners_.Add(l);
  }
  listeners_.KeyDown('q', 0);
  EXPECT_EQ(Take(), (Log{"a key113/0", "c key113/0", "d key113/0"}));
  // Clearing during c's turn ends the delivery: d stands after c in the list and gets no move.
  c->on_event = [&] { listeners_.Clear(); };
  listeners_.MouseMove({1, 1});
  EXPECT_EQ(Take(), (Log{"a move@1,1", "c move@1,1"}));
  EXPECT_TRUE(listeners_.Get().empty());
}

}  // namespace
