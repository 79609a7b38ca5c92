#pragma once
// TickListener: what moves by itself once per frame of the game screen
// (animations, views). It takes no time argument: a listener reads the
// frame's elapsed time from the game clock (KVTimeContext) itself.

class TickListener {
 public:
  virtual ~TickListener() = default;
  virtual void Tick() {}
};
