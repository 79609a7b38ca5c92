/*
 * Formats a log line once and hands it to up to two outputs: the attached stream, filtered by the
 * level mask and a character cap, and the engine's trace log, which takes warnings and errors and
 * ignores both mask and cap. The settings and the running count share one global record, which the
 * setters change and Log consults on each call.
 */
#include "game/rules/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/foundation/trace_log.h"

namespace {

struct DebugLogRecord {
  std::ostream* stream = nullptr;  // not owned
  unsigned level_mask = 0;
  int32_t written = 0;
  bool to_trace_log = false;
};

DebugLogRecord g_log;

constexpr unsigned kTraceLogLevels = kLogWarning | kLogError;

bool GoesToStream(int level) {
  return g_log.stream != nullptr && (static_cast<unsigned>(level) & g_log.level_mask) != 0 &&
         g_log.written < kDebugLogCapacity;
}

bool GoesToTraceLog(int level) {
  return g_log.to_trace_log && (static_cast<unsigned>(level) & kTraceLogLevels) != 0;
}

const char* PrefixOf(int level) {
  // Compares whole values, not bits: level 3 (AI and warning combined) gets no prefix, yet it
  // still passes the trace log's bit test.
  switch (level) {
    case kLogAI:
      return "AI >> ";
    case kLogWarning:
      return "WARNING >> ";
    case kLogError:
      return "ERROR >> ";
    case kLogTrace:
      return "TRACE >> ";
    default:
      return "";
  }
}

}  // namespace

void Log(int level, const char* format, ...) {
  // Formatting costs more than the rest: only for a line that goes out.
  if (!GoesToStream(level) && !GoesToTraceLog(level)) return;

  va_list args;
  va_start(args, format);
  va_list sizing;
  va_copy(sizing, args);
  // The first pass only measures. It uses up its argument list, so it runs on a copy and leaves
  // args for the real pass.
  const int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  if (length < 0) {
    va_end(args);
    return;
  }
  std::string message(static_cast<size_t>(length), '\0');
  // The extra byte is for the terminator, which lands on the string's own closing null.
  std::vsnprintf(message.data(), message.size() + 1, format, args);
  va_end(args);

  // The message goes in as an argument, so a percent sign in it is not read as a format again.
  if (GoesToTraceLog(level)) TraceLog("%s%s", PrefixOf(level), message.c_str());
  if (!GoesToStream(level)) return;
  *g_log.stream << PrefixOf(level) << message << '\n';
  g_log.stream->flush();
  // Counted in 64 bits so a huge message cannot wrap the count negative and
  // reopen a log that has reached its cap.
  const int64_t total = static_cast<int64_t>(g_log.written) + length + 1;
  // "abc" adds 4. The line that crosses the cap is still written whole; the count then rests at
  // the cap and GoesToStream refuses the next one.
  g_log.written = total > kDebugLogCapacity ? kDebugLogCapacity : static_cast<int32_t>(total);
}

void SetDebugLogToTraceLog(bool on) { g_log.to_trace_log = on; }
void SetDebugLogStream(std::ostream* stream) { g_log.stream = stream; }
std::ostream* GetDebugLogStream() { return g_log.stream; }
void SetDebugLogLevelMask(unsigned mask) { g_log.level_mask = mask; }
unsigned GetDebugLogLevelMask() { return g_log.level_mask; }
int32_t GetDebugLogWritten() { return g_log.written; }

void ResetDebugLog() { g_log = DebugLogRecord{}; }
