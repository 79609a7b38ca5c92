/*
 * Keeps a running millisecond total in one atomic, so concurrent additions are not lost; relaxed
 * order orders no other data.
 */
#include "engine/foundation/host_paused_time.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_host_paused_ms{0};
}

uint32_t GetHostPausedTime() { return g_host_paused_ms.load(std::memory_order_relaxed); }

void AddHostPausedTime(uint32_t milliseconds) { g_host_paused_ms.fetch_add(milliseconds, std::memory_order_relaxed); }

void ResetHostPausedTime() { g_host_paused_ms.store(0, std::memory_order_relaxed); }
