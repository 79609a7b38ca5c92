#pragma once
// A transport for tests: records every exchange asked of it and answers each
// with the scripted answer, without touching the network. Thread-safe, as
// exchanges run on worker threads.
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/http_transport.h"

class TFakeHttpTransport : public THttpTransport {
 public:
  struct Answer {
    THttpOutcome outcome = THttpOutcome::kDone;
    int code = 0;
    long http_status = 200;
    std::string body;  // handed to the sink in one block (not for kConnectFailed)
  };

  void SetAnswer(Answer answer);
  // What Prepare answers; true unless set.
  void SetPrepareResult(bool ok);

  int PrepareCount() const;
  // Every exchange asked of Perform, in order.
  std::vector<THttpTransfer> Transfers() const;

  bool Prepare() override;
  THttpResult Perform(const THttpTransfer& transfer, THttpSink& sink) override;

 private:
  mutable std::mutex lock_;
  Answer answer_;
  bool prepare_result_ = true;
  int prepare_count_ = 0;
  std::vector<THttpTransfer> transfers_;
};
