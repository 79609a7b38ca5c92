/*
 * Fills a buffer from getrandom and, if that call fails, gets the remaining bytes from
 * /dev/urandom; both loops count what has arrived, so a short read resumes where it stopped.
 */
#include "engine/platform/system_random.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

bool FillFromDevice(unsigned char* out, size_t count) {
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < count) {
    ssize_t n = read(fd, out + done, count - done);
    // An interrupted read delivered nothing and is simply repeated; other errors and end of file
    // give up.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  return done == count;
}

}  // namespace

bool FillSystemRandom(void* out, size_t count) {
  auto* bytes = static_cast<unsigned char*>(out);
  size_t done = 0;
  while (done < count) {
    ssize_t n = getrandom(bytes + done, count - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FillFromDevice(bytes + done, count - done);
    done += static_cast<size_t>(n);
  }
  return true;
}
