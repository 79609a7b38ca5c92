// Every high-score test process: proxies from the environment cleared
// before the first test (loopback requests must stay on this machine), the
// HTTP session shut down cleanly after the last.
#include <gtest/gtest.h>

#include "engine/online/tests/support/http_test_support.h"
#include "engine/platform/http_session.h"

namespace {

class HiscoreTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ClearProxyEnvironment(); }
  void TearDown() override { EXPECT_TRUE(ShutdownHttpSession()); }
};

const ::testing::Environment* const kHiscoreTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new HiscoreTestEnvironment);

}  // namespace
