#include "engine/online/simple_http.h"

#include <cstdio>

struct TSimpleHttp::Request {};

TSimpleHttp::TSimpleHttp(THttpTransport* transport) : transport_(transport), stall_timeout_seconds_(30) {}

TSimpleHttp::~TSimpleHttp() { Abandon(); }

void TSimpleHttp::SetRequest(const char* url, bool post, const char* destination_file) {
  Abandon();
  url_ = url ? url : "";
  destination_file_ = destination_file ? destination_file : "";
  body_.clear();
  first_parameter_ = true;
  post_ = post;
}

void TSimpleHttp::AddParam(const char* name, const char* value) {
  std::string& target = post_ ? body_ : url_;
  if (!first_parameter_ || !post_) target += first_parameter_ ? "?" : "&";
  first_parameter_ = false;
  target += name ? name : "";
  target += "=";
  target += UrlEncode(value ? value : "");
}

void TSimpleHttp::AddParam(const char* name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  AddParam(name, text);
}

void TSimpleHttp::Start(int) { Abandon(); }

int TSimpleHttp::GetStatus() const { return kHttpFailed; }

const char* TSimpleHttp::GetData() const { return nullptr; }

size_t TSimpleHttp::GetDataSize() const { return 0; }

void TSimpleHttp::SetStallTimeout(int seconds) { stall_timeout_seconds_ = seconds; }

void TSimpleHttp::Abandon() { current_.reset(); }

std::string UrlEncode(std::string_view text) { return std::string(text); }
