#include "engine/foundation/trace_log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

struct LogState {
  std::mutex lock;  // lines from another thread must not interleave
  TString path;
  long position = 0;
};

LogState& State() {
  static LogState state;
  return state;
}

// The time as the C library's ctime writes it, without its newline.
TString TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  if (std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local) == 0) return TString("?");
  return TString(text);
}

}  // namespace

void SetLogFile(const char* folder) {
  LogState& st = State();
  std::lock_guard<std::mutex> hold(st.lock);
  st.position = 0;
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
  st.path = path;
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
  if (st.path.IsEmpty()) return;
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

int64_t GetTrackedAllocatedBytes() { return 0; }
int64_t GetTrackedPeakAllocatedBytes() { return 0; }
