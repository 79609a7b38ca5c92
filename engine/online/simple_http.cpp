#include "engine/online/simple_http.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/foundation/trace_log.h"
#include "engine/platform/http_session.h"
#include "engine/platform/http_transport.h"

// One started request, shared by its owner and its worker. The worker alone
// writes the answer and then publishes the status (release); the owner reads
// the answer only after it has seen status kHttpDone (acquire). The owner
// alone raises the abandoned flag.
struct TSimpleHttp::Request : THttpSink {
  THttpTransfer transfer;
  std::string destination_file;
  std::string answer;
  std::FILE* file = nullptr;  // open only inside Run
  bool answer_too_large = false;
  // Read and written by the worker only, once it runs.
  std::chrono::steady_clock::time_point deadline;
  int total_timeout_seconds = kHttpDefaultTotalTimeoutSeconds;
  bool past_deadline = false;
  std::atomic<int> status{kHttpRunning};
  std::atomic<bool> abandoned{false};

  bool Write(const char* data, size_t size) override {
    if (file) return std::fwrite(data, 1, size, file) == size;
    if (size > kHttpMaxMemoryAnswer - answer.size()) {
      answer_too_large = true;
      return false;
    }
    answer.append(data, size);
    return true;
  }

  // The transport asks at least every 100 ms, also while the server trickles.
  bool ShouldStop() override {
    if (abandoned.load(std::memory_order_acquire)) return true;
    past_deadline = std::chrono::steady_clock::now() >= deadline;
    return past_deadline;
  }

  void Finish(int final_status) { status.store(final_status, std::memory_order_release); }

  // The worker's whole life: open the destination, run the exchange,
  // publish the status. No address, body or answer is traced: they may hold
  // a password.
  void Run(THttpTransport& transport, bool secure);
};

TSimpleHttp::TSimpleHttp(THttpTransport* transport)
    : transport_(transport ? transport : &SystemHttpTransport()),
      stall_timeout_seconds_(THttpTransfer().stall_timeout_seconds) {}

TSimpleHttp::~TSimpleHttp() { Abandon(); }

void TSimpleHttp::SetRequest(const char* url, bool post, const char* destination_file) {
  url_ = url ? url : "";
  destination_file_ = destination_file ? destination_file : "";
  post_ = post;
  body_.clear();
  first_parameter_ = true;
  Abandon();
}

void TSimpleHttp::AddParam(const char* name, const char* value) {
  std::string& target = post_ ? body_ : url_;
  if (post_) {
    if (!first_parameter_) target += '&';
  } else {
    target += first_parameter_ ? '?' : '&';
  }
  first_parameter_ = false;
  target += name ? name : "";
  target += '=';
  target += UrlEncode(value ? value : "");
}

void TSimpleHttp::AddParam(const char* name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  AddParam(name, text);
}

void TSimpleHttp::Start(int flags) {
  Abandon();
  auto request = std::make_shared<Request>();
  request->transfer.url = url_;
  request->transfer.post = post_;
  request->transfer.body = body_;
  request->transfer.stall_timeout_seconds = stall_timeout_seconds_;
  request->total_timeout_seconds = total_timeout_seconds_;
  request->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(total_timeout_seconds_);
  request->destination_file = destination_file_;
  current_ = request;

  THttpAddress address;
  if (!ParseHttpAddress(url_, &address)) {
    TraceLog("HTTP request refused: not an http or https address");
    request->Finish(kHttpFailed);
    return;
  }
  if ((flags & kHttpCarriesSecret) && !address.secure) {
    // A password in the clear may cross this machine's loopback only, and
    // never through a proxy, which would see it.
    if (!IsLoopbackHost(address.host)) {
      TraceLog("HTTP request refused: a password goes over https only");
      request->Finish(kHttpFailed);
      return;
    }
    request->transfer.direct = true;
  }
  if (!transport_->Prepare()) {
    TraceLog("HTTP request failed: the transport could not be set up");
    request->Finish(kHttpFailed);
    return;
  }
  THttpTransport* transport = transport_;
  const bool secure = address.secure;
  if (!RunOnHttpWorker([transport, request, secure] { request->Run(*transport, secure); })) {
    TraceLog("HTTP request failed: no worker (shutting down, or no thread could be made)");
    request->Finish(kHttpFailed);
  }
}

int TSimpleHttp::GetStatus() const {
  return current_ ? current_->status.load(std::memory_order_acquire) : kHttpFailed;
}

const char* TSimpleHttp::GetData() const {
  if (!current_ || !current_->destination_file.empty() || GetStatus() != kHttpDone) return nullptr;
  return current_->answer.c_str();
}

size_t TSimpleHttp::GetDataSize() const { return GetData() ? current_->answer.size() : 0; }

// Zero would turn the check off and let a silent server hold the request forever.
void TSimpleHttp::SetStallTimeout(int seconds) { stall_timeout_seconds_ = std::max(1, seconds); }

void TSimpleHttp::SetTotalTimeout(int seconds) { total_timeout_seconds_ = std::max(1, seconds); }

void TSimpleHttp::Abandon() {
  if (!current_) return;
  current_->abandoned.store(true, std::memory_order_release);
  current_.reset();
}

void TSimpleHttp::Request::Run(THttpTransport& transport, bool secure) {
  if (!destination_file.empty()) {
    file = std::fopen(destination_file.c_str(), "wb");
    if (!file) {
      Finish(kHttpFileNotOpened);
      return;
    }
  }
  const THttpResult result = transport.Perform(transfer, *this);
  bool done = result.outcome == THttpOutcome::kDone;
  if (file) {
    done = std::fclose(file) == 0 && done;
    file = nullptr;
  }
  if (result.outcome == THttpOutcome::kConnectFailed) {
    const char* way = secure ? "HTTPS" : transfer.post ? "POST" : "InternetOpenUrl";
    TraceLog("Error creating connection (%s) %d", way, result.code);
  } else if (answer_too_large) {
    TraceLog("HTTP answer refused: over %zu bytes", kHttpMaxMemoryAnswer);
  } else if (past_deadline) {
    TraceLog("HTTP request failed: no whole answer within %d s", total_timeout_seconds);
  }
  Finish(done ? kHttpDone : kHttpFailed);
}

bool HttpMayCarrySecret(const std::string& url) {
  THttpAddress address;
  return ParseHttpAddress(url, &address) && (address.secure || IsLoopbackHost(address.host));
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kEncoded[] = " \"#$%&+,/:;<=>?@[\\]^`{|}";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (std::char_traits<char>::find(kEncoded, sizeof kEncoded - 1, c)) {
      const unsigned char byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}
