/*
 * Decides which start of the program is the first and lets later ones ask it to raise its window.
 * The file lock alone decides; the socket only carries the request. Acquire takes the lock before
 * Listen touches the socket, and a failed Listen still leaves the lock acquired, with the reason
 * in *problem. AskToRaise must be given the same folder and name to reach the holder.
 */
#include "engine/platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string Join(const std::string& folder, const std::string& file) {
  if (!folder.empty() && folder.back() == '/') return folder + file;
  return folder + "/" + file;
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The terminator must fit as well: with a 108-byte sun_path, 107 characters pass and 108 are
  // refused.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string RuntimeLockFolder() {
  const char* value = getenv("XDG_RUNTIME_DIR");
  if (!value || value[0] != '/') return std::string();
  struct stat st;
  if (lstat(value, &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  // The permission bits must be exactly 0700; 0750 is refused, and so is the stricter 0500.
  if (st.st_uid != getuid() || (st.st_mode & 0777) != 0700) return std::string();
  return value;
}

TInstanceLockResult TSingleInstanceLock::Acquire(const std::string& folder, const std::string& name,
                                                 std::unique_ptr<TSingleInstanceLock>* lock,
                                                 std::string* problem) {
  lock->reset();
  problem->clear();
  if (folder.empty() || name.empty()) {
    *problem = "no folder for the instance lock";
    return TInstanceLockResult::kUnavailable;
  }
  const std::string lock_path = Join(folder, name + ".lock");
  // O_NOFOLLOW: a link planted under the lock's name must not make us create
  // or lock some other file.
  TUniqueFd fd(open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.Valid()) {
    *problem = "cannot open " + lock_path + ": " + strerror(errno);
    return TInstanceLockResult::kUnavailable;
  }
  // The kernel drops a flock when its descriptor is closed, even by a crash, so a leftover lock
  // file does not block the next start. The file itself stays in place.
  while (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return TInstanceLockResult::kHeldElsewhere;
    *problem = "cannot lock " + lock_path + ": " + strerror(errno);
    return TInstanceLockResult::kUnavailable;
  }
  lock->reset(new TSingleInstanceLock(std::move(fd)));
  (*lock)->Listen(Join(folder, name + ".sock"), problem);
  return TInstanceLockResult::kAcquired;
}

// Sets the members only after every step has worked, so a failure leaves listener_ invalid and the
// destructor removes no socket file.
bool TSingleInstanceLock::Listen(const std::string& socket_path, std::string* problem) {
  sockaddr_un address;
  if (!SocketAddress(socket_path, &address)) {
    *problem = "socket path too long: " + socket_path;
    return false;
  }
  // Only the lock holder gets here, so a socket left by an instance that
  // crashed can go; anything else under that name is left alone (bind fails).
  struct stat st;
  if (lstat(socket_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(socket_path.c_str());
  TUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.Valid()) {
    *problem = std::string("cannot make the instance socket: ") + strerror(errno);
    return false;
  }
  // The socket file is made by bind with the process's umask; narrow it so
  // that no moment exists in which others could connect.
  mode_t old_mask = umask(0177);
  int bound = bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // Kept at once, so that the message below reports bind's error whatever the later calls do to
  // errno.
  int bind_error = errno;
  umask(old_mask);
  if (bound != 0 || listen(fd.Get(), 4) != 0) {
    *problem = "cannot listen on " + socket_path + ": " + strerror(bound != 0 ? bind_error : errno);
    if (bound == 0) unlink(socket_path.c_str());
    return false;
  }
  listener_ = std::move(fd);
  socket_path_ = socket_path;
  return true;
}

// lock_ is released only after this body, as members are destroyed last. No new instance can
// therefore have its own socket under the name when the unlink runs.
TSingleInstanceLock::~TSingleInstanceLock() {
  if (listener_.Valid()) {
    listener_.Reset();
    unlink(socket_path_.c_str());
  }
}

bool TSingleInstanceLock::TakeRaiseRequest() {
  if (!listener_.Valid()) return false;
  bool asked = false;
  // Takes every waiting connection, so three starts since the last call give one true. The
  // listener does not block; accept4 fails when none is left.
  for (;;) {
    int client = accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A connection is the whole request; nothing is read from it.
    close(client);
    asked = true;
  }
  return asked;
}

bool TSingleInstanceLock::AskToRaise(const std::string& folder, const std::string& name) {
  sockaddr_un address;
  if (!SocketAddress(Join(folder, name + ".sock"), &address)) return false;
  TUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return false;
  // Connecting succeeds once the listener's queue takes the connection, before any accept. A
  // socket file left by a crash refuses it, giving false.
  return connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}
