#pragma once
// LiveList: an ordered list of listeners (not owned) that its own listeners
// may change while it is being walked. A walk goes by index, so entries
// appended meanwhile are reached in the same walk; an entry removed
// meanwhile leaves a hole that the walk skips, so a listener removed (and
// perhaps deleted) by another one is never called again, and no later entry
// is skipped by a shift. The holes are closed when the outermost walk ends.
//
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class Listener>
class LiveList {
 public:
  void Append(Listener* listener) {
    if (listener) entries_.push_back(listener);
  }

  // Appends, then reduces every run of equal neighbours to one: adding the
  // listener that is already last changes nothing, while one present
  // elsewhere is added a second time. During a walk the reduction of the
  // rest of the list waits for the walk's end.
  void AppendCollapsingRuns(Listener* listener) {
    if (!listener) return;
    if (depth_ > 0) {
      if (LastLive() != listener) entries_.push_back(listener);
      collapse_pending_ = true;
      return;
    }
    entries_.push_back(listener);
    CollapseRuns();
  }

  // The first entry equal to the listener leaves; false when none is.
  bool RemoveFirst(Listener* listener) {
    if (!listener) return false;
    auto it = std::find(entries_.begin(), entries_.end(), listener);
    if (it == entries_.end()) return false;
    Drop(it);
    return true;
  }

  // Every entry equal to the listener leaves.
  void RemoveEvery(Listener* listener) {
    if (!listener) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (*it != listener) {
        ++it;
      } else if (depth_ > 0) {
        *it++ = nullptr;
        holes_ = true;
      } else {
        it = entries_.erase(it);
      }
    }
  }

  void Clear() {
    if (depth_ == 0) {
      entries_.clear();
      return;
    }
    std::fill(entries_.begin(), entries_.end(), nullptr);
    holes_ = true;
  }

  // Calls visit(listener) for every live entry in order until one answers
  // true; answers whether one did.
  template <class Visit>
  bool WalkUntil(Visit visit) {
    ++depth_;
    bool stopped = false;
    for (size_t i = 0; i < entries_.size() && !stopped; ++i) {
      if (Listener* listener = entries_[i]) stopped = visit(listener);
    }
    if (--depth_ == 0) Compact();
    return stopped;
  }

  // Calls visit(listener) for every live entry in order.
  template <class Visit>
  void Walk(Visit visit) {
    WalkUntil([&visit](Listener* listener) {
      visit(listener);
      return false;
    });
  }

  // The live entries, in order.
  std::vector<Listener*> Entries() const {
    std::vector<Listener*> live;
    for (Listener* listener : entries_) {
      if (listener) live.push_back(listener);
    }
    return live;
  }
  bool IsWalking() const { return depth_ > 0; }

 private:
  void Drop(typename std::vector<Listener*>::iterator it) {
    if (depth_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      entries_.erase(it);
    }
  }
  Listener* LastLive() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (*it) return *it;
    }
    return nullptr;
  }
  void CollapseRuns() { entries_.erase(std::unique(entries_.begin(), entries_.end()), entries_.end()); }
  void Compact() {
    if (holes_) std::erase(entries_, nullptr);
    if (collapse_pending_) CollapseRuns();
    holes_ = false;
    collapse_pending_ = false;
  }

  std::vector<Listener*> entries_;
  int depth_ = 0;
  bool holes_ = false;
  bool collapse_pending_ = false;
};
