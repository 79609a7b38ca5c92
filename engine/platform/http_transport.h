#pragma once
// The HTTP transport under the online services: one exchange, run to its end
// on the calling (worker) thread, its answer handed block by block to a
// sink. The system's transport is libcurl; tests use a fake
// (fake_http_transport.h). Every transport sends a POST's body as given with
// "Content-Type: application/x-www-form-urlencoded", follows no redirect,
// speaks http and https only, checks certificates and host names, and
// delivers the body of an HTTP error status like any other.
#include <cstddef>
#include <string>
#include <string_view>

// What one exchange sends.
struct THttpTransfer {
  std::string url;   // an absolute http or https address
  bool post = false; // POST with the body below; else GET
  std::string body;
  bool direct = false;  // never through a proxy (else proxies from the environment)
  int connect_timeout_seconds = 15;
  int stall_timeout_seconds = 30;  // under 1 byte a second for this long fails
};

// Where the answer goes, and how an exchange learns to stop.
class THttpSink {
 public:
  virtual ~THttpSink() = default;
  // One block of the answer's body; false stops the exchange as failed.
  virtual bool Write(const char* data, size_t size) = 0;
  // Asked during the exchange at least every 100 ms; true stops it.
  virtual bool ShouldStop() = 0;
};

enum class THttpOutcome {
  kDone,            // the whole answer went to the sink, whatever its HTTP status
  kConnectFailed,   // no answer began: no connection, refused, certificate refused
  kTransferFailed,  // the answer broke off, stalled or was refused by the sink
  kStopped,         // the sink or the session's shut-down asked it to stop
};

struct THttpResult {
  THttpOutcome outcome = THttpOutcome::kConnectFailed;
  int code = 0;          // the transport's own error code; 0 when done
  long http_status = 0;  // 0 when no answer began
};

class THttpTransport {
 public:
  virtual ~THttpTransport() = default;
  // On the main thread before an exchange starts: readies the transport (the
  // library's set-up, once). False when it cannot work.
  virtual bool Prepare() = 0;
  // Runs one exchange on the calling thread.
  virtual THttpResult Perform(const THttpTransfer& transfer, THttpSink& sink) = 0;
};

// The libcurl transport, one for the process.
THttpTransport& SystemHttpTransport();

// The parts of an address that decide where it may go.
struct THttpAddress {
  bool secure = false;  // https
  std::string host;     // as the transport will connect to it; an IPv6 host in brackets
};

// Splits an absolute http or https address the way the transport reads it;
// false for anything else (another scheme, no scheme, no host, blanks or
// control characters).
bool ParseHttpAddress(const std::string& url, THttpAddress* address);

// "127.0.0.1", "[::1]" (or "::1") and "localhost" in any case.
bool IsLoopbackHost(std::string_view host);
