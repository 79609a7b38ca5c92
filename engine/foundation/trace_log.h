#pragma once
// The engine's trace log: one printf-style line per call, written to
// "logfile.txt" in the folder given to SetLogFile, with the wall-clock time in
// front. The file is bounded: once the write position passes 100 KB, writing
// jumps back to the 50 KB mark behind a wrap-around banner, so the start-up
// report in the first 50 KB stays and the rest is reused as a ring.
//
// The file is opened and closed for every line, so it survives a crash up to
// the last line written; the log is for rare events, not per-frame output.
// Callers that log arbitrary text pass "%s" and the text.
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "engine/foundation/tstring.h"

inline constexpr const char* kLogFileName = "logfile.txt";
inline constexpr int kLogWrapThreshold = 102400;  // a position past this wraps
inline constexpr int kLogWrapTarget = 51200;      // where writing resumes
inline constexpr const char* kLogWrapBanner =
    "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";

// Points the log at <folder>/logfile.txt (creating the folder, one level,
// when missing), deletes any file of that name and starts at position 0.
// A null or empty folder turns the log off. So does a log file that cannot
// be made (a folder with files in it under its name, say), which standard
// error says, followed by the lines held so far.
void SetLogFile(const char* folder);

// The log's path; empty while the log is off.
TString GetLogFilePath();

// Start-up traces before it knows where the log goes (the collation
// module's look-up, the single-instance check, the change of folder). From
// HoldTraceLines on, lines written while the log is off are kept (up to
// kMaxHeldTraceLines, the rest dropped); SetLogFile writes them into the new
// file, or drops them when it turns the log off, and holding ends. A run
// that ends before that takes them with TakeHeldTraceLines, which ends
// holding too.
inline constexpr int kMaxHeldTraceLines = 256;
void HoldTraceLines();
std::vector<TString> TakeHeldTraceLines();

// Writes one line; the log adds the newline.
void TraceLog(const char* fmt, ...) KESTRANE_PRINTF_FORMAT(1, 2);
void TraceLogV(const char* fmt, va_list args) KESTRANE_PRINTF_FORMAT(1, 0);

// Allocation statistics shown by the renderer's overlay (bytes now and at the
// peak). Nothing in the engine advances them, so they read 0.
int64_t GetTrackedAllocatedBytes();
int64_t GetTrackedPeakAllocatedBytes();
