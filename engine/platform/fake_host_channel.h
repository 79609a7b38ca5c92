#pragma once
// An in-memory host for the host bridge: frames queued by the test arrive
// one per read; frames the game sends are kept; Lose() is the host going away.
#include <deque>
#include <vector>

#include "engine/platform/host_bridge.h"

class TFakeHostChannel : public THostChannel {
 public:
  bool ReadFrame(THostFrame& frame) override {
    if (lost || incoming.empty()) return false;
    frame = incoming.front();
    incoming.pop_front();
    return true;
  }
  bool SendFrame(const THostFrame& frame) override {
    if (lost) return false;
    sent.push_back(frame);
    return true;
  }
  bool IsLost() override { return lost; }

  std::deque<THostFrame> incoming;
  std::vector<THostFrame> sent;
  bool lost = false;
};
