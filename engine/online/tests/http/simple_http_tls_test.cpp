// HTTPS to a server whose certificate no authority signed: refused during
// the handshake whatever the start flags, before any request is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/online/simple_http.h"
#include "engine/online/tests/support/http_test_support.h"
#include "engine/online/tests/support/tls_test_server.h"

namespace {

TEST(SimpleHttpTls, SelfSignedCertificateIsRefusedWhateverTheFlags) {
  TempFolder folder;
  SetLogFile(folder.Path().c_str());
  TTlsTestServer server;
  int handshakes = 0;
  for (int flags : {0, kHttpNoCacheWrite, kHttpNoCacheWrite | kHttpIgnoreCertificateName,
                    kHttpCarriesSecret | kHttpNoCacheWrite}) {
    SCOPED_TRACE(flags);
    TSimpleHttp http;
    http.SetRequest(server.Url("/hs").c_str(), true);
    http.AddParam("password", "Pw-7731x");
    http.Start(flags);
    EXPECT_EQ(WaitForHttpStatus(http), kHttpFailed);
    EXPECT_EQ(http.GetData(), nullptr);
    ASSERT_TRUE(server.WaitForHandshakes(++handshakes, std::chrono::seconds(10)));
  }
  EXPECT_EQ(server.CompletedHandshakes(), 0);
  EXPECT_EQ(server.RequestsRead(), 0);
  std::ifstream in(folder.Path() + "/" + kLogFileName);
  std::stringstream trace;
  trace << in.rdbuf();
  // 60: the peer's certificate could not be verified.
  EXPECT_NE(trace.str().find("Error creating connection (HTTPS) 60"), std::string::npos) << trace.str();
  SetLogFile(nullptr);
}

}  // namespace
