/*
 * Adds the close-on-exec flag to a descriptor, keeping its other flags.
 */
#include "engine/platform/unique_fd.h"

#include <fcntl.h>

bool SetCloseOnExec(int fd) {
  int flags = fcntl(fd, F_GETFD);
  if (flags < 0) return false;
  return (flags & FD_CLOEXEC) || fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}
