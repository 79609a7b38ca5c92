/* A test harness for the tests: replaces the argument vector with
 * { "harnessed", "--multiple", NULL } and answers the descriptor named by
 * KESTRANE_TEST_HARNESS_FD (or -1). */
#include <stdlib.h>

static char* g_arguments[] = {"harnessed", "--multiple", NULL};

int TestHook(char*** argv) {
  *argv = g_arguments;
  const char* fd = getenv("KESTRANE_TEST_HARNESS_FD");
  return fd ? atoi(fd) : -1;
}
