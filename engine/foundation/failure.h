#pragma once
// TFailure: the engine's failure reporter. Reports go to the trace log.
class TFailure {
 public:
  virtual ~TFailure() = default;
  // Writes "<file>(<line>): <message>".
  virtual void Report(const char* message, int line, const char* file);
  // Writes the message as it stands.
  virtual void ReportMessage(const char* message);

  // The process's one reporter.
  static TFailure& Instance();
};
