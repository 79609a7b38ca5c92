// Feeds arbitrary bytes as an address to ParseHttpAddress, the check that
// decides whether a request may leave and whether a password may go over
// plain http. An accepted address must be what it claims: its scheme at the
// front, a host, and a loopback verdict only for the loopback names.
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/http_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  THttpAddress address;
  if (!ParseHttpAddress(url, &address)) return 0;
  const bool https_prefix = strncasecmp(url.c_str(), "https:", 6) == 0;
  const bool http_prefix = strncasecmp(url.c_str(), "http:", 5) == 0;
  if (address.secure != https_prefix || (!https_prefix && !http_prefix)) abort();
  if (address.host.empty()) abort();
  if (IsLoopbackHost(address.host)) {
    bool named = false;
    for (const char* name : {"localhost", "127.0.0.1", "[::1]", "::1"}) {
      named = named || strcasecmp(address.host.c_str(), name) == 0;
    }
    if (!named) abort();
  }
  return 0;
}
