// Every HTTP test process: proxies from the environment cleared before the
// first test, the HTTP session shut down cleanly after the last.
#include <gtest/gtest.h>

#include "engine/online/tests/support/http_test_support.h"
#include "engine/platform/http_session.h"

namespace {

class HttpTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ClearProxyEnvironment(); }
  void TearDown() override { EXPECT_TRUE(ShutdownHttpSession()); }
};

const ::testing::Environment* const kHttpTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new HttpTestEnvironment);

}  // namespace
