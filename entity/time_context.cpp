#include "entity/time_context.h"

#include <limits>

#include "engine/foundation/clock.h"
#include "engine/foundation/platform.h"
#include "entity/entity.h"

namespace {

constinit std::shared_ptr<KVTimeContext> g_time_context;

}  // namespace

std::shared_ptr<KVTimeContext> KVTimeContext::Instance() {
  if (!g_time_context) g_time_context.reset(new KVTimeContext());
  return g_time_context;
}

void KVTimeContext::Reset() { g_time_context.reset(); }

KVClassId KVTimeContext::ClassId() {
  static const char kId = 0;
  return &kId;
}

KVTimeContext::~KVTimeContext() = default;

void KVTimeContext::Register(const std::shared_ptr<KVEntity>& entity) {
  if (entity) entities_.push_back(entity);
}

void KVTimeContext::Tick() { TickAt(TPlatform::GetTimer(), nullptr); }

void KVTimeContext::Tick(const TClock& clock) { TickAt(clock.GetTime(), &clock); }

void KVTimeContext::TickAt(uint32_t now, const TClock* clock) {
  // The engine time wraps: the difference is taken modulo 2^32. One that
  // reads as negative means the time went back (a host pause taken out).
  // Readings of two clocks have nothing in common.
  const uint32_t since = now - last_reading_;
  const bool forward = since <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
  last_elapsed_ = has_reading_ && clock == clock_ && forward ? static_cast<int32_t>(since) : 0;
  last_reading_ = now;
  has_reading_ = true;
  clock_ = clock;
  total_ = static_cast<int32_t>(static_cast<uint32_t>(total_) + static_cast<uint32_t>(last_elapsed_));

  // Entities may register others or reset the context: update the ones
  // registered before the first call, and keep this context alive.
  const std::shared_ptr<KVTimeContext> self = shared_from_this();
  const std::vector<std::shared_ptr<KVEntity>> entities = entities_;
  for (const std::shared_ptr<KVEntity>& entity : entities) entity->Update(last_elapsed_);
}
