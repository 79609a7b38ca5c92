// Where TSimpleHttp lets a request go, checked on the fake transport: a
// refused request fails at once and never reaches the transport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/online/simple_http.h"
#include "engine/online/tests/support/http_test_support.h"
#include "engine/platform/fake_http_transport.h"

namespace {

// One address with its start flags and what must come of it; direct is compared only when sent is
// true.
struct AddressCase {
  const char* url;
  int flags;
  bool sent;
  bool direct;  // when sent: never through a proxy
};

TEST(SimpleHttpAddress, OnlyHttpAndSecretsOnlyOverHttpsOrLoopback) {
  const AddressCase cases[] = {
      {"", 0, false, false},
      {"ftp://127.0.0.1/", 0, false, false},
      {"file:///etc/passwd", 0, false, false},
      {"127.0.0.1/hs", 0, false, false},
      {"http://exa mple.com/", 0, false, false},
      {"http://192.0.2.1/\r\nX: y", 0, false, false},
      {"http://", 0, false, false},
      {"http://:8080/", 0, false, false},
      {"http://192.0.2.1/", 0, true, false},
      {"HTTP://192.0.2.1/", 0, true, false},
      {"https://192.0.2.1/", 0, true, false},
      // A password: https anywhere, plain http to this machine only.
      {"http://192.0.2.1/", kHttpCarriesSecret, false, false},
      {"http://192.0.2.1/", kHttpCarriesSecret | kHttpNoCacheWrite, false, false},
      {"https://192.0.2.1/hs", kHttpCarriesSecret, true, false},
      {"HTTPS://192.0.2.1/hs", kHttpCarriesSecret, true, false},
      {"http://127.0.0.1:8080/hs", kHttpCarriesSecret, true, true},
      {"http://localhost/hs", kHttpCarriesSecret, true, true},
      {"http://LocalHost:81/hs", kHttpCarriesSecret, true, true},
      {"http://[::1]:8080/hs", kHttpCarriesSecret, true, true},
      {"http://127.0.0.2/", kHttpCarriesSecret, false, false},
      {"http://localhost.example/", kHttpCarriesSecret, false, false},
      {"http://127.0.0.1.example/", kHttpCarriesSecret, false, false},
      {"http://127.0.0.1@192.0.2.1/", kHttpCarriesSecret, false, false},
      {"http://192.0.2.1#@127.0.0.1/", kHttpCarriesSecret, false, false},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " flags " + std::to_string(c.flags));
    // A fresh transport and client for each case, so the counts begin at zero.
    TFakeHttpTransport transport;
    transport.SetAnswer({THttpOutcome::kDone, 0, 200, "ok"});
    TSimpleHttp http(&transport);
    http.SetRequest(c.url, true);
    http.AddParam("password", "Pw-7731x");
    http.Start(c.flags);
    if (!c.sent) {
      // Read without waiting: the failure must already be there when Start returns.
      EXPECT_EQ(http.GetStatus(), kHttpFailed) << "refused at once";
      EXPECT_EQ(transport.PrepareCount(), 0);
      EXPECT_TRUE(transport.Transfers().empty());
      continue;
    }
    ASSERT_EQ(WaitForHttpStatus(http), kHttpDone);
    EXPECT_STREQ(http.GetData(), "ok");
    const std::vector<THttpTransfer> transfers = transport.Transfers();
    // Fatal, since the lines below index the first transfer.
    ASSERT_EQ(transfers.size(), 1u);
    // The address reaches the transport as written, even with HTTP in capitals, and without the
    // password, which a POST carries in its body.
    EXPECT_EQ(transfers[0].url, c.url);
    EXPECT_EQ(transfers[0].direct, c.direct);
    // The defaults, as no time-out was set on this client.
    EXPECT_EQ(transfers[0].connect_timeout_seconds, 15);
    EXPECT_EQ(transfers[0].stall_timeout_seconds, 30);
  }
}

TEST(SimpleHttpAddress, TransportThatCannotBeSetUpFailsTheRequest) {
  TFakeHttpTransport transport;
  // Preparing fails, so even an address that may be asked ends in kHttpFailed with no transfer
  // made.
  transport.SetPrepareResult(false);
  TSimpleHttp http(&transport);
  http.SetRequest("http://127.0.0.1/", true);
  http.Start(0);
  EXPECT_EQ(http.GetStatus(), kHttpFailed);
  EXPECT_TRUE(transport.Transfers().empty());
}

TEST(SimpleHttpAddress, TransportOutcomesMapToStatus) {
  const struct {
    THttpOutcome outcome;
    int status;
  } cases[] = {{THttpOutcome::kDone, kHttpDone},
               {THttpOutcome::kConnectFailed, kHttpFailed},
               {THttpOutcome::kTransferFailed, kHttpFailed},
               {THttpOutcome::kStopped, kHttpFailed}};
  for (const auto& c : cases) {
    TFakeHttpTransport transport;
    // The HTTP status is 200 throughout, so the outcome alone must settle the result: a stopped or
    // broken transfer fails even with 200 and a body.
    transport.SetAnswer({c.outcome, c.outcome == THttpOutcome::kDone ? 0 : 28, 200, "x"});
    TSimpleHttp http(&transport);
    http.SetRequest("http://192.0.2.1/", false);
    http.Start(0);
    EXPECT_EQ(WaitForHttpStatus(http), c.status) << static_cast<int>(c.outcome);
  }
}

}  // namespace
