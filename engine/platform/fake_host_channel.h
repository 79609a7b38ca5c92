#pragma once
// An in-memory host for the host bridge: frames queued by the test arrive
// one per read; frames the game sends or posts are kept, in order, and each
// post's frames also as one group; `lost` is the host having gone.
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
  THostPost PostFrames(const THostFrame* frames, size_t count) override {
    if (lost) return THostPost::kHostGone;
    sent.insert(sent.end(), frames, frames + count);
    posts.emplace_back(frames, frames + count);
    return THostPost::kPosted;
  }
  void FlushPostedFrames() override { ++flushes; }
  bool IsLost() override { return lost; }

  std::deque<THostFrame> incoming;
  std::vector<THostFrame> sent;
  std::vector<std::vector<THostFrame>> posts;
  int flushes = 0;
  bool lost = false;
};
