#pragma once
// One running copy of the game per program file. The first start takes an
// exclusive lock on "<name>.lock" and listens on "<name>.sock" beside it; a
// second start finds the lock taken, connects to the socket to ask the first
// to raise its window, and ends. Both files are private to the user (0600)
// and live in a folder only the user can use.
//
// The name is the caller's fixed-length hash of the program path: a socket
// path holds at most 107 bytes, and the path itself can be anything.
#include <memory>
#include <string>

#include "engine/platform/unique_fd.h"

// Where the game's raise requests come from; the event pump asks now and
// then.
class TRaiseRequests {
 public:
  virtual ~TRaiseRequests() = default;
  // True when another start has asked for the window since the last call.
  virtual bool TakeRaiseRequest() = 0;
};

// $XDG_RUNTIME_DIR when it is the user's own folder with mode 0700; empty
// otherwise (the caller then picks a folder of the game's).
std::string RuntimeLockFolder();

enum class TInstanceLockResult {
  kAcquired,       // this is the first instance
  kHeldElsewhere,  // another instance holds the lock
  kUnavailable,    // no lock could be made: the caller runs unguarded
};

class TSingleInstanceLock : public TRaiseRequests {
 public:
  // Tries to become the first instance. On kAcquired, *lock holds the lock
  // (and, when the socket could be made, listens for raise requests); on any
  // result, *problem says what went wrong, when something did.
  static TInstanceLockResult Acquire(const std::string& folder, const std::string& name,
                                     std::unique_ptr<TSingleInstanceLock>* lock, std::string* problem);

  // Asks the instance holding the lock to raise its window. False when no
  // instance listens.
  static bool AskToRaise(const std::string& folder, const std::string& name);

  // Stops listening and removes the socket, then lets the lock go.
  ~TSingleInstanceLock() override;

  bool TakeRaiseRequest() override;
  bool IsListening() const { return listener_.Valid(); }

 private:
  explicit TSingleInstanceLock(TUniqueFd lock) : lock_(std::move(lock)) {}
  bool Listen(const std::string& socket_path, std::string* problem);

  TUniqueFd lock_;
  TUniqueFd listener_;
  std::string socket_path_;
};
