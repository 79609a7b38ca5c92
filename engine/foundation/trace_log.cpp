#include "engine/foundation/trace_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace {

struct LogState {
  std::mutex lock;  // lines from another thread must not interleave
  TString path;
  long position = 0;
  bool holding = false;
  std::vector<TString> held;
};

LogState& State() {
  static LogState state;
  return state;
}

// The time as the C library's ctime writes it, without its newline: English
// day and month names whatever the program's locale, so that the log reads
// the same everywhere.
TString TimeStamp() {
  static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return TString("?");
  return TString::Format("%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday % 7],
                         kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, local.tm_year + 1900);
}

// Writes one whole line at the write position; the lock is held.
void WriteLine(LogState& st, const TString& line) {
  std::FILE* file = std::fopen(st.path.CStr(), "r+");
  if (!file) file = std::fopen(st.path.CStr(), "w");
  if (!file) return;  // the line is lost, as nothing else could report it
  if (st.position > kLogWrapThreshold) {
    std::fseek(file, kLogWrapTarget, SEEK_SET);
    std::fputs(kLogWrapBanner, file);
  } else {
    std::fseek(file, st.position, SEEK_SET);
  }
  std::fwrite(line.CStr(), 1, static_cast<size_t>(line.Length()), file);
  long pos = std::ftell(file);
  if (pos >= 0) st.position = pos;
  std::fflush(file);
  std::fclose(file);
}

// Why no log file can be made at path, found by making one and removing
// it again; empty when one can.
std::string LogFileProblem(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    close(fd);
    unlink(path);
    return std::string();
  }
  if (errno == EEXIST) return std::filesystem::is_directory(path) ? "is a folder with files in it" : "cannot be removed";
  return std::string("cannot be made (") + std::strerror(errno) + ")";
}

}  // namespace

void SetLogFile(const char* folder) {
  LogState& st = State();
  std::lock_guard<std::mutex> hold(st.lock);
  st.position = 0;
  std::vector<TString> held;
  held.swap(st.held);
  st.holding = false;
  if (!folder || !*folder) {
    st.path = TString();
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directory(folder, ec);
  TString path = TString(folder);
  if (path.CharAt(path.Length() - 1) != '/') path += '/';
  path += kLogFileName;
  std::filesystem::remove(path.CStr(), ec);
  const std::string problem = LogFileProblem(path.CStr());
  if (!problem.empty()) {
    // Nowhere else would say it: the run goes on without a log, and the
    // terminal has what the start traced.
    std::fprintf(stderr, "The trace log cannot be kept: %s %s; this run keeps none\n", path.CStr(), problem.c_str());
    for (const TString& line : held) std::fputs(line.CStr(), stderr);
    st.path = TString();
    return;
  }
  st.path = path;
  for (const TString& line : held) WriteLine(st, line);
}

void HoldTraceLines() {
  LogState& st = State();
  std::lock_guard<std::mutex> hold(st.lock);
  st.holding = true;
}

std::vector<TString> TakeHeldTraceLines() {
  LogState& st = State();
  std::lock_guard<std::mutex> hold(st.lock);
  st.holding = false;
  std::vector<TString> held;
  held.swap(st.held);
  return held;
}

TString GetLogFilePath() {
  LogState& st = State();
  std::lock_guard<std::mutex> hold(st.lock);
  return st.path;
}

void TraceLog(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  TraceLogV(fmt, args);
  va_end(args);
}

void TraceLogV(const char* fmt, va_list args) {
  TString line = TimeStamp();
  line += ": ";
  line += TString::FormatV(fmt, args);
  line += '\n';

  LogState& st = State();
  std::lock_guard<std::mutex> hold(st.lock);
  if (st.path.IsEmpty()) {
    if (st.holding && st.held.size() < static_cast<size_t>(kMaxHeldTraceLines)) st.held.push_back(line);
    return;
  }
  WriteLine(st, line);
}

int64_t GetTrackedAllocatedBytes() { return 0; }
int64_t GetTrackedPeakAllocatedBytes() { return 0; }
