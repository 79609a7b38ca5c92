#pragma once
// Opening a web page in the user's browser: the desktop's opener
// ("xdg-open"), or, embedded, the program the host named with "-host=". The
// address goes to it as one argument, never through a shell, and only
// http and https addresses are passed on.
#include <string>
#include <sys/types.h>
#include <vector>

inline constexpr const char* kDefaultUrlOpener = "xdg-open";

// An "http://" or "https://" address (scheme in any case) without blanks or
// control characters.
bool IsWebAddress(const std::string& address);

class TUrlLauncher {
 public:
  virtual ~TUrlLauncher() = default;
  // Starts the opener; false when the address is refused or the opener could
  // not be started.
  virtual bool Open(const std::string& address) = 0;
};

class TSpawnUrlLauncher : public TUrlLauncher {
 public:
  // program: found through PATH; empty means kDefaultUrlOpener.
  explicit TSpawnUrlLauncher(std::string program = std::string());
  bool Open(const std::string& address) override;

 private:
  // Openers that have not ended yet; collected on later calls so none is
  // left behind as a zombie for long.
  void ReapFinished();

  std::string program_;
  std::vector<pid_t> children_;
};
