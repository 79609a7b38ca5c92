/*
 * Turns failure reports into trace log lines.
 */
#include "engine/foundation/failure.h"

#include "engine/foundation/trace_log.h"

void TFailure::Report(const char* message, int line, const char* file) {
  TraceLog("%s(%d): %s", file ? file : "", line, message ? message : "");
}

// Goes through "%s" so that a '%' in the message prints as is.
void TFailure::ReportMessage(const char* message) { TraceLog("%s", message ? message : ""); }

TFailure& TFailure::Instance() {
  static TFailure instance;
  return instance;
}
