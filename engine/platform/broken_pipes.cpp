/*
 * Sets SIGPIPE to ignored for the whole process through sigaction.
 */
#include "engine/platform/broken_pipes.h"

#include <signal.h>

void IgnoreBrokenPipes() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}
