/*
 * Ticks a list of listeners in order and lets one controller live at a time. Create claims the
 * file's pointer and the destructor frees it, so a new controller can be made only once the last
 * shared pointer to the old one is gone.
 */
#include "game/base/tick_controller.h"

namespace {

// Does not own the controller; the shared pointers handed out by Create decide how long it lives.
TickController* g_current_tick_controller = nullptr;

}  // namespace

std::shared_ptr<TickController> TickController::Create() {
  if (g_current_tick_controller) return nullptr;
  std::shared_ptr<TickController> controller(new TickController());
  g_current_tick_controller = controller.get();
  return controller;
}

TickController* TickController::Current() { return g_current_tick_controller; }

TickController::~TickController() {
  if (g_current_tick_controller == this) g_current_tick_controller = nullptr;
}

void TickController::AddListener(TickListener* listener) { listeners_.AppendCollapsingRuns(listener); }

void TickController::RemoveListener(TickListener* listener) { listeners_.RemoveFirst(listener); }

void TickController::RemoveAllListeners() { listeners_.Clear(); }

void TickController::Tick() {
  listeners_.Walk([](TickListener* listener) { listener->Tick(); });
}
