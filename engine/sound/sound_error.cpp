/*
 * Formats a device failure into one trace line, taking null text as empty.
 */
#include "engine/sound/sound_error.h"

#include "engine/foundation/trace_log.h"

void TraceSoundError(const char* text, uint32_t result, const char* unit, int line) {
  TraceLog("DX Error: %s (0x%x), File %s, Line %d", text ? text : "", result, unit, line);
}
