// The system's HTTP transport over libcurl: one easy handle per exchange,
// driven through a multi handle so that the worker looks at its stop
// request every 100 ms even while the server is silent.
#include <curl/curl.h>

#include "engine/platform/http_session.h"
#include "engine/platform/http_transport.h"

namespace {

constexpr long kStopCheckMilliseconds = 100;

// libcurl ends the transfer when the returned count differs from the bytes it offered. A refusal
// by the sink returns CURL_WRITEFUNC_ERROR rather than 0, because 0 would count as success for an
// empty block.
size_t WriteBlock(char* data, size_t size, size_t count, void* sink) {
  const size_t bytes = size * count;
  return static_cast<THttpSink*>(sink)->Write(data, bytes) ? bytes : CURL_WRITEFUNC_ERROR;
}

class TCurlHttpTransport : public THttpTransport {
 public:
  bool Prepare() override { return OpenHttpSession(); }
  THttpResult Perform(const THttpTransfer& transfer, THttpSink& sink) override;
};

// Everything one exchange holds, released in the order libcurl needs.
class CurlExchangeHandles {
 public:
  CurlExchangeHandles() : easy_(curl_easy_init()), multi_(curl_multi_init()) {}
  // The easy handle has to leave the multi handle before either is cleaned up, and the header list
  // goes last because the easy handle only points at it.
  ~CurlExchangeHandles() {
    if (added_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
  }
  CurlExchangeHandles(const CurlExchangeHandles&) = delete;
  CurlExchangeHandles& operator=(const CurlExchangeHandles&) = delete;

  bool Made() const { return easy_ && multi_; }
  CURL* Easy() const { return easy_; }
  CURLM* Multi() const { return multi_; }
  // On failure curl_slist_append leaves the old list intact, so headers_ changes only on success
  // and the destructor still frees what was built.
  bool AddHeader(const char* line) {
    curl_slist* grown = curl_slist_append(headers_, line);
    if (!grown) return false;
    headers_ = grown;
    return true;
  }
  curl_slist* Headers() const { return headers_; }
  bool Add() {
    added_ = curl_multi_add_handle(multi_, easy_) == CURLM_OK;
    return added_;
  }

 private:
  CURL* easy_;
  CURLM* multi_;
  curl_slist* headers_ = nullptr;
  bool added_ = false;
};

// The first option that fails turns ok false and skips the rest, and Perform then returns before
// any network traffic. The handle keeps plain pointers to sink and to the body, so both must
// outlive the exchange.
bool Configure(CurlExchangeHandles& handles, const THttpTransfer& transfer, THttpSink& sink) {
  CURL* easy = handles.Easy();
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_USERAGENT, "varav") == CURLE_OK;
  // No signal handler: the exchange runs on a worker thread.
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // A redirect is handed back as it came: a 302 ends as kDone with http_status 302.
  ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(transfer.connect_timeout_seconds)) ==
                 CURLE_OK;
  // Less than one byte per second for stall_timeout_seconds ends the transfer. No limit is set on
  // the total time, so a slow download that keeps moving goes on.
  ok = ok && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(transfer.stall_timeout_seconds)) ==
                 CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBlock) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
  // An empty proxy turns off the proxies named by the environment.
  if (transfer.direct) ok = ok && curl_easy_setopt(easy, CURLOPT_PROXY, "") == CURLE_OK;
  if (transfer.post) {
    ok = ok && handles.AddHeader("Content-Type: application/x-www-form-urlencoded");
    // No "Expect: 100-continue" round trip before the body.
    ok = ok && handles.AddHeader("Expect:");
    ok = ok && curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
    // The explicit size lets the body hold zero bytes; without it libcurl would measure the body
    // with strlen.
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size())) ==
                   CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles.Headers()) == CURLE_OK;
  } else {
    ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  }
  return ok;
}

THttpResult TCurlHttpTransport::Perform(const THttpTransfer& transfer, THttpSink& sink) {
  THttpResult result;
  // Stands for the early return below, when setup fails before anything is sent.
  result.code = CURLE_FAILED_INIT;
  CurlExchangeHandles handles;
  if (!handles.Made() || !Configure(handles, transfer, sink) || !handles.Add()) return result;

  // A stop leaves this value in place, so it becomes the code of a stopped exchange.
  CURLcode code = CURLE_ABORTED_BY_CALLBACK;
  bool stopped = false;
  int running = 1;
  while (true) {
    if (curl_multi_perform(handles.Multi(), &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    // Tested before the stop request, so an exchange that has already finished reports its own
    // result. Failed transfers also bring running to 0; the message tells them apart.
    if (running == 0) {
      int left = 0;
      CURLMsg* message = curl_multi_info_read(handles.Multi(), &left);
      code = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
      break;
    }
    if (sink.ShouldStop() || HttpSessionStopping()) {
      stopped = true;
      break;
    }
    // Returns early on socket activity, so the wait delays only the stop check, not the data.
    if (curl_multi_poll(handles.Multi(), nullptr, 0, kStopCheckMilliseconds, nullptr) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
  }
  long status = 0;
  curl_easy_getinfo(handles.Easy(), CURLINFO_RESPONSE_CODE, &status);
  result.code = code;
  result.http_status = status;
  if (stopped) {
    result.outcome = THttpOutcome::kStopped;
  } else if (code == CURLE_OK) {
    result.outcome = THttpOutcome::kDone;
  } else {
    // Status stays 0 until a response arrives, so a failed name lookup gives kConnectFailed, while
    // a connection lost after a 200 gives kTransferFailed.
    result.outcome = status == 0 ? THttpOutcome::kConnectFailed : THttpOutcome::kTransferFailed;
  }
  return result;
}

}  // namespace

THttpTransport& SystemHttpTransport() {
  // Never destroyed: a worker may still be in Perform while statics go.
  static TCurlHttpTransport* transport = new TCurlHttpTransport;
  return *transport;
}
