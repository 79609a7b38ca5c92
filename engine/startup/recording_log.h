#pragma once
// One shared record of calls, in the order they were made, for the
// recording stand-ins of the start-up (tests, fuzz targets, benchmarks and,
// with no log, the program itself).
#include <string>
#include <vector>

class TRecordingLog {
 public:
  void Add(std::string line) {
    if (enabled) lines.push_back(std::move(line));
  }
  std::vector<std::string> lines;
  bool enabled = true;
};

// Adds the line when there is a log.
inline void Record(TRecordingLog* log, std::string line) {
  if (log) log->Add(std::move(line));
}
