#pragma once
// The game's own debug log: printf-style lines at four levels, separate from
// the engine's trace log. The computer players write their reasoning to it
// at the AI level. The program sends its warnings and errors (save
// problems, refused saved games, profiles set aside) on to the trace log
// ("logfile.txt"); tests attach a stream to read the lines.
#include <cstdint>
#include <iosfwd>

// Level bits; any other level value writes its line without a prefix.
inline constexpr int kLogAI = 1;
inline constexpr int kLogWarning = 2;
inline constexpr int kLogError = 4;
inline constexpr int kLogTrace = 8;

// Once this many characters were written, the log stays silent for the rest
// of the process.
inline constexpr int32_t kDebugLogCapacity = 104857600;

// Writes "<prefix><message>\n" when a stream is attached, the level is in
// the mask and the cap is not reached.
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Warnings and errors also go to the engine's trace log while on, whatever
// stream is attached (the program turns it on at start).
void SetDebugLogToTraceLog(bool on);

// The stream is not owned; nullptr detaches.
void SetDebugLogStream(std::ostream* stream);
std::ostream* GetDebugLogStream();
void SetDebugLogLevelMask(unsigned mask);
unsigned GetDebugLogLevelMask();
// Characters counted so far (messages plus line breaks, prefixes excluded).
int32_t GetDebugLogWritten();
// Detaches the stream, clears the mask and the count and stops sending to
// the trace log (tests only).
void ResetDebugLog();
