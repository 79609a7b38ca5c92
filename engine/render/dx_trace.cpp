#include "engine/render/dx_trace.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/dx_display_handler.h"

void TraceDxResult(DxResult result, const char* unit, int line) {
  if (result == DDERR_OUTOFVIDEOMEMORY) {
    if (TDxDisplayHandler* handler = TDxDisplayHandler::Instance()) handler->OutOfVideoMemory();
  }
  TraceLog("DX Error: %s (0x%x), File %s, Line %d", "", static_cast<unsigned>(result), unit, line);
}

DxResult ReportDxError(DxResult result, const char* unit, int line) {
  if (DxFailed(result)) TraceDxResult(result, unit, line);
  return result;
}
