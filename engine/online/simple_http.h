#pragma once
// TSimpleHttp: one HTTP or HTTPS request at a time without blocking the main
// thread. The owner describes a GET or a form POST, starts it, and polls the
// status until the answer is in memory or in a file. The transfer runs on a
// worker thread of its own through the platform's HTTP transport.
//
// Owner and worker share the request through a shared pointer; the owner
// never waits for the worker. Abandoning a request (a new SetRequest or
// Start, or destruction) only raises its abandoned flag: the worker sees it
// within a second, stops, and the last of the two to let go frees it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class THttpTransport;

// Flags of TSimpleHttp::Start; combinable.
// Bit 0 asked not to cache a GET answer; there is no cache, so it changes nothing.
inline constexpr int kHttpNoCacheWrite = 1;
// Bit 1 once accepted a certificate for another host name; certificates are
// always checked now, so it changes nothing.
inline constexpr int kHttpIgnoreCertificateName = 2;
// The request holds a password: it goes only to an https address or, never
// through a proxy, to 127.0.0.1, ::1 or "localhost". Elsewhere it fails at
// once (status 2) and nothing is sent.
inline constexpr int kHttpCarriesSecret = 4;

// Status values of TSimpleHttp::GetStatus.
inline constexpr int kHttpRunning = 0;
inline constexpr int kHttpDone = 1;
inline constexpr int kHttpFailed = 2;
inline constexpr int kHttpFileNotOpened = 3;

// A score document takes seconds; a server that keeps a request alive with a
// byte now and then is cut off after this.
inline constexpr int kHttpDefaultTotalTimeoutSeconds = 60;

// The largest answer kept in memory; a longer one fails the request.
inline constexpr size_t kHttpMaxMemoryAnswer = size_t{4} << 20;

class TSimpleHttp {
 public:
  // transport: the transport the transfers go through; null takes the
  // system's. It must outlive every transfer started through it.
  explicit TSimpleHttp(THttpTransport* transport = nullptr);
  virtual ~TSimpleHttp();
  TSimpleHttp(const TSimpleHttp&) = delete;
  TSimpleHttp& operator=(const TSimpleHttp&) = delete;

  // Describes the next request: its address, GET or POST, and the file the
  // answer goes to (null or empty: memory). Empties the form body, marks the
  // next parameter as the first and abandons the current request.
  void SetRequest(const char* url, bool post, const char* destination_file = nullptr);
  // Appends name=UrlEncode(value): to the form body of a POST ("&" between
  // parameters), to the address of a GET ("?" before the first, "&" before
  // the others). The name is not encoded. Null texts count as empty.
  void AddParam(const char* name, const char* value);
  void AddParam(const char* name, int value);
  // Abandons the current request and starts a new one on a worker thread
  // (flags: kHttp... above). A request that may not be sent fails at once.
  void Start(int flags);

  // The current request's status (kHttp... above); kHttpFailed when there is
  // none (never started, or abandoned by SetRequest).
  int GetStatus() const;
  // The answer of a finished memory request, NUL-terminated; null while the
  // status is not kHttpDone and for file requests. The bytes stay valid until
  // the next SetRequest, Start or the destruction of this object.
  const char* GetData() const;
  // The answer's length in bytes (without the terminating NUL); 0 when
  // GetData is null.
  size_t GetDataSize() const;

  // How long a transfer may go on at under one byte a second before it
  // fails; 30 seconds unless set, at least 1. Takes effect at the next Start.
  void SetStallTimeout(int seconds);
  // How long a request may run from its start to its last byte before it
  // fails, however steadily the answer trickles in; 60 seconds unless set,
  // at least 1. Takes effect at the next Start.
  void SetTotalTimeout(int seconds);

 private:
  struct Request;

  void Abandon();

  THttpTransport* transport_;
  std::string url_;
  std::string destination_file_;
  std::string body_;
  bool first_parameter_ = true;
  bool post_ = false;
  int stall_timeout_seconds_;
  int total_timeout_seconds_ = kHttpDefaultTotalTimeoutSeconds;
  std::shared_ptr<Request> current_;
};

// Whether a request to that address may carry a secret (kHttpCarriesSecret):
// an https address, or a plain one on this machine.
bool HttpMayCarrySecret(const std::string& url);

// Each of 24 characters, the space and  " # $ % & + , / : ; < = > ? @ [ \ ] ^ ` { | }
// becomes "%" and its code in two upper-case hexadecimal digits; every other
// byte, 0x80 and above included, stays as it is.
std::string UrlEncode(std::string_view text);
