#include "engine/platform/http_transport.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace {

// One part of a parsed address; empty when the address has none.
std::string UrlPart(CURLU* handle, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || !text) return std::string();
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

bool ParseHttpAddress(const std::string& url, THttpAddress* address) {
  // The transport reads the address as a C string: a NUL inside would make
  // the checked address and the one connected to differ.
  if (url.empty() || url.find('\0') != std::string::npos) return false;
  std::unique_ptr<CURLU, void (*)(CURLU*)> handle(curl_url(), curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = UrlPart(handle.get(), CURLUPART_SCHEME);
  const bool secure = strcasecmp(scheme.c_str(), "https") == 0;
  if (!secure && strcasecmp(scheme.c_str(), "http") != 0) return false;
  std::string host = UrlPart(handle.get(), CURLUPART_HOST);
  if (host.empty()) return false;
  if (address) {
    address->secure = secure;
    address->host = std::move(host);
  }
  return true;
}

bool IsLoopbackHost(std::string_view host) {
  for (const char* name : {"localhost", "127.0.0.1", "[::1]", "::1"}) {
    if (host.size() == std::char_traits<char>::length(name) &&
        strncasecmp(host.data(), name, host.size()) == 0) {
      return true;
    }
  }
  return false;
}
