#pragma once
// What the board's picking tells of the districts and spaces under the
// mouse: a district by id (0..21), a space by board position (0..39). Each
// handler does nothing by default and answers false; only the answers of
// the clicks mean something to the board (true: the click was used).
//
// A listener remembers every selector it joined and leaves them all when it
// is destroyed, so a presenter deleted while still registered is never
// called afterwards. A copy joins nothing.
#include <algorithm>
#include <vector>

class SelectorListenerBase;

// What a listener joins: the selector forgets the listener when told.
class SelectorMembership {
 public:
  virtual void ForgetListener(SelectorListenerBase* listener) = 0;

 protected:
  ~SelectorMembership() = default;
};

class SelectorListenerBase {
 public:
  SelectorListenerBase() = default;
  SelectorListenerBase(const SelectorListenerBase&) {}
  SelectorListenerBase& operator=(const SelectorListenerBase&) { return *this; }
  virtual ~SelectorListenerBase() {
    const std::vector<SelectorMembership*> joined = joined_;
    for (SelectorMembership* selector : joined) selector->ForgetListener(this);
  }

  // Kept by the selectors: one entry per time the listener was added.
  void NoteJoined(SelectorMembership* selector) { joined_.push_back(selector); }
  void NoteLeft(SelectorMembership* selector) { std::erase(joined_, selector); }

 private:
  std::vector<SelectorMembership*> joined_;
};

class DistrictSelectorListener : public SelectorListenerBase {
 public:
  virtual bool OnDistrictClicked(int district_id) {
    (void)district_id;
    return false;
  }
  virtual bool OnDistrictHovered(int district_id) {
    (void)district_id;
    return false;
  }
  virtual bool OnDistrictLeft(int district_id) {
    (void)district_id;
    return false;
  }
};

class SpaceSelectorListener : public SelectorListenerBase {
 public:
  virtual bool OnSpaceClicked(int position) {
    (void)position;
    return false;
  }
  virtual bool OnSpaceEntered(int position) {
    (void)position;
    return false;
  }
  virtual bool OnSpaceLeft(int position) {
    (void)position;
    return false;
  }
};
