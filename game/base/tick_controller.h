#pragma once
// TickController: ticks every registered TickListener once per frame of the
// game screen. At most one exists at a time; the game object holds it.
//
// Listeners may add and remove listeners (themselves included) during a
// tick: one appended is ticked in the same pass, one removed is not ticked
// again, not even later in that pass (it may be deleted right after).
//
// Main thread only.
#include <memory>
#include <vector>

#include "game/base/live_list.h"
#include "game/base/tick_listener.h"

class TickController {
 public:
  // A new controller, or an empty pointer while another one lives.
  static std::shared_ptr<TickController> Create();
  // The live controller, or null.
  static TickController* Current();

  ~TickController();
  TickController(const TickController&) = delete;
  TickController& operator=(const TickController&) = delete;

  // Appends, then reduces every run of equal neighbouring entries to one:
  // adding the listener that is already last has no effect, one present
  // elsewhere is added a second time.
  void AddListener(TickListener* listener);
  // The first entry equal to the listener leaves (none when absent).
  void RemoveListener(TickListener* listener);
  // Forgets every listener.
  void RemoveAllListeners();
  // Every listener in list order gets TickListener::Tick.
  void Tick();

  std::vector<TickListener*> GetListeners() const { return listeners_.Entries(); }
  bool IsTicking() const { return listeners_.IsWalking(); }

 private:
  TickController() = default;

  LiveList<TickListener> listeners_;
};
