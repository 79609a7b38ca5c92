// Every window test process: proxies from the environment cleared before
// the first test (loopback requests must stay on this machine).
#include <gtest/gtest.h>

#include "engine/online/tests/support/http_test_support.h"

namespace {

class OnlineWindowsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ClearProxyEnvironment(); }
};

const ::testing::Environment* const kOnlineWindowsTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new OnlineWindowsTestEnvironment);

}  // namespace
