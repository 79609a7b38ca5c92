/*
 * Plays one scripted answer back for each exchange, with a single mutex guarding both script and
 * records.
 */
#include "engine/platform/fake_http_transport.h"

void TFakeHttpTransport::SetAnswer(Answer answer) {
  std::lock_guard<std::mutex> hold(lock_);
  answer_ = std::move(answer);
}

void TFakeHttpTransport::SetPrepareResult(bool ok) {
  std::lock_guard<std::mutex> hold(lock_);
  prepare_result_ = ok;
}

int TFakeHttpTransport::PrepareCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return prepare_count_;
}

std::vector<THttpTransfer> TFakeHttpTransport::Transfers() const {
  std::lock_guard<std::mutex> hold(lock_);
  return transfers_;
}

bool TFakeHttpTransport::Prepare() {
  std::lock_guard<std::mutex> hold(lock_);
  ++prepare_count_;
  return prepare_result_;
}

THttpResult TFakeHttpTransport::Perform(const THttpTransfer& transfer, THttpSink& sink) {
  Answer answer;
  {
    // Copied out under the lock, so the sink later runs without it; a sink calling back into this
    // transport would otherwise deadlock.
    std::lock_guard<std::mutex> hold(lock_);
    transfers_.push_back(transfer);
    answer = answer_;
  }
  THttpResult result{answer.outcome, answer.code, answer.http_status};
  // The default status 200 becomes 0 here, and the sink gets nothing.
  if (answer.outcome == THttpOutcome::kConnectFailed) {
    result.http_status = 0;
    return result;
  }
  // An empty body skips the sink; a false Write changes only the outcome, keeping code and status.
  if (!answer.body.empty() && !sink.Write(answer.body.data(), answer.body.size())) {
    result.outcome = THttpOutcome::kTransferFailed;
  }
  return result;
}
