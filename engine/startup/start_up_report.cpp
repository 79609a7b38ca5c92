/*
 * Sends start-up trouble to standard error as well as to the trace.
 */
#include "engine/startup/start_up_report.h"

#include <cstdio>

#include "engine/foundation/trace_log.h"

void ReportStartFailure(const std::string& text) {
  TraceLog("%s", text.c_str());
  const TString log = GetLogFilePath();
  // An empty path means no log file exists to point the reader to.
  if (log.IsEmpty()) {
    std::fprintf(stderr, "%s\n", text.c_str());
  } else {
    std::fprintf(stderr, "%s\n(trace log: %s)\n", text.c_str(), log.CStr());
  }
}

void PrintHeldTraceLines() {
  // fputs adds no line end, so each line prints exactly as held.
  for (const TString& line : TakeHeldTraceLines()) std::fputs(line.CStr(), stderr);
}
