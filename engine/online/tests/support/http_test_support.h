#pragma once
// Helpers shared by the tests that run HTTP requests against the fake
// servers of this folder.
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "engine/online/simple_http.h"

// No test may reach another machine: proxies named by the environment would
// take loopback requests elsewhere.
inline void ClearProxyEnvironment() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"}) {
    unsetenv(name);
  }
}

// Polls until the request's status leaves "running" or the timeout passes;
// the status then.
inline int WaitForHttpStatus(const TSimpleHttp& http,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = http.GetStatus();
  while (status == kHttpRunning && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    status = http.GetStatus();
  }
  return status;
}
