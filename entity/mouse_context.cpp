/*
 * Keeps a list of entities and passes mouse presses, moves and releases to them in the order they
 * were added. The three event methods share one delivery loop that walks a copy of the list. A
 * captured entity holds back presses alone; moves and releases still go out. The list holds shared
 * pointers, so a listener stays alive at least until it is removed or the context is destroyed.
 */
#include "entity/mouse_context.h"

#include <algorithm>

#include "entity/entity.h"

namespace {

constinit std::shared_ptr<KVMouseContext> g_mouse_context;

}  // namespace

std::shared_ptr<KVMouseContext> KVMouseContext::Instance() {
  if (!g_mouse_context) g_mouse_context.reset(new KVMouseContext());
  return g_mouse_context;
}

// A caller still holding the old context keeps it alive; the next Instance makes a fresh one
// without listeners.
void KVMouseContext::Reset() { g_mouse_context.reset(); }

KVClassId KVMouseContext::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVMouseContext::~KVMouseContext() = default;

void KVMouseContext::SetListener(const std::shared_ptr<KVEntity>& entity, bool add) {
  if (!entity) return;
  auto it = std::find(listeners_.begin(), listeners_.end(), entity);
  if (add && it == listeners_.end()) listeners_.push_back(entity);
  if (!add && it != listeners_.end()) listeners_.erase(it);
}

template <typename Deliver>
bool KVMouseContext::DeliverToAll(Deliver deliver) {
  // A listener may add or remove listeners or reset the context: walk the
  // listeners taken before the first call, and keep this context alive.
  const std::shared_ptr<KVMouseContext> self = shared_from_this();
  const std::vector<std::shared_ptr<KVEntity>> listeners = listeners_;
  // Stays false without listeners. Each call overwrites it, so answers of true and then false give
  // false.
  bool answer = false;
  for (const std::shared_ptr<KVEntity>& listener : listeners) answer = deliver(*listener);
  return answer;
}

bool KVMouseContext::MouseDown(const TPoint& point) {
  if (captured_) return false;
  return DeliverToAll([&](KVEntity& entity) { return entity.OnMouseDown(point); });
}

bool KVMouseContext::MouseMove(const TPoint& point) {
  // Stored before delivery, so a listener that asks for the last point already gets this one.
  last_point_ = point;
  return DeliverToAll([&](KVEntity& entity) { return entity.OnMouseMove(point); });
}

bool KVMouseContext::MouseUp(const TPoint& point) {
  return DeliverToAll([&](KVEntity& entity) { return entity.OnMouseUp(point); });
}
